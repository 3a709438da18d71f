#pragma once
// Joining datasheet files into one: each source's lines are copied one after
// another, every line followed by CR LF. Standard library only.
#include <string>
#include <string_view>
#include <vector>

namespace Combine {

// Turns a stream of one source's bytes into its lines as the combined file
// holds them. A line ends at a CR or a CR LF pair; a lone LF stays inside its
// line; a last line without a line end also gets CR LF.
class LineJoiner {
 public:
  void Feed(std::string_view chunk, std::string& out);
  // End of the source: closes an unfinished last line.
  void Finish(std::string& out);

 private:
  bool afterCR_ = false;  // the previous byte was a CR (already written as CR LF)
  bool inLine_ = false;   // bytes of an unfinished line were written
};

// One source's bytes as they appear in the combined file.
std::string JoinedBytes(std::string_view bytes);

// Writes the sources, in order, into target through the durable writer
// (common/user_file.h): on any failure target is left as it was. A source may
// be target itself. A source that OpenFile::IsOtherFile finds stops the
// run before anything is written (ErrMsg its text, errNo 0). ErrMsg empty on success; errNo gets the system's error number (0 if
// none) when given.
bool CombineFiles(const std::vector<std::string>& sources, const std::string& target, std::string& ErrMsg,
                  int* errNo = nullptr);

}  // namespace Combine
