#pragma once
// The printer: pages of fixed-pitch text and pictures drawn on a QPrinter.
//
// The program keeps one printer set-up (the main window's printer dialog fills
// it). Text printing lays out its pages first and only then draws them, so a
// failure never sends half a job: a job that fails is aborted, and a job that
// goes to a PDF file is written through the durable writer (common/user_file.h):
// it replaces the target only when the written file is complete, and a failure
// names the file and the system's reason.
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

class QImage;
class QPrinter;

namespace Printer {

// The program's printer set-up, created on first use.
QPrinter& Current();

// True when the machine has a default printer that a command may print to
// without asking (or a test set a PDF target with SetTestOutput). Commands that
// print without a printer dialog show the dialog instead when this is false,
// so that the user can pick a printer or a PDF file. False too while the
// set-up writes a PDF file chosen in the dialog, which a job without the
// dialog would silently replace.
bool HasDefaultPrinter();

// Tests: every job goes to this PDF file and HasDefaultPrinter() is true.
// An empty path undoes it.
void SetTestOutput(const QString& pdfPath);

// One print job of text pages.
struct TextJob {
  bool landscape = false;
  QString fontFamily = QStringLiteral("Courier New");
  double fontPoints = 10;
  int linesPerPage = 66;          // the page's height is divided into this many lines
  std::vector<QStringList> pages; // each page's lines, from the top
};

// Draws the pages on printer as one job. False with ErrMsg set on failure
// (nothing is left printed: the job is aborted).
bool PrintText(QPrinter& printer, const TextJob& job, std::string& ErrMsg);

// Draws a picture at its own size at the top left corner of one page, shrunk
// to fit the page (shape kept) when it is larger.
bool PrintImage(QPrinter& printer, const QImage& image, bool landscape, std::string& ErrMsg);

}  // namespace Printer
