#pragma once
// The problem-character check: reads any file byte by byte and reports the
// bytes that spoil a text file (control characters, extended characters,
// nulls) and its line-end convention. Standard library only.
#include <functional>
#include <string>
#include <string_view>

namespace WriteDesc {

// The type text of a byte that gets a report row; nullptr for bytes without a row.
const char* ProblemCharType(unsigned char code);

// The report text for these bytes (CR LF lines).
std::string ProblemCharReport(std::string_view bytes);

// The report's path: the input's folder, its file name without extension
// followed by "-rpt.txt".
std::string ProblemCharReportName(const std::string& inputFile);

// Checks inputFile and writes the report to reportFile (through the durable
// writer: an earlier report stays as it was when the check fails). everyThousand is called after each
// 1000th byte. ErrMsg is empty on success.
void FindProblemChars(const std::string& inputFile, const std::string& reportFile, std::string& ErrMsg,
                      const std::function<void()>& everyThousand = {});

}  // namespace WriteDesc
