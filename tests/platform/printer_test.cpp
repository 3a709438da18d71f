// Printing to a PDF file: the file replaces an earlier one only when the job
// wrote it whole, keeps its permissions, and a failure says which file and why.
#include <QImage>
#include <QPrinter>
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

#include "common/text.h"
#include "common/user_file.h"
#include "gui/scripted_ui.h"
#include "platform/files.h"
#include "platform/printer.h"

namespace {

using testsupport::GuiTestEnv;

std::string Bytes(const QString& path) {
  std::string b;
  Text::ReadFileBytes(Files::PathBytes(path), b);
  return b;
}

mode_t Mode(const QString& path) {
  struct stat st{};
  ::stat(Files::PathBytes(path).c_str(), &st);
  return st.st_mode & 07777;
}

Printer::TextJob Pages(int count) {
  Printer::TextJob job;
  for (int p = 0; p < count; ++p) {
    QStringList lines;
    for (int i = 0; i < 60; ++i) lines << QString("PAGE %1 LINE %2 OF A SURVEY LISTING WITH SOME WORDS").arg(p).arg(i);
    job.pages.push_back(lines);
  }
  return job;
}

// The file size limit of this process, lowered for the scope: a write past it
// fails (EFBIG) as a full disk would.
struct FileSizeLimit {
  explicit FileSizeLimit(rlim_t bytes) {
    ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit lim = saved;
    lim.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lim);
  }
  ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &saved); }
  rlimit saved{};
};

class PdfPrinting : public ::testing::Test {
 protected:
  void SetUp() override {
    pdf_ = env_.Write("listing.pdf", old_);
    ::chmod(Files::PathBytes(pdf_).c_str(), 0640);
    printer_.setOutputFormat(QPrinter::PdfFormat);
    printer_.setOutputFileName(pdf_);
  }
  QString Work() const { return Files::PathFromBytes(UserFile::WorkPathFor(Files::PathBytes(pdf_))); }

  GuiTestEnv env_;
  const std::string old_ = "%PDF-1.4 the surveyor's earlier listing\n%%EOF\n";
  QString pdf_;
  QPrinter printer_{QPrinter::HighResolution};
};

TEST_F(PdfPrinting, ACompleteJobReplacesTheOldPdfAndKeepsItsPermissions) {
  std::string err;
  ASSERT_TRUE(Printer::PrintText(printer_, Pages(3), err)) << err;
  const std::string now = Bytes(pdf_);
  EXPECT_EQ(now.rfind("%PDF", 0), 0u);
  EXPECT_NE(Text::RTrim(Text::Trim(now.substr(now.size() - 8))).find("%%EOF"), std::string::npos);
  EXPECT_EQ(Mode(pdf_), 0640u);
  EXPECT_FALSE(QFile::exists(Work()));
  EXPECT_EQ(printer_.outputFileName(), pdf_);  // the set-up still names the user's file

  QImage img(20, 10, QImage::Format_RGB32);
  img.fill(Qt::blue);
  ASSERT_TRUE(Printer::PrintImage(printer_, img, true, err)) << err;
  EXPECT_EQ(Mode(pdf_), 0640u);
  EXPECT_FALSE(QFile::exists(Work()));
}

// QPainter::end() reports nothing when the device's last writes fail: the
// check of the written file keeps the old PDF and tells why.
TEST_F(PdfPrinting, ADeviceThatFailsMidwayLeavesTheOldPdfAndSaysWhy) {
  std::string err;
  bool ok = true;
  {
    FileSizeLimit limit(4000);
    ok = Printer::PrintText(printer_, Pages(20), err);
  }
  EXPECT_FALSE(ok);
  EXPECT_NE(err.find(Files::PathBytes(pdf_)), std::string::npos) << err;
  EXPECT_NE(err.find("File too large"), std::string::npos) << err;
  EXPECT_EQ(Bytes(pdf_), old_);
  EXPECT_EQ(Mode(pdf_), 0640u);
  EXPECT_FALSE(QFile::exists(Work()));
  // The next job, with room again, writes the file.
  ASSERT_TRUE(Printer::PrintText(printer_, Pages(20), err)) << err;
  EXPECT_NE(Bytes(pdf_), old_);
}

TEST_F(PdfPrinting, AReadOnlyPdfIsNotReplaced) {
  ::chmod(Files::PathBytes(pdf_).c_str(), 0444);
  std::string err;
  EXPECT_FALSE(Printer::PrintText(printer_, Pages(1), err));
  EXPECT_NE(err.find("read-only"), std::string::npos) << err;
  EXPECT_EQ(Bytes(pdf_), old_);
  EXPECT_FALSE(QFile::exists(Work()));
}

}  // namespace
