#pragma once
// Operations on single datasheets of the open datasheet file, through the
// offsets of IndexLines (mark_index.h). Each reports through its last argument,
// an error text that is empty on success.
//
// A datasheet's offset is columns 135-143 of its index line; its length is the
// next offset minus its offset. The last datasheet runs to the end of the file:
// its length is the file length of the end line minus its offset, plus one, so
// its text ends with the file's final CR LF like every other datasheet's (a
// text that ended in a CR alone would leave a stray CR in the last line of what
// is read from it, and a text joined after it would begin on that line).
//
// Before reading or blanking, the offset is checked against the file: at least
// 1, the index current (open_file.h: its end line recording the file's length,
// and not older than the file), the extent inside the file, a start line at the
// offset, the datasheet there carrying the PID, the extent ending where the
// next datasheet's start line begins (unless it is the last), and no other
// datasheet with a PID line inside it. On a mismatch nothing is read or written
// and the error text is kIndexMismatch.
//
// Every change of the datasheet file is a whole rewrite through the durable
// writer (common/user_file.h): a failure leaves the file as it was. The change
// order is: blank (offsets stay valid), append, CompressDatFile (offsets move),
// CreateIndex; Delete Descriptions blanks and compresses in one rewrite
// (RemoveDescriptions), a web update blanks, appends and compresses in one
// (ReplaceDescriptions).
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "datasheet/mark_index.h"

namespace modVornex {

inline const std::string kPidNotFound = "PID not found!";
inline const std::string kPidNotFoundOrders = "Pid Not Found!";
inline const std::string kInvalidLength = "Invalid description Length!";
inline const std::string kIndexMismatch =
    "The index does not match the datasheet file. Please reindex the file.";
inline const std::string kDatFileMissing = "The datasheet file was not found.";

// Whether IndexLines describes datFile so that opening may use it as it is: it
// is current (open_file.h: its end line records the file's length, and it is
// not older than the file), and its first, middle and last mark lines pass the
// offset check above. An index of another file of the same name and length
// (the index lies in the program folder by base name) fails the offset check.
// Opening rebuilds an index that does not fit.
bool IndexFitsFile(const std::string& datFile);

// Reads the datasheet of pid into descText (one character per byte). On any
// failure descText is cleared and errMsg names it: kPidNotFound, kInvalidLength,
// kDatFileMissing, kIndexMismatch or a read failure.
void GetDescription(const std::string& datFile, const std::string& pid, std::string& descText,
                    std::string& errMsg);

// Turns the datasheet of pid into (length - 2) blanks and CR LF: the file keeps
// its length and every offset stays valid, and the index in memory stays
// current for the rest of the change (IndexLinesTime follows the file). The
// index file is not changed. A length of 2 or less writes nothing.
void BlankDescription(const std::string& datFile, const std::string& pid, std::string& errMsg);

// The order codes of pid from IndexLines (columns 8 and 10); both one blank and
// kPidNotFoundOrders when the PID is not in the index.
void GetOrders(const std::string& pid, std::string& hOrder, std::string& vOrder, std::string& errMsg);

// Rewrites the datasheet file without empty and all-blank lines, with trailing
// blanks and stray line feeds removed, every line ended by CR LF. A file that
// OpenFile::IsOtherFile finds is left as it is, errMsg (and the message)
// then being its text alone. On any
// failure the file is untouched, errMsg holds the text of the stage that
// failed, and the stage text, CR LF and the failure are shown through
// progress->Message (title "Kormanet", no icon).
// A file longer than 8000 bytes shows the progress dialog (caption "Compress
// VORNEX file", "Compressing File", "Please wait...", maximum length / 8000).
// A file of a few MB or more is compressed in pieces on threads of their own;
// the calling thread writes the file and moves the bar. Every number of
// pieces gives the same file.
void CompressDatFile(const std::string& datFile, std::string& errMsg, Progress* progress = nullptr);
// Test hook: the number of pieces every compress (CompressDatFile,
// RemoveDescriptions, ReplaceDescriptions) cuts its file into, whatever the
// file's size (1: on the calling thread); 0, the default: as the size asks.
void SetCompressPieces(unsigned pieces);

// Stage texts of CompressDatFile: opening the file, reading it, writing the
// compressed copy, replacing the file.
inline const std::string kCompressOpenRead = "Unable to open .dat file for reading.";
inline const std::string kCompressRead = "Unable to read .dat file.";
// (The work file lies beside the datasheet file, not in the program folder;
// the failure that follows the stage text names the folder.)
inline const std::string kCompressOpenWrite = "Unable to open a work file beside the .dat file for writing.";
inline const std::string kCompressReplace = "Unable to write to .dat file.";

// Deletes the datasheets of pids and compresses the file in one rewrite: what
// blanking each datasheet and then compressing would give, with one rename, so
// that no crash can leave blanked datasheets behind an index that still lists
// them. A file that OpenFile::IsOtherFile finds is left as it is (errMsg
// its text). Every PID's datasheet is checked first as BlankDescription checks it
// (a PID given twice is taken once), onChecked(k) telling that pids[k] passed;
// then the file is compressed as CompressDatFile does, with its progress dialog.
// On any failure the file is as it was and errMsg says why: a check's text, or
// a stage text, CR LF and the failure (nothing is shown). The caller rebuilds
// the index afterwards.
void RemoveDescriptions(const std::string& datFile, const std::vector<std::string>& pids, std::string& errMsg,
                        Progress* progress = nullptr, const std::function<void(std::size_t)>& onChecked = {});

// RemoveDescriptions for new texts of the same marks: the datasheets of pids
// that the index lists are left out (a PID it does not list is new to the file
// and passed over), and appended (CR LF lines) follows the rest of the file,
// on a line of its own, through the same line rules, in one rewrite: what
// blanking, appending and compressing would give. A file that does not exist
// yet is created; one that OpenFile::IsOtherFile finds is left as it is. On any
// failure the file is as it was (or still missing) and errMsg says why, as
// RemoveDescriptions does.
void ReplaceDescriptions(const std::string& datFile, const std::vector<std::string>& pids, std::string_view appended,
                         std::string& errMsg, Progress* progress = nullptr,
                         const std::function<void(std::size_t)>& onChecked = {});

}  // namespace modVornex
