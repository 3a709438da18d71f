#pragma once
// The seam between the export engine and its outputs (listings, script, Street
// Atlas file, database). The engine makes one pass over the stations and hands
// every output each station's record and values in the order of the export
// text; an output forms its own lines from them and changes none of them.
//
// Life of an output in a run:
//   1. Target: the engine tests every ticked output's target for the read-only
//      attribute, in opening order, before any output is opened.
//   2. Open: the work file is created beside the target (a header may be
//      written); the target itself is not touched.
//   3. Form and Station, once per station: Form does what depends on the
//      station alone, ahead, on any thread (several stations at once, while
//      Station runs for earlier ones); Station then takes what Form made, in
//      station order, on the thread that writes.
//   4. Settle, for every output at once, each on a thread of its own: work on
//      the output's own data that writes nothing (a sort, the text it will
//      write, built in memory). Then
//      Finish: what is left is written (groups, a sorted body) and the work
//      file is made complete and durable; still nothing is replaced.
//   5. Commit, once every output has finished: the work file replaces the
//      target. Abandon (on any failure) removes the work file instead.
// Every output writes through the one durable writer (common/user_file.h).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/user_file.h"
#include "datasheet/desc_record.h"
#include "export/export_options.h"
#include "export/point_data_store.h"
#include "export/station_values.h"

namespace Export {

// The outputs, in opening order.
enum class OutputKind { HorizontalListing, VerticalListing, Database, StreetAtlas, Script };

// Output names of a run: ExportOutputBase is the chosen output file name
// without its extension; every output lies beside it.
struct ExportNames {
  std::string Base;      // ExportOutputBase
  std::string Hcl;       // Base + ".hcl"
  std::string Vcl;       // Base + ".vcl"
  std::string Msf;       // Base + ".msf"
  std::string Err;       // Base + ".err" (named for the views; the export writes none)
  std::string SA6;       // Base + "_sa6.txt"
  std::string Database;  // Base + ".sqlite"
};
ExportNames DeriveNames(std::string_view outFileName);

// One station as the outputs see it.
struct StationInput {
  long Index = 0;                   // 1-based, in the order of the export text
  std::string_view SheetPid;        // the PID the datasheet was found under
  const WriteDesc::DescRecord& Rec;
  const StationValues& Values;
};

// What an output tells the engine about a station it wrote.
struct StationNotes {
  // It wrote the 12-character state plane grid texts (SpcNorthText,
  // SpcEastText), so a text wider than that is worth telling the user.
  bool WroteGridTexts = false;
};

// What an output's Form made of a station for its Station.
struct Formed {
  std::string Text;            // lines (a listing's entry, the Street Atlas lines)
  std::vector<DbCell> Cells;   // a database record, indexed by column
  std::vector<std::string> Texts;  // texts in an output's own order (the script's entry)
  bool Failed = false;         // the record could not be formed: Error says why
  std::string Error;
};

class Output {
 public:
  virtual ~Output() = default;
  virtual OutputKind Kind() const = 0;
  const std::string& Target() const { return target_; }

  virtual bool Open(std::string& err) = 0;
  // Reads the station, the output's settings and nothing else (least of all
  // what Carry sets): any number of threads may call it at once. formed is
  // the caller's, cleared or as Station left it.
  virtual void Form(const StationInput&, Formed&) const {}
  virtual bool Station(const StationInput& s, Formed& formed, StationNotes& notes, std::string& err) = 0;
  // Form and Station in one, on the calling thread.
  bool Station(const StationInput& s, StationNotes& notes, std::string& err) {
    Formed formed;
    Form(s, formed);
    return Station(s, formed, notes, err);
  }
  virtual void Settle() {}
  virtual bool Finish(std::string& err) = 0;
  virtual bool Commit(std::string& err) { return writer_.Commit(err); }
  virtual void Abandon() { writer_.Abandon(); }

 protected:
  explicit Output(std::string target) : target_(std::move(target)) {}
  // The end of a Finish whose text was built while settling: writes it, frees
  // it, and makes the work file complete and durable.
  bool WriteSettled(std::string& text, std::string& err) {
    const bool ok = writer_.Write(text, err);
    text = {};
    return ok && writer_.Prepare(err);
  }
  // The work file of the target; outputs open it in Open, write it, and call
  // writer_.Prepare at the end of Finish.
  UserFile::Writer writer_;

 private:
  std::string target_;
};

// Everything an output may read for the whole run.
struct RunSetup {
  const Options& Opt;
  const RunValues& Run;
  const ExportNames& Names;
  long Stations = 0;  // datasheets in the export text
  // The database engine (for the database output).
  const PointDataStoreMaker* Database = nullptr;
};

// The output of a kind; nullptr for the database when the run was given no
// database engine.
std::unique_ptr<Output> MakeOutput(OutputKind kind, const RunSetup& setup);

// The options' own faults that stop a run before any file is touched: a
// plotting scale of the script that is no positive number, a database with no
// column. False with the message for the first one found.
bool CheckOutputOptions(const Options& opt, std::string& err);

// Whether the options tick an output of that kind, and its target.
bool Ticked(OutputKind kind, const Options& opt);
const std::string& TargetOf(OutputKind kind, const ExportNames& names);
// The output's name for messages ("horizontal control listing", ...).
const char* OutputName(OutputKind kind);

inline constexpr OutputKind kOpeningOrder[] = {OutputKind::HorizontalListing, OutputKind::VerticalListing,
                                               OutputKind::Database, OutputKind::StreetAtlas, OutputKind::Script};

}  // namespace Export
