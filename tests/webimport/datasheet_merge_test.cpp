// The merge of a datasheet reply into the datasheet file: the line filter, the
// datasheets of a reply, the whole merge on real files, its failures and the
// final reports.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "common/text.h"
#include "core/datasheet_gen.h"
#include "common/user_file.h"
#include "datasheet/datasheet_store.h"
#include "datasheet/mark_index.h"
#include "webimport/datasheet_merge.h"

using namespace WebImport;
namespace fs = std::filesystem;

namespace {

// A datasheet without trailing blanks or blank lines (the compress leaves it as it is).
std::string Sheet(const std::string& pid, const std::string& designation, const std::string& order = "FIRST") {
  return Text::JoinLinesCrLf({
      "1      Orvanthe Geodetic Agency,   Retrieval Date = JANUARY 5, 2024",
      " " + pid + " ***********************************************************************",
      " " + pid + "  DESIGNATION -  " + designation,
      " " + pid + "  PID         -  " + pid,
      " " + pid + "  STATE/COUNTY-  MD/FREDERICK",
      " " + pid + "* NAD 83(1986)-  39 00 00.00000(N)    077 00 00.00000(W)     ADJUSTED",
      " " + pid + "  HORZ ORDER  -  " + order,
  });
}

// Every kind of line the filter drops.
const std::string kNoise =
    "<HR>\r\n"
    "DATABASE = ORVDB\r\n"
    " Elapsed Time = 00:00:01\r\n"
    " *** retrieval complete\r\n"
    " ------------------\r\n"
    " > \r\n"
    "\tindented\r\n"
    "  two blanks\r\n"
    "      \r\n"
    "\r\n";

// The progress dialog as a record of what the merge asked of it.
struct RecordingView : MergeView {
  long max = 0, value = 0;
  bool shown = true, barShown = true;
  std::vector<std::string> mainLines;
  void SetBar(long maximum, long v) override {
    if (maximum >= 0) max = maximum;
    value = v;
  }
  long BarValue() override { return value; }
  long BarMaximum() override { return max; }
  void ShowBar(bool visible) override { barShown = visible; }
  void SetLines(const std::string& mainLine, const std::string&) override { mainLines.push_back(mainLine); }
  void Show() override { shown = true; }
  void Hide() override { shown = false; }
  void Refresh() override {}
  void DoEvents() override {}
  modVornex::Progress* Store() override { return nullptr; }
};

class MergeTest : public ::testing::Test {
 public:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kn_merge_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    dat_ = (dir_ / "md.dat").string();
    ndx_ = (dir_ / "md.ndx").string();
    modVornex::IndexLines.clear();
  }
  void TearDown() override {
    UserFile::SetFaultHook(nullptr);
    fs::permissions(dat_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
    modVornex::IndexLines.clear();
  }
  void WriteDat(const std::string& bytes) {
    std::ofstream(dat_, std::ios::binary | std::ios::trunc) << bytes;
    std::string err;
    ASSERT_TRUE(modVornex::CreateIndex(dat_, ndx_, err)) << err;
  }
  std::string Read(const std::string& path) const {
    std::string s;
    Text::ReadFileBytes(path, s);
    return s;
  }
  std::vector<std::string> Folder() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<std::string> IndexPids() const {
    std::vector<std::string> pids;
    for (const std::string& l : modVornex::IndexLines)
      if (modVornex::IsMarkLine(l)) pids.push_back(modVornex::LinePid(l));
    return pids;
  }
  MergeResult Merge(const std::string& reply, const std::vector<std::string>& pids,
                    const ReplaceOptions& options = ReplaceOptions::ByCounty()) {
    return MergeReply(dat_, ndx_, reply, pids, options, view_);
  }

  fs::path dir_;
  std::string dat_, ndx_;
  RecordingView view_;
};

// The old file: AA0001 (to be replaced), AA0002 (kept), AA0003 (requested, not in the reply).
const std::string kOld = Sheet("AA0001", "OLD ONE") + Sheet("AA0002", "KEPT") + Sheet("AA0003", "NO REPLY");
// The reply: page lines, a line before the first datasheet, the new AA0001 and a new AA0004.
const std::string kReply = "Page 1 of 1\r\n" + kNoise + Sheet("AA0001", "NEW ONE", "SECOND") + kNoise +
                           Sheet("AA0004", "NEW MARK") + kNoise;

}  // namespace

TEST(ReplyFilter, DropsPageLinesAndKeepsDatasheetLines) {
  struct Case {
    const char* line;
    bool dropped;
  } cases[] = {
      {"", true},          {"     ", true},        {"<PRE>", true},       {"DATABASE = X", true},
      {" Elapsed", true},  {" ***", true},         {" -----", true},      {" >", true},
      {"\tx", true},       {"  x", true},
      {"1      Orvanthe", false},        // a start line
      {" AB1234  PID  -  AB1234", false},  // a body line
      {"\t", true},        {" \t", false},  // a tab is not a blank
      {"database", false},  // exact case
      {" elapsed", false},
  };
  for (const Case& c : cases) EXPECT_EQ(DropReplyLine(c.line), c.dropped) << '"' << c.line << '"';
}

TEST(ReplyFilter, SplitsAtLfWithoutTheCrOfCrLf) {
  const auto lines = SplitReplyLines("a\r\nb\nc\r\r\n\rd\r");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "a");
  EXPECT_EQ(lines[1], "b");
  EXPECT_EQ(lines[2], "c\r");   // one CR removed
  EXPECT_EQ(lines[3], "\rd\r");  // no LF after it: kept
}

TEST(ReplyFilter, DatasheetsOfAReply) {
  const ReplyDatasheets r = ReadReply(kReply);
  EXPECT_EQ(r.pids, (std::vector<std::string>{"AA0001", "AA0004"}));
  ASSERT_LT(r.first, r.lines.size());
  EXPECT_EQ(r.lines[r.first].substr(0, 7), "1      ");
  EXPECT_FALSE(r.Written(0));  // "Page 1 of 1" stands before the first datasheet
  EXPECT_TRUE(ReadReply("<HTML>No datasheets</HTML>").pids.empty());
  // A start line without a PID line names no datasheet.
  EXPECT_TRUE(ReadReply("1      header\r\n AB1234 no pid line\r\n").pids.empty());
}

TEST_F(MergeTest, ReplacesArrivedDatasheetsKeepsTheOthersAndAppendsNewOnes) {
  WriteDat(kOld);
  for (bool crlf : {true, false}) {
    SCOPED_TRACE(crlf ? "CR LF reply" : "LF reply");
    WriteDat(kOld);
    std::string reply = kReply;
    if (!crlf) reply.erase(std::remove(reply.begin(), reply.end(), '\r'), reply.end());
    const MergeResult r = Merge(reply, {"AA0001", "AA0003", "  ", "AA0004"});
    ASSERT_EQ(r.outcome, MergeResult::Outcome::Merged) << r.err;
    EXPECT_EQ(r.missing, 1);  // AA0003 got no datasheet and keeps its old one
    EXPECT_EQ(Read(dat_), Sheet("AA0002", "KEPT") + Sheet("AA0003", "NO REPLY") +
                              Sheet("AA0001", "NEW ONE", "SECOND") + Sheet("AA0004", "NEW MARK"));
    EXPECT_EQ(IndexPids(), (std::vector<std::string>{"AA0002", "AA0003", "AA0001", "AA0004"}));
    EXPECT_EQ(modVornex::LineOffset(modVornex::IndexLines.back()), fs::file_size(dat_));
    EXPECT_EQ(Folder(), (std::vector<std::string>{"md.dat", "md.ndx"}));  // no work file left
  }
}

TEST_F(MergeTest, AFileNamedButNotCreatedIsCreated) {
  ASSERT_FALSE(fs::exists(dat_));
  const MergeResult r = Merge(kReply, {"AA0001", "AA0004"});
  ASSERT_EQ(r.outcome, MergeResult::Outcome::Merged) << r.err;
  EXPECT_EQ(Read(dat_), Sheet("AA0001", "NEW ONE", "SECOND") + Sheet("AA0004", "NEW MARK"));
  EXPECT_EQ(IndexPids(), (std::vector<std::string>{"AA0001", "AA0004"}));
}

TEST_F(MergeTest, AFileWithoutAFinalLineEndGetsOneBeforeTheNewTexts) {
  std::string old = Sheet("AA0002", "KEPT");
  old.resize(old.size() - 2);
  WriteDat(old);
  ASSERT_EQ(Merge(kReply, {"AA0004"}).outcome, MergeResult::Outcome::Merged);
  EXPECT_EQ(Read(dat_), Sheet("AA0002", "KEPT") + Sheet("AA0001", "NEW ONE", "SECOND") + Sheet("AA0004", "NEW MARK"));
}

// The one pass gives what blanking in place, appending and compressing give,
// on files with trailing blanks, blank lines, lone line feeds, CR line ends
// and no final line end.
TEST_F(MergeTest, GivesWhatBlankAppendAndCompressGive) {
  testsupport::DatasheetGen gen(5);
  std::string old;
  std::vector<std::string> filePids;
  for (int i = 0; i < 12; ++i) {
    testsupport::DatasheetFields m;
    std::string t = gen.Next(&m);
    filePids.push_back(m.Pid);
    if (i % 3 == 0) t += "   \r\n\r\n";                            // blank lines after it
    if (i % 4 == 1) t.insert(t.find("\r\n") + 2, " " + m.Pid + "  ODD\nLINE   \r");  // a lone LF, a CR end
    old += t;
  }
  old.resize(old.size() - 2);  // no final line end
  std::string reply = "junk\n";
  std::vector<std::string> pids;
  for (int i : {11, 0, 5, 6}) {  // replaced, not in file order (5 holds the odd lines)
    testsupport::DatasheetFields m = gen.RandomMark();
    m.Pid = filePids[static_cast<std::size_t>(i)];
    reply += testsupport::DatasheetText(m) + kNoise;
    pids.push_back(m.Pid);
  }
  for (int i = 0; i < 2; ++i) {  // new
    std::string t;
    testsupport::DatasheetFields m;
    t = gen.Next(&m);
    reply += t + "trailing   \r\n";
    pids.push_back(m.Pid);
  }
  pids.push_back(filePids[7]);  // requested, not in the reply

  // The reference: the store's blank, an append, the store's compress. Its
  // copy is written before the index is made: an index older than a file
  // does not describe it.
  const std::string ref = (dir_ / "ref.dat").string();
  std::ofstream(ref, std::ios::binary) << old;
  WriteDat(old);
  // The store checks that a datasheet ends where the next one starts, so the
  // reference blanks in file order.
  const ReplyDatasheets sheets = ReadReply(reply);
  std::vector<std::pair<std::uint64_t, std::string>> inFile;
  for (const std::string& pid : sheets.pids) {
    const long at = modVornex::FindPid(pid);
    if (at >= 0) inFile.emplace_back(modVornex::LineOffset(modVornex::IndexLines[static_cast<std::size_t>(at)]), pid);
  }
  std::sort(inFile.begin(), inFile.end());
  for (const auto& [offset, pid] : inFile) {
    std::string err;
    modVornex::BlankDescription(ref, pid, err);
    ASSERT_EQ(err, "");
  }
  {
    std::ofstream f(ref, std::ios::binary | std::ios::app);
    f << "\r\n";
    for (std::size_t i = 0; i < sheets.lines.size(); ++i)
      if (sheets.Written(i)) f << sheets.lines[i] << "\r\n";
  }
  std::string err;
  modVornex::CompressDatFile(ref, err);
  ASSERT_EQ(err, "");

  const MergeResult r = Merge(reply, pids);
  ASSERT_EQ(r.outcome, MergeResult::Outcome::Merged) << r.err;
  EXPECT_EQ(r.missing, 1);
  EXPECT_EQ(Read(dat_), Read(ref));
}

TEST_F(MergeTest, EveryFailureLeavesTheFileAndTheIndexAsTheyWere) {
  struct Case {
    const char* what;
    std::function<void(MergeTest&)> arrange;
    std::string err;  // beginning of the error text
  } cases[] = {
      {"write fault at the rename",
       [](MergeTest&) { UserFile::SetFaultHook([](UserFile::Op op) { return op == UserFile::Op::Rename ? EIO : 0; }); },
       modVornex::kCompressReplace},
      {"write fault",
       [](MergeTest&) { UserFile::SetFaultHook([](UserFile::Op op) { return op == UserFile::Op::Write ? ENOSPC : 0; }); },
       modVornex::kCompressOpenWrite},
      {"sync fault",
       [](MergeTest&) { UserFile::SetFaultHook([](UserFile::Op op) { return op == UserFile::Op::Sync ? ENOSPC : 0; }); },
       modVornex::kCompressReplace},
      {"work file cannot be created",
       [](MergeTest&) { UserFile::SetFaultHook([](UserFile::Op op) { return op == UserFile::Op::Open ? EACCES : 0; }); },
       modVornex::kCompressOpenWrite},
      {"read-only file", [](MergeTest& t) { fs::permissions(t.dat_, fs::perms::owner_write, fs::perm_options::remove); },
       kDatOpenWrite},
      {"index older than the file",
       [](MergeTest& t) { std::ofstream(t.dat_, std::ios::binary | std::ios::app) << Sheet("AA0009", "ADDED"); },
       modVornex::kIndexMismatch},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteDat(kOld);
    c.arrange(*this);
    const std::string before = Read(dat_), ndxBefore = Read(ndx_);
    const std::vector<std::string> linesBefore = modVornex::IndexLines;
    const MergeResult r = Merge(kReply, {"AA0001", "AA0004"});
    UserFile::SetFaultHook(nullptr);
    fs::permissions(dat_, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(r.outcome, MergeResult::Outcome::Failed);
    EXPECT_EQ(r.err.substr(0, c.err.size()), c.err) << r.err;
    EXPECT_EQ(Read(dat_), before);
    EXPECT_EQ(Read(ndx_), ndxBefore);
    EXPECT_EQ(modVornex::IndexLines, linesBefore);
    EXPECT_EQ(Folder(), (std::vector<std::string>{"md.dat", "md.ndx"}));
  }
  // The read-only text stands alone.
  WriteDat(kOld);
  fs::permissions(dat_, fs::perms::owner_write, fs::perm_options::remove);
  EXPECT_EQ(Merge(kReply, {"AA0001"}).err, "Unable to open .dat file for writing.");
}

TEST_F(MergeTest, NoFileNamedOrNoDatasheetInTheReplyTouchesNothing) {
  EXPECT_EQ(MergeReply("", ndx_, kReply, {"AA0001"}, ReplaceOptions::ByCounty(), view_).err,
            "No vornex file specified!");
  WriteDat(kOld);
  const std::string before = Read(dat_);
  EXPECT_EQ(Merge("<HTML>Nothing found</HTML>\r\n", {"AA0001"}).outcome, MergeResult::Outcome::NoData);
  EXPECT_EQ(Read(dat_), before);
}

TEST_F(MergeTest, ProgressFollowsTheOptions) {
  // A reply of more than 100 lines shows the appending text.
  std::string reply;
  for (int i = 10; i < 40; ++i) reply += Sheet("AB00" + std::to_string(i), "MARK");
  struct Case {
    ReplaceOptions options;
    std::vector<std::string> mainLines;
    bool shownAtEnd;
  } cases[] = {
      {ReplaceOptions::ByCounty(),
       {"Deleting old data...", "Adding new data...", "Compressing file...", "Creating new index..."}, true},
      {ReplaceOptions::ByProject(), {"Deleting old data...", "Adding new data..."}, true},
      {ReplaceOptions::CorsByState(), {"Adding CORS stations..."}, false},
  };
  for (const Case& c : cases) {
    WriteDat(kOld);
    view_ = RecordingView{};
    ASSERT_EQ(Merge(reply, {"AB0010"}, c.options).outcome, MergeResult::Outcome::Merged);
    EXPECT_EQ(view_.mainLines, c.mainLines);
    EXPECT_EQ(view_.shown, c.shownAtEnd);
  }
  EXPECT_EQ(view_.max, 210 / 100);  // the last line index divided by 100
}

TEST(FinalReport, TextsAndTitles) {
  std::string title;
  EXPECT_EQ(FinalReport(ReplaceOptions::ByCounty(), 25, 0, 0, title), "25 Descriptions were updated.");
  EXPECT_EQ(title, "");
  EXPECT_EQ(FinalReport(ReplaceOptions::ByCounty(), 25, 3, 0, title),
            "3 Descriptions were not updated because\r\nadditional data was in the original description.\r\n"
            "25 Descriptions were updated.");
  EXPECT_EQ(FinalReport(ReplaceOptions::ByProject(), 25, 0, 0, title), "Done!");
  EXPECT_EQ(title, "");
  EXPECT_EQ(FinalReport(ReplaceOptions::ByProject(), 25, 2, 0, title),
            "2 descriptions were not updated because\r\nadditional data was in the original description.\r\n"
            "25 descriptions updated.");
  EXPECT_EQ(title, "Update By Project");
  EXPECT_EQ(FinalReport(ReplaceOptions::ByPidList(), 7, 0, 2, title),
            "Done!\r\n2 PIDs returned no datasheet; nothing changed for them.");
}
