#pragma once
// Operations on single datasheets of the open datasheet file, through the
// offsets of IndexLines (mark_index.h). Each reports through its last argument,
// an error text that is empty on success.
//
// A datasheet's offset is columns 135-143 of its index line; its length is the
// next element's number (the next offset, or the file length of the end line)
// minus its offset. The last datasheet's text thus ends before the file's final
// line feed.
//
// Before reading or blanking, the offset is checked against the file: at least
// 1, the index's end line recording the file's length, the extent inside the
// file, a start line at the offset, the datasheet there carrying the PID, the
// extent ending where the next datasheet's start line begins (unless it is the
// last), and no other datasheet with a PID line inside it. On a mismatch
// nothing is read or written and the error text is kIndexMismatch.
//
// The change order of the datasheet file is: blank (offsets stay valid), append,
// CompressDatFile (offsets move), CreateIndex.
#include <string>

#include "datasheet/mark_index.h"

namespace modVornex {

inline const std::string kPidNotFound = "PID not found!";
inline const std::string kPidNotFoundOrders = "Pid Not Found!";
inline const std::string kInvalidLength = "Invalid description Length!";
inline const std::string kIndexMismatch =
    "The index does not match the datasheet file. Please reindex the file.";
inline const std::string kDatFileMissing = "The datasheet file was not found.";

// Reads the datasheet of pid into descText (one character per byte). On any
// failure descText is cleared and errMsg names it: kPidNotFound, kInvalidLength,
// kDatFileMissing, kIndexMismatch or a read failure.
void GetDescription(const std::string& datFile, const std::string& pid, std::string& descText,
                    std::string& errMsg);

// Overwrites the datasheet of pid in place with (length - 2) blanks and CR LF;
// the file keeps its length and every offset stays valid. The index is not
// changed. A length of 2 or less writes nothing.
void BlankDescription(const std::string& datFile, const std::string& pid, std::string& errMsg);

// The order codes of pid from IndexLines (columns 8 and 10); both one blank and
// kPidNotFoundOrders when the PID is not in the index.
void GetOrders(const std::string& pid, std::string& hOrder, std::string& vOrder, std::string& errMsg);

// Rewrites the datasheet file without empty and all-blank lines, with trailing
// blanks and stray line feeds removed, every line ended by CR LF. The copy is
// written beside the datasheet file and renamed over it only when complete: on
// any failure the file is untouched, the work file removed, errMsg holds the
// stage text, and the stage text, CR LF and the failure are shown through
// progress->Message (title "Kormanet", no icon).
// A file longer than 8000 bytes shows the progress dialog (caption "Compress
// VORNEX file", "Compressing File", "Please wait...", maximum length / 8000).
void CompressDatFile(const std::string& datFile, std::string& errMsg, Progress* progress = nullptr);

// Stage texts of CompressDatFile.
inline const std::string kCompressOpenRead = "Unable to open .dat file for reading.";
inline const std::string kCompressOpenWrite = "Unable to open a file in the product directory for writing.";
inline const std::string kCompressReplace = "Unable to write to .dat file.";
// The compressed copy is written to the datasheet file's path followed by this.
inline const std::string kCompressWorkSuffix = ".kn-compress";

}  // namespace modVornex
