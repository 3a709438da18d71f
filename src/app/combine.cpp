// Joining datasheet files line by line.
#include "app/combine.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "common/user_file.h"
#include "datasheet/open_file.h"

namespace Combine {

void LineJoiner::Feed(std::string_view chunk, std::string& out) {
  for (char ch : chunk) {
    if (ch == '\n' && afterCR_) {
      // The LF of a CR LF pair: the line end is already written.
      afterCR_ = false;
      continue;
    }
    afterCR_ = false;
    if (ch == '\r') {
      out += "\r\n";
      afterCR_ = true;
      inLine_ = false;
    } else {
      out += ch;  // a lone LF stays inside its line
      inLine_ = true;
    }
  }
}

void LineJoiner::Finish(std::string& out) {
  if (inLine_) out += "\r\n";
  inLine_ = false;
  afterCR_ = false;
}

std::string JoinedBytes(std::string_view bytes) {
  std::string out;
  LineJoiner j;
  j.Feed(bytes, out);
  j.Finish(out);
  return out;
}

bool CombineFiles(const std::vector<std::string>& sources, const std::string& target, std::string& ErrMsg,
                  int* errNo) {
  ErrMsg.clear();
  if (errNo) *errNo = 0;
  auto fail = [&](const std::string& text, int err) {
    ErrMsg = text;
    if (errNo) *errNo = err;
    return false;
  };
  // A source that is no datasheet file (a picture, lines ending in LF alone)
  // would be cut into lines it does not have: nothing is written then.
  for (const std::string& src : sources)
    if (OpenFile::IsOtherFile(src, ErrMsg)) return fail(ErrMsg, 0);
  // The durable writer refuses a read-only target, writes through a link to the
  // file it names and keeps the target's permissions. A source may be the
  // target itself: the target is replaced only once every source was read.
  UserFile::Writer out;
  if (!out.Open(target, ErrMsg)) return fail(ErrMsg, out.ErrorNumber());
  std::string chunk(1 << 20, '\0');
  std::string buf;
  for (const std::string& src : sources) {
    std::ifstream in(src, std::ios::binary);
    if (!in) return fail("Cannot open " + src + ": " + std::strerror(errno), errno);
    LineJoiner joiner;
    for (;;) {
      in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
      const std::streamsize got = in.gcount();
      buf.clear();
      if (got > 0) joiner.Feed(std::string_view(chunk.data(), static_cast<std::size_t>(got)), buf);
      if (!in) {
        if (!in.eof()) return fail("Cannot read " + src + ": " + std::strerror(errno), errno);
        joiner.Finish(buf);
      }
      if (!out.Write(buf, ErrMsg)) return fail(ErrMsg, out.ErrorNumber());
      if (!in) break;
    }
  }
  if (!out.Commit(ErrMsg)) return fail(ErrMsg, out.ErrorNumber());
  return true;
}

}  // namespace Combine
