// A long scan of one file in pieces (see file_pieces.h).
#include "common/file_pieces.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "common/parallel.h"

namespace FilePieces {

namespace {
constexpr std::uint64_t kMaxPieces = 1024;
}  // namespace

// The quotient rounds down and is then clamped. With 16 MB pieces, 200 MB gives 12 pieces, while
// 20 MB gives 1, which is raised to the number of threads.
unsigned Count(std::uint64_t size, std::uint64_t pieceBytes) {
  if (size < kParallelFrom) return 1;
  return static_cast<unsigned>(std::clamp<std::uint64_t>(size / pieceBytes, Parallel::DefaultThreads(), kMaxPieces));
}

unsigned PerThread(std::uint64_t size) { return size < kParallelFrom ? 1 : Parallel::DefaultThreads(); }

std::uint64_t Boundary(std::uint64_t size, unsigned pieces, std::size_t k) {
  if (k >= pieces) return kNone;
  // A small size with many pieces can put a cut at 0; the floor of 1 keeps AfterCrLf's condition
  // that from is above 0.
  return std::max<std::uint64_t>(1, EvenCut(size, pieces, k));
}

bool ReadAt(int fd, char* buf, std::size_t n, std::uint64_t at, std::size_t& got) {
  got = 0;
  while (got < n) {
    const ssize_t r = ::pread(fd, buf + got, n - got, static_cast<off_t>(at + got));
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (r == 0) break;
    // A read may deliver less than asked, so the loop goes on from got; after a failure got still
    // tells how many bytes arrived.
    got += static_cast<std::size_t>(r);
  }
  return true;
}

bool AfterCrLf(int fd, std::uint64_t from, std::uint64_t to, std::uint64_t& found) {
  found = kNone;
  // Read in small blocks at first: a line end is usually near.
  constexpr std::size_t kBlock = 1 << 18;
  std::vector<char> buf(kBlock + 1);
  std::size_t block = 4096;
  // Starting two bytes early finds a pair that ends exactly at from: with from 100, a CR at 98 and
  // LF at 99 give 100. The step uses the old block size before block grows to kBlock.
  for (std::uint64_t at = from - std::min<std::uint64_t>(from, 2); at + 2 <= to; at += block, block = kBlock) {
    std::size_t n = 0;
    if (!ReadAt(fd, buf.data(), block + 1, at, n)) return false;
    const std::size_t last = std::min(n, block + 1);  // a CR at block - 1 pairs with the byte after
    for (std::size_t i = 0; i + 1 < last;) {
      const char* cr = static_cast<const char*>(std::memchr(buf.data() + i, '\r', last - 1 - i));
      if (!cr) break;
      i = static_cast<std::size_t>(cr - buf.data());
      if (buf[i + 1] == '\n') {
        const std::uint64_t p = at + i + 2;
        // A line that begins at to or later belongs to the next piece, so found stays kNone.
        if (p >= to) return true;
        if (p >= from) {
          found = p;
          return true;
        }
      }
      ++i;
    }
    if (n < block + 1) return true;
  }
  return true;
}

bool CrLfStarts(int fd, std::uint64_t size, unsigned pieces, std::vector<std::uint64_t>& starts, int& errNo) {
  starts.assign(pieces, kNone);
  starts[0] = 0;
  std::vector<int> errNos(pieces, 0);
  if (pieces > 1)
    Parallel::ForEachInOrder(
        pieces - 1, std::min(pieces, Parallel::DefaultThreads()), pieces,
        [&](std::size_t j) {
          const std::size_t k = j + 1;
          // The last piece has kNone as its next boundary, so size + 1 becomes its limit and a
          // line end at the very end of the file still counts. errno belongs to the thread, so it
          // is copied here, on the thread that failed.
          if (!AfterCrLf(fd, Boundary(size, pieces, k), std::min(Boundary(size, pieces, k + 1), size + 1), starts[k]))
            errNos[k] = errno;
        },
        [](std::size_t) { return true; });
  for (int e : errNos)
    if (e) {
      errNo = e;
      return false;
    }
  return true;
}

std::uint64_t EndOf(const std::vector<std::uint64_t>& starts, std::size_t k) {
  // Pieces without a beginning are skipped: for starts 0, kNone, 500, piece 0 ends at 500.
  for (std::size_t j = k + 1; j < starts.size(); ++j)
    if (starts[j] != kNone) return starts[j];
  return kNone;
}

}  // namespace FilePieces
