#pragma once
// Finding the carriage returns (and line feeds) of a byte block quickly: the
// line scanners of the datasheet file, its index and the text splitters all
// look for CR.
#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Text {

#if defined(__SSE2__)
// Calls f(position) for every byte of whole 64-byte blocks from i on that
// mask16 (the bits of the wanted bytes of 16 at a position) marks, in order,
// until f returns false; i is left at the first byte not scanned.
template <class M, class F>
inline bool ForEachMarkedIn64(std::size_t& i, std::size_t end, M&& mask16, F&& f) {
  for (; i + 64 <= end; i += 64) {
    std::uint64_t m = mask16(i) | (mask16(i + 16) << 16) | (mask16(i + 32) << 32) | (mask16(i + 48) << 48);
    while (m) {
      if (!f(i + static_cast<std::size_t>(__builtin_ctzll(m)))) return false;
      m &= m - 1;
    }
  }
  return true;
}
#endif

// Calls f(position) for every CR in d[from, end), in order, until f returns
// false. Blocks of 64 bytes are compared at once where the processor allows.
// Returns false when f stopped the scan.
template <class F>
inline bool ForEachCrUntil(const char* d, std::size_t from, std::size_t end, F&& f) {
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  auto mask16 = [&](std::size_t at) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d + at)), cr))));
  };
  if (!ForEachMarkedIn64(i, end, mask16, f)) return false;
#endif
  while (i < end) {
    const void* p = std::memchr(d + i, '\r', end - i);
    if (!p) break;
    const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(p) - d);
    if (!f(at)) return false;
    i = at + 1;
  }
  return true;
}

// Calls f(position) for every CR and every LF in d[from, end), in order, until
// f returns false; the same blocks of 64 bytes. Returns false when f stopped.
template <class F>
inline bool ForEachCrOrLfUntil(const char* d, std::size_t from, std::size_t end, F&& f) {
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
  auto mask16 = [&](std::size_t at) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + at));
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)))));
  };
  if (!ForEachMarkedIn64(i, end, mask16, f)) return false;
#endif
  for (; i < end; ++i)
    if ((d[i] == '\r' || d[i] == '\n') && !f(i)) return false;
  return true;
}

// Calls f(position) for every CR in d[from, end), in order.
template <class F>
inline void ForEachCr(const char* d, std::size_t from, std::size_t end, F&& f) {
  ForEachCrUntil(d, from, end, [&](std::size_t at) {
    f(at);
    return true;
  });
}

}  // namespace Text
