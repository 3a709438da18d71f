// Splitting a text at CR LF (as texts and as views) and reading a whole file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "common/text.h"

namespace {

// The rule written plainly: every CR LF pair ends a piece; what follows the last
// pair is the last piece.
std::vector<std::string> Reference(const std::string& s) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    std::size_t p = s.find("\r\n", start);
    if (p == std::string::npos) {
      out.push_back(s.substr(start));
      return out;
    }
    out.push_back(s.substr(start, p - start));
    start = p + 2;
  }
}

void ExpectSplitLikeReference(const std::string& s) {
  std::vector<std::string> want = Reference(s);
  EXPECT_EQ(Text::SplitCrLf(s), want);
  std::vector<std::string_view> views = Text::SplitCrLfViews(s);
  ASSERT_EQ(views.size(), want.size());
  for (std::size_t i = 0; i < views.size(); ++i) {
    EXPECT_EQ(views[i], want[i]) << i;
    // A view lies inside the text it was cut from.
    EXPECT_TRUE(views[i].data() >= s.data() && views[i].data() + views[i].size() <= s.data() + s.size());
  }
}

TEST(TextSplitCrLf, OnlyCrLfPairsEndAPiece) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Text::SplitCrLf(""), (V{""}));
  EXPECT_EQ(Text::SplitCrLf("a"), (V{"a"}));
  EXPECT_EQ(Text::SplitCrLf("a\r\n"), (V{"a", ""}));
  EXPECT_EQ(Text::SplitCrLf("a\rb\nc\r\nd"), (V{"a\rb\nc", "d"}));
  EXPECT_EQ(Text::SplitCrLf("\r\r\n\n"), (V{"\r", "\n"}));
  EXPECT_EQ(Text::SplitCrLf("\r\n\r\n"), (V{"", "", ""}));
  EXPECT_EQ(Text::SplitCrLf("x\r"), (V{"x\r"}));
  for (const char* s : {"", "a", "\r", "\n", "\r\n", "\n\r", "\r\r\n", "a\r\n\r", "\n\r\n\r\n\r"})
    ExpectSplitLikeReference(s);
}

TEST(TextSplitCrLf, PairsAtEveryPlaceOfLongTexts) {
  // A CR LF pair at every position around the 16- and 64-byte steps of the search,
  // including a pair split across two steps and a CR as the very last byte.
  for (std::size_t len = 1; len <= 200; ++len) {
    for (std::size_t at : {std::size_t{0}, len / 2, len - 1, std::size_t{15}, std::size_t{16}, std::size_t{63},
                           std::size_t{64}, std::size_t{127}}) {
      if (at >= len) continue;
      std::string s(len, 'x');
      s[at] = '\r';
      if (at + 1 < len) s[at + 1] = '\n';
      ExpectSplitLikeReference(s);
    }
  }
  // Random texts of CR, LF and letters.
  std::mt19937 rng(7);
  const char alphabet[] = {'\r', '\n', 'a', ' '};
  for (int round = 0; round < 300; ++round) {
    std::string s(rng() % 300, ' ');
    for (char& c : s) c = alphabet[rng() % 4];
    ExpectSplitLikeReference(s);
  }
}

TEST(TextReadFileBytes, WholeFileEmptyFileAndFailures) {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("kn_text_read_" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
  std::string bytes;
  for (int i = 0; i < 100000; ++i) bytes += static_cast<char>(i * 7 % 256);
  {
    std::ofstream f(dir / "big.bin", std::ios::binary);
    f << bytes;
  }
  { std::ofstream f(dir / "empty.bin", std::ios::binary); }
  std::string got = "old";
  EXPECT_TRUE(Text::ReadFileBytes((dir / "big.bin").string(), got));
  EXPECT_EQ(got, bytes);
  got = "old";
  EXPECT_TRUE(Text::ReadFileBytes((dir / "empty.bin").string(), got));
  EXPECT_EQ(got, "");
  got = "old";
  EXPECT_FALSE(Text::ReadFileBytes((dir / "missing.bin").string(), got));
  EXPECT_EQ(got, "");
  got = "old";
  EXPECT_FALSE(Text::ReadFileBytes(dir.string(), got));  // a folder is no file to read
  EXPECT_EQ(got, "");
  // The same read in pieces on threads of their own.
  for (unsigned pieces : {0u, 1u, 2u, 7u}) {
    Text::FileBytes whole;
    EXPECT_TRUE(whole.Read((dir / "big.bin").string(), pieces));
    EXPECT_EQ(whole.View(), bytes) << pieces;
    EXPECT_TRUE(whole.Read((dir / "empty.bin").string(), pieces));
    EXPECT_EQ(whole.View(), "");
    EXPECT_FALSE(whole.Read((dir / "missing.bin").string(), pieces));
    EXPECT_EQ(whole.View(), "");
    EXPECT_FALSE(whole.Read(dir.string(), pieces));
    EXPECT_EQ(whole.View(), "");
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
