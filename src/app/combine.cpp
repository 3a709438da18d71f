// Joining datasheet files line by line.
#include "app/combine.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

std::string WorkName(const std::string& target) {
  static std::atomic<unsigned> counter{0};
  return target + ".combine-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
}

void Fail(std::string& ErrMsg, int* errNo, const std::string& text, int err) {
  ErrMsg = text;
  if (err != 0) ErrMsg += ": " + std::string(std::strerror(err));
  if (errNo) *errNo = err;
}

}  // namespace

bool CombineFiles(const std::vector<std::string>& sources, const std::string& target, std::string& ErrMsg,
                  int* errNo) {
  ErrMsg.clear();
  if (errNo) *errNo = 0;
  // Through a link the file it names is replaced; the link stays a link.
  std::string dest = target;
  std::error_code linkEc;
  if (std::filesystem::is_symlink(target, linkEc)) {
    const std::filesystem::path named = std::filesystem::canonical(target, linkEc);
    if (!linkEc) dest = named.string();
  }
  // The combined file replaces the target in one rename, which a read-only
  // target would not stop: refuse it, as deleting it would be refused.
  struct stat st {};
  if (::stat(dest.c_str(), &st) == 0 && !(st.st_mode & S_IWUSR)) {
    Fail(ErrMsg, errNo, "Cannot replace " + target + ": the file is read-only", 0);
    if (errNo) *errNo = EACCES;
    return false;
  }
  const std::string work = WorkName(dest);
  std::ofstream out(work, std::ios::binary | std::ios::trunc);
  if (!out) {
    Fail(ErrMsg, errNo, "Cannot create " + work, errno);
    return false;
  }
  auto abandon = [&]() {
    out.close();
    std::remove(work.c_str());
    return false;
  };
  std::string chunk(1 << 20, '\0');
  std::string buf;
  for (const std::string& src : sources) {
    std::ifstream in(src, std::ios::binary);
    if (!in) {
      Fail(ErrMsg, errNo, "Cannot open " + src, errno);
      return abandon();
    }
    LineJoiner joiner;
    for (;;) {
      in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
      const std::streamsize got = in.gcount();
      buf.clear();
      if (got > 0) joiner.Feed(std::string_view(chunk.data(), static_cast<std::size_t>(got)), buf);
      if (!in) {
        if (!in.eof()) {
          Fail(ErrMsg, errNo, "Cannot read " + src, errno);
          return abandon();
        }
        joiner.Finish(buf);
      }
      out.write(buf.data(), static_cast<std::streamsize>(buf.size()));
      if (!out) {
        Fail(ErrMsg, errNo, "Cannot write " + work, errno);
        return abandon();
      }
      if (!in) break;
    }
  }
  out.close();
  if (!out) {
    Fail(ErrMsg, errNo, "Cannot write " + work, errno);
    std::remove(work.c_str());
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(work, dest, ec);
  if (ec) {
    Fail(ErrMsg, errNo, "Cannot replace " + target + ": " + ec.message(), 0);
    if (errNo) *errNo = ec.value();
    std::remove(work.c_str());
    return false;
  }
  return true;
}

}  // namespace Combine
