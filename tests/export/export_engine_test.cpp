// The export engine end to end on generated datasheet files: the listings
// against golden files, one data line, output names, nothing ticked, the
// progress protocol, collected station errors, a Michigan export in feet, and
// the runs that must change no file (a read-only target, a failing write, an
// unreadable support file).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../datasheet/progress_recorder.h"
#include "common/user_file.h"
#include "export/export_engine.h"
#include "export/point_data_store.h"
#include "export_test_util.h"

namespace {

namespace fs = std::filesystem;
using Export::ExportFiles;
using Export::Options;
using Export::RunEnvironment;
using Export::RunReport;
using exporttest::FixedMark;
using exporttest::ReadAll;
using exporttest::WriteBytes;
using testsupport::DatasheetText;
using testsupport::DatasheetFields;

Options Listings() {
  Options o;
  o.chkHoriz = o.chkVert = true;
  return o;
}

// The marks of the golden listings: every kind of line the listings make.
std::string GoldenText() {
  std::vector<DatasheetFields> marks;
  DatasheetFields a = FixedMark("AB0001", "CHURCH SPIRE");  // adjusted, first-order both ways
  marks.push_back(a);
  DatasheetFields b = FixedMark("AB0002", "OAK TREE RESET", "39 05 10.     ", "077 10 01.     ");
  b.PositionSource = "SCALED";  // whole units; vertical only
  b.HorzOrder.clear();
  b.VertOrder = "SECOND    CLASS 0";
  b.OrthoHeight = "45.6";
  marks.push_back(b);
  DatasheetFields c = FixedMark("AB0003", "HAND HELD MARK", "39 01 02.3", "076 59 58.7");
  c.PositionSource = "HD_HELD1";  // not in the horizontal listing
  c.VertOrder = "THIRD";
  c.OrthoHeight.clear();          // no elevation written
  c.ExtraLines = false;           // no "established by GPS" note to make it an adjusted method
  marks.push_back(c);
  DatasheetFields d = FixedMark("AB0004", "BASE", "38 59 59.99999", "076 30 00.00001");
  d.HorzOrder = "A";  // photo and sketch files exist for it
  d.VertOrder.clear();
  d.DashLayout = true;
  d.Stability = "A";
  d.Satellite = "NOT SUITABLE";
  marks.push_back(d);
  DatasheetFields e = FixedMark("AB0005", "ZEBRA WITH A VERY LONG DESIGNATION TEXT", "39 30 00.5", "077 30 00.25");
  e.HorzOrder = "SECOND";
  e.VertOrder.clear();
  e.History = {{"1950", "MONUMENTED", "USTAL"}, {"20010203", "POOR", "ORV"}};
  marks.push_back(e);
  std::string text;
  for (const DatasheetFields& m : marks) text += DatasheetText(m);
  return text;
}

class ExportEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    exporttest::UseShippedSupport();
    out_ = F("out.txt");
    env_.DatFile = F("marks.dat");
    env_.Progress = &progress_;
  }
  void TearDown() override { UserFile::SetFaultHook(nullptr); }

  std::string F(const std::string& name) const { return exporttest::In(dir_, name); }
  std::string Run(const std::string& text, const Options& opt) {
    std::string err;
    ExportFiles(text, out_, err, opt, env_, report_);
    return err;
  }
  // Work files left in the folder (there must be none after any run).
  std::vector<std::string> WorkFiles() const {
    std::vector<std::string> r;
    for (const auto& e : fs::directory_iterator(dir_.Path))
      if (e.path().filename().string().ends_with(".kn-work")) r.push_back(e.path().string());
    return r;
  }

  exporttest::TempDir dir_;
  std::string out_;
  RunEnvironment env_;
  RunReport report_;
  dstest::RecordingProgress progress_;
};

TEST_F(ExportEngineTest, ListingsMatchTheGoldenFiles) {
  WriteBytes(F("ab0004ph.jpg"), "x");
  WriteBytes(F("AB0004SK.JPG"), "x");  // the case of the name is ignored
  ASSERT_EQ(Run(GoldenText(), Listings()), "");
  const std::string hcl = ReadAll(F("out.hcl")), vcl = ReadAll(F("out.vcl"));
  if (std::getenv("KN_WRITE_GOLDEN")) {
    WriteBytes(testsupport::FixturePath("export/golden.hcl"), hcl);
    WriteBytes(testsupport::FixturePath("export/golden.vcl"), vcl);
  }
  EXPECT_EQ(hcl, ReadAll(testsupport::FixturePath("export/golden.hcl")));
  EXPECT_EQ(vcl, ReadAll(testsupport::FixturePath("export/golden.vcl")));
  EXPECT_TRUE(report_.Wrote(Export::OutputKind::HorizontalListing));
  EXPECT_TRUE(report_.Wrote(Export::OutputKind::VerticalListing));
  EXPECT_TRUE(report_.StationErrors.empty()) << report_.StationErrors[0];
  EXPECT_TRUE(WorkFiles().empty());
}

TEST_F(ExportEngineTest, OneDataLineEndsWithAnEmptyLine) {
  DatasheetFields m = FixedMark("AB0001", "ONLY ONE");
  m.VertOrder.clear();
  ASSERT_EQ(Run(DatasheetText(m), Listings()), "");
  const std::vector<std::string> lines = Text::SplitCrLf(ReadAll(F("out.hcl")));
  ASSERT_EQ(lines.size(), 4u);  // header, the line, the empty line, nothing after the last line end
  EXPECT_EQ(lines[0].substr(0, 11), "DESIGNATION");
  EXPECT_EQ(lines[1].substr(0, 8), "ONLY ONE");
  EXPECT_EQ(lines[2], "");
  // No vertical mark: the vertical listing is written empty.
  EXPECT_TRUE(fs::exists(F("out.vcl")));
  EXPECT_EQ(fs::file_size(F("out.vcl")), 0u);
}

TEST_F(ExportEngineTest, NamesAreDerivedEveryRunAndNothingTickedWritesNothing) {
  out_ = F("noext");
  ASSERT_EQ(Run(GoldenText(), Options{}), "");
  EXPECT_EQ(report_.Names.Hcl, F("noext.hcl"));
  EXPECT_EQ(report_.Names.Vcl, F("noext.vcl"));
  EXPECT_EQ(report_.Names.Msf, F("noext.msf"));
  EXPECT_EQ(report_.Names.Err, F("noext.err"));
  EXPECT_EQ(report_.Names.SA6, F("noext_sa6.txt"));
  EXPECT_EQ(report_.Names.Database, F("noext.sqlite"));
  EXPECT_EQ(report_.Stations, 5);
  EXPECT_TRUE(report_.Written.empty());
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.Path), fs::directory_iterator()), 0);
  ASSERT_EQ(progress_.messages.size(), 1u);
  EXPECT_EQ(progress_.messages[0].text, "Processing complete!");
  EXPECT_EQ(progress_.messages[0].title, "Create File(s)");

  out_ = F("a.b/name.with.dots.txt");
  Run("", Options{});
  EXPECT_EQ(report_.Names.Hcl, F("a.b/name.with.dots.hcl"));
}

TEST_F(ExportEngineTest, ProgressShowsOnceAndMovesInAboutAHundredSteps) {
  testsupport::DatasheetGen gen(5);
  std::string text;
  for (int i = 0; i < 450; ++i) text += gen.Next();
  ASSERT_EQ(Run(text, Listings()), "");
  ASSERT_EQ(progress_.shown.size(), 1u);
  EXPECT_EQ(progress_.shown[0].caption, "Kormanet");
  EXPECT_EQ(progress_.shown[0].mainLine, "Processing ");
  EXPECT_EQ(progress_.shown[0].infoLine, "Please wait...");
  EXPECT_EQ(progress_.shown[0].maximum, 450);
  EXPECT_EQ(progress_.value, 450);
  EXPECT_LE(progress_.setValueCalls, 101);
  EXPECT_GE(progress_.setValueCalls, 90);
  EXPECT_GE(progress_.hides, 1);
  ASSERT_EQ(progress_.messages.size(), 1u);
}

TEST_F(ExportEngineTest, AReadOnlyTargetChangesNoFile) {
  WriteBytes(F("out.hcl"), "OLD HCL\r\n");
  WriteBytes(F("out.msf"), "OLD MSF\r\n");
  fs::permissions(F("out.msf"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  Options opt = Listings();
  opt.chkMicrostation = true;
  EXPECT_EQ(Run(GoldenText(), opt), F("out.msf") + " exists and is read-only!");
  EXPECT_EQ(ReadAll(F("out.hcl")), "OLD HCL\r\n");
  EXPECT_FALSE(fs::exists(F("out.vcl")));
  EXPECT_TRUE(WorkFiles().empty());
  EXPECT_TRUE(progress_.messages.empty());  // no completion message
  EXPECT_TRUE(report_.Written.empty());

  // The first read-only target in opening order is the one named.
  fs::permissions(F("out.hcl"), fs::perms::owner_read);
  EXPECT_EQ(Run(GoldenText(), opt), F("out.hcl") + " exists and is read-only!");
}

TEST_F(ExportEngineTest, AFailureMidRunChangesNoFile) {
  WriteBytes(F("out.hcl"), "OLD HCL\r\n");
  WriteBytes(F("out.vcl"), "OLD VCL\r\n");
  // The vertical listing's sync fails after the horizontal one's succeeded.
  int syncs = 0;
  UserFile::SetFaultHook([&](UserFile::Op op) { return op == UserFile::Op::Sync && ++syncs == 2 ? 5 /*EIO*/ : 0; });
  const std::string err = Run(GoldenText(), Listings());
  EXPECT_NE(err.find(F("out.vcl")), std::string::npos) << err;
  EXPECT_TRUE(err.ends_with("\r\nNo export file was changed.")) << err;
  EXPECT_EQ(ReadAll(F("out.hcl")), "OLD HCL\r\n");
  EXPECT_EQ(ReadAll(F("out.vcl")), "OLD VCL\r\n");
  EXPECT_TRUE(WorkFiles().empty());
  EXPECT_TRUE(progress_.messages.empty());

  // A write that fails.
  UserFile::SetFaultHook([](UserFile::Op op) { return op == UserFile::Op::Write ? 28 /*ENOSPC*/ : 0; });
  EXPECT_TRUE(Run(GoldenText(), Listings()).ends_with("No export file was changed."));
  EXPECT_EQ(ReadAll(F("out.hcl")), "OLD HCL\r\n");
  EXPECT_TRUE(WorkFiles().empty());
}

TEST_F(ExportEngineTest, AnUnreadableSupportFileEndsTheRunAndAnUnreadableZoneFileTouchesNothing) {
  WriteBytes(F("out.hcl"), "OLD HCL\r\n");
  // A support folder with the zone file but no contributor file: the parser fails.
  exporttest::TempDir support;
  fs::copy_file(testsupport::SupportPath("Zones.txt"), exporttest::In(support, "Zones.txt"));
  Config::SupportPath = support.Path.string() + "/";
  WriteDesc::ContributorTable.clear();
  WriteDesc::ContributorTableLoaded = false;
  std::string err = Run(GoldenText(), Listings());
  EXPECT_TRUE(err.ends_with("\r\nNo export file was changed.")) << err;
  EXPECT_EQ(ReadAll(F("out.hcl")), "OLD HCL\r\n");
  EXPECT_TRUE(WorkFiles().empty());

  fs::remove(exporttest::In(support, "Zones.txt"));
  err = Run(GoldenText(), Listings());
  EXPECT_NE(err.find("zone file"), std::string::npos) << err;
  EXPECT_TRUE(progress_.shown.size() == 1u);  // only the first run showed the dialog
  EXPECT_EQ(ReadAll(F("out.hcl")), "OLD HCL\r\n");
}

// A database engine that writes a few bytes to its file and can fail at a
// chosen step.
class FileStore final : public Export::PointDataStore {
 public:
  explicit FileStore(int failAt) : failAt_(failAt) {}
  bool Create(const std::string& path, const std::string&, const std::vector<Column>&, std::string& err) override {
    path_ = path;
    return Step(err);
  }
  bool Append(std::span<const Export::DbCell* const>, std::string& err) override { return Step(err); }
  bool Close(std::string& err) override {
    if (!Step(err)) return false;
    WriteBytes(path_, "NEW DATABASE");
    return true;
  }

 private:
  bool Step(std::string& err) {
    if (++step_ != failAt_) return true;
    err = "database or disk is full";
    return false;
  }
  int failAt_, step_ = 0;
  std::string path_;
};

Options EveryOutput() {
  Options o = Listings();
  o.chkDB = o.chkStreetAtlas = o.chkMicrostation = true;
  return o;
}

TEST_F(ExportEngineTest, EveryOutputIsReplacedOnlyByAWholeRun) {
  const std::vector<std::string> outs = {F("out.hcl"), F("out.vcl"), F("out.sqlite"), F("out_sa6.txt"), F("out.msf")};
  for (const std::string& o : outs) WriteBytes(o, "OLD\r\n");
  // A database failure at its creation, at the second of its three records, at
  // its close.
  for (int failAt : {1, 3, 5}) {
    env_.Database = [failAt] { return std::make_unique<FileStore>(failAt); };
    const std::string err = Run(GoldenText(), EveryOutput());
    EXPECT_EQ(err, F("out.sqlite") + ": database or disk is full\r\nNo export file was changed.") << failAt;
    for (const std::string& o : outs) EXPECT_EQ(ReadAll(o), "OLD\r\n") << o << failAt;
    EXPECT_TRUE(WorkFiles().empty());
    EXPECT_TRUE(report_.Written.empty());
  }
  // A failing write of another output leaves the database as it was too.
  env_.Database = [] { return std::make_unique<FileStore>(0); };
  int writes = 0;
  UserFile::SetFaultHook([&](UserFile::Op op) { return op == UserFile::Op::Write && ++writes == 3 ? 28 : 0; });
  EXPECT_TRUE(Run(GoldenText(), EveryOutput()).ends_with("No export file was changed."));
  for (const std::string& o : outs) EXPECT_EQ(ReadAll(o), "OLD\r\n") << o;
  UserFile::SetFaultHook(nullptr);

  ASSERT_EQ(Run(GoldenText(), EveryOutput()), "");
  EXPECT_EQ(report_.Written.size(), 5u);
  EXPECT_EQ(ReadAll(F("out.sqlite")), "NEW DATABASE");
  for (const std::string& o : outs) EXPECT_NE(ReadAll(o), "OLD\r\n") << o;
  EXPECT_TRUE(WorkFiles().empty());
}

TEST_F(ExportEngineTest, AStaleJournalIsMovedAwayBeforeTheDatabaseIsReplaced) {
  env_.Database = [] { return std::make_unique<FileStore>(0); };
  Options opt;
  opt.chkDB = true;
  WriteBytes(F("out.sqlite"), "OLD DATABASE");
  WriteBytes(F("out.sqlite-journal"), "HOT JOURNAL");
  // The rename fails: the old file keeps its journal.
  UserFile::SetFaultHook([](UserFile::Op op) { return op == UserFile::Op::Rename ? 5 : 0; });
  EXPECT_NE(Run(GoldenText(), opt), "");
  EXPECT_EQ(ReadAll(F("out.sqlite")), "OLD DATABASE");
  EXPECT_EQ(ReadAll(F("out.sqlite-journal")), "HOT JOURNAL");
  UserFile::SetFaultHook(nullptr);

  ASSERT_EQ(Run(GoldenText(), opt), "");
  EXPECT_EQ(ReadAll(F("out.sqlite")), "NEW DATABASE");
  EXPECT_FALSE(fs::exists(F("out.sqlite-journal")));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.Path), fs::directory_iterator()), 1);

  // No engine given: the run says so and touches nothing.
  env_.Database = nullptr;
  EXPECT_TRUE(Run(GoldenText(), opt).ends_with("No export file was changed."));
  EXPECT_EQ(ReadAll(F("out.sqlite")), "NEW DATABASE");
}

TEST_F(ExportEngineTest, MichiganInFeetKeepsWideGridTextsWithTheirMark) {
  // MI S (international feet, false easting 4,000 km): eastings of 12 million
  // feet. A scaled position's east text "12490486     " is 13 characters.
  Options opt = Listings();
  opt.optFeet = true;
  opt.cboProjZone = "MI S  2113";
  DatasheetFields scaled = FixedMark("MI0001", "BRAVO SCALED", "41 56 34.8", "086 41 34.8");
  scaled.PositionSource = "SCALED";
  scaled.HorzOrder = "THIRD";
  DatasheetFields adjusted = FixedMark("MI0002", "ALPHA ADJUSTED", "41 56 34.80000", "085 20 27.60000");
  DatasheetFields last = FixedMark("MI0003", "CHARLIE", "41 56 34.80000", "085 20 27.60000");
  ASSERT_EQ(Run(DatasheetText(scaled) + DatasheetText(adjusted) + DatasheetText(last), opt), "");

  ASSERT_EQ(report_.StationErrors.size(), 1u);
  EXPECT_EQ(report_.StationErrors[0], "MI0001: grid coordinate 12490506 is wider than 12 characters.");

  const std::vector<std::string> hcl = Text::SplitCrLf(ReadAll(F("out.hcl")));
  ASSERT_EQ(hcl.size(), 6u);
  EXPECT_NE(hcl[0].find("NORTH (FT)"), std::string::npos);
  EXPECT_EQ(hcl[3].substr(0, 12), "BRAVO SCALED");
  EXPECT_EQ(hcl[3].substr(90, 25), "  170189    12490506     ");  // written whole

  // In the vertical listing each grid text is ten characters: the elevation
  // moves to a line of its own, which stays under its mark.
  const std::vector<std::string> vcl = Text::SplitCrLf(ReadAll(F("out.vcl")));
  ASSERT_EQ(vcl.size(), 9u);
  EXPECT_EQ(vcl[1], "");
  EXPECT_EQ(vcl[2].substr(0, 14), "ALPHA ADJUSTED");
  EXPECT_EQ(vcl[3].substr(0, 106), std::string(98, ' ') + " 123.456");
  EXPECT_EQ(vcl[4].substr(0, 12), "BRAVO SCALED");
  EXPECT_EQ(vcl[5].substr(0, 106), std::string(98, ' ') + " 123.456");
  EXPECT_EQ(vcl[6].substr(0, 7), "CHARLIE");
  EXPECT_EQ(vcl[7].substr(0, 106), std::string(98, ' ') + " 123.456");
  EXPECT_EQ(vcl[7].substr(118, 1), "C");  // the rest of the line follows on the new line
}

TEST_F(ExportEngineTest, StationsWithoutAPositionAreListedAtZeroAndNamed) {
  DatasheetFields lost = FixedMark("AB0009", "NO POSITION");
  lost.Latitude.clear();  // no position line at all
  DatasheetFields found = FixedMark("AB0010", "WITH POSITION");
  ASSERT_EQ(Run(DatasheetText(found) + DatasheetText(lost), Listings()), "");
  ASSERT_EQ(report_.StationErrors.size(), 2u);
  EXPECT_EQ(report_.StationErrors[0], "AB0009: <*** Invalid angle -  ***>");
  const std::vector<std::string> hcl = Text::SplitCrLf(ReadAll(F("out.hcl")));
  ASSERT_EQ(hcl.size(), 5u);
  EXPECT_EQ(hcl[2].substr(0, 11), "NO POSITION");
  // Whole units (a station without a position line has no adjusted source), and
  // not the other mark's values.
  EXPECT_EQ(hcl[2].substr(90, 24), "       0          0     ");
  // The vertical listing leaves the grid and the elevation out for it.
  const std::vector<std::string> vcl = Text::SplitCrLf(ReadAll(F("out.vcl")));
  ASSERT_EQ(vcl.size(), 5u);
  EXPECT_EQ(vcl[2].substr(78, 40), std::string(40, ' '));
}

}  // namespace

namespace {

TEST(ExportText, HoldsADatasheetWhenAStartLineHasALineAfterIt) {
  struct Case {
    const char* text;
    bool holds;
  } cases[] = {
      {"", false},
      {"notes\r\nmore notes\r\n", false},
      {"1", false},                       // a start line without a line after it
      {"notes\r\n1      header", false},
      {"1      header\r\n AB0001  x\r\n", true},
      {"notes\r\n1      header\r\n", true},  // the (empty) text after the last line end is its next line
      {" 1 not at the start\r\nx\r\n", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Export::HoldsDatasheet(c.text), c.holds) << c.text;
}

}  // namespace
