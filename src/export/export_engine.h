#pragma once
// The export engine: one pass over the datasheets of an export text that writes
// every ticked output (export_output.h) from one parse of each datasheet.
//
// A run either replaces every ticked output or changes none of them:
//   - the zone file is read and every ticked output's target is tested for the
//     read-only attribute before anything is created;
//   - each output is written to a work file beside its target, and the work
//     files replace their targets only when the whole run has succeeded;
//   - a failure removes the work files and leaves every old output as it was.
//
// What a station lacks does not stop the run: a datasheet not found, a position
// that does not parse, a grid text wider than its 12 columns is collected as
// "<PID>: <text>" in the report, and the station is written by the rules of
// each output. A failure of the run itself (a support file the parser cannot
// read, a file that cannot be written) ends it.
//
// The datasheets are parsed and their stations computed on worker threads, in
// chunks; the calling thread hands the stations to the outputs in the order of
// the text, and alone shows progress and writes the files, so the outputs and
// the report are those of a run on one thread.
//
// Standard library only; progress and the completion message go through
// modVornex::Progress.
#include <string>
#include <string_view>
#include <vector>

#include "datasheet/mark_index.h"
#include "export/export_options.h"
#include "export/export_output.h"

namespace Export {

// Texts of the run.
inline const std::string kProcessingCaption = "Kormanet";
inline const std::string kProcessingLine = "Processing ";
inline const std::string kProcessingInfo = "Please wait...";
inline const std::string kProcessingComplete = "Processing complete!";
inline const std::string kCompleteTitle = "Create File(s)";
inline const std::string kReadOnlySuffix = " exists and is read-only!";
// Second line of a failed run's error text.
inline const std::string kNoFileChanged = "No export file was changed.";

// What the run needs besides the text, the output name and the options.
struct RunEnvironment {
  // The open datasheet file: the photos and sketches are looked for in its folder.
  std::string DatFile;
  // The progress dialog and the completion message; nullptr runs without.
  modVornex::Progress* Progress = nullptr;
  // Makes the database engine of the database output (the window layer gives
  // the SQLite one).
  PointDataStoreMaker Database;
  // Threads that parse and compute the stations: 0 for Parallel::DefaultThreads(),
  // 1 for all on the calling thread. The outputs are the same for any number.
  unsigned Threads = 0;
};

struct RunReport {
  ExportNames Names;                       // set by every run
  long Stations = 0;                       // datasheets found in the text
  std::vector<std::string> StationErrors;  // "<PID>: <text>", in station order
  std::vector<OutputKind> Written;         // outputs whose target was replaced
  bool Wrote(OutputKind kind) const;
};

// Runs the export of strVornex (datasheets, lines separated by CR LF) to the
// outputs ticked in opt, named after OutFileName (its extension dropped).
// ErrMsg is empty on success (then the progress shows "Processing complete!"
// titled "Create File(s)"). Otherwise it is, with no file changed:
//   "<path> exists and is read-only!" for the first read-only target;
//   the zone file's error text when it cannot be read;
//   the options' own fault (CheckOutputOptions: the plotting scale, no
//   database column);
//   "<the failure>" CR LF "No export file was changed." for a failure mid-run.
// The progress dialog is hidden at every return.
// True when the text holds a datasheet: a line beginning with "1" that has a
// line after it.
bool HoldsDatasheet(std::string_view text);

void ExportFiles(std::string_view strVornex, const std::string& OutFileName, std::string& ErrMsg, const Options& opt,
                 const RunEnvironment& env, RunReport& report);

}  // namespace Export
