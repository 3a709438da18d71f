#pragma once
// A long scan of one file in pieces on threads of their own. The scans of the
// datasheet file (the index build, the datasheet-file check, the compress) cut
// a file of a few MB or more into pieces that begin where a line begins, read
// each piece with positioned reads (the threads share one descriptor), and
// join the pieces' results in file order, so that the result is that of one
// scan of the whole file.
//
// Standard library and POSIX only.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace FilePieces {

// No position: a piece with no place to begin, or the end of the file.
inline constexpr std::uint64_t kNone = ~std::uint64_t{0};

// Below this size a file (or a text held in memory) is scanned on the calling
// thread: starting threads would cost more than they save.
inline constexpr std::uint64_t kParallelFrom = 4u << 20;

// The pieces a scan of a file of size bytes is cut into: one below
// kParallelFrom; otherwise one per pieceBytes, at least one per thread of
// Parallel::DefaultThreads(), at most 1024.
unsigned Count(std::uint64_t size, std::uint64_t pieceBytes = 16u << 20);

// One piece per thread of Parallel::DefaultThreads(), or one below
// kParallelFrom: for work that cuts size bytes into even parts, each a thread.
unsigned PerThread(std::uint64_t size);

// Where even part k of pieces begins in size bytes: size * k / pieces rounded
// down, without overflow (0 for k = 0, size for k = pieces).
inline std::uint64_t EvenCut(std::uint64_t size, unsigned pieces, std::size_t k) {
  return size / pieces * k + size % pieces * k / pieces;
}

// Where piece k of pieces nominally begins in a file of size bytes: its even
// cut, at least 1 (the place a piece looks for the beginning of a line from);
// kNone for k >= pieces.
std::uint64_t Boundary(std::uint64_t size, unsigned pieces, std::size_t k);

// Reads up to n bytes at position at (fewer only at the end of the file);
// false with errno set on a failure.
bool ReadAt(int fd, char* buf, std::size_t n, std::uint64_t at, std::size_t& got);

// The position right after the first CR LF that ends at or after from
// (from > 0) and before to, or kNone. A scan of lines that begins there begins
// as a scan of the whole file stands there: after a line end, with nothing
// pending. False with errno set on a read failure.
bool AfterCrLf(int fd, std::uint64_t from, std::uint64_t to, std::uint64_t& found);

// The beginnings of the pieces of a file of size bytes for a scan that may
// begin after any CR LF: piece 0 at 0, piece k at AfterCrLf of its boundary
// (kNone where there is none before the next boundary: the piece before runs
// on), found on threads of their own. False with errNo set on a read failure.
bool CrLfStarts(int fd, std::uint64_t size, unsigned pieces, std::vector<std::uint64_t>& starts, int& errNo);

// Where piece k of starts ends: where the next piece that begins somewhere
// begins; kNone (the end of the file) for the last.
std::uint64_t EndOf(const std::vector<std::uint64_t>& starts, std::size_t k);

}  // namespace FilePieces
