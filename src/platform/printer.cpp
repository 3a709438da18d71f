// The printer: text pages and pictures drawn on a QPrinter.
#include "platform/printer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "common/user_file.h"
#include "platform/files.h"

namespace Printer {
namespace {

std::unique_ptr<QPrinter>& Instance() {
  static std::unique_ptr<QPrinter> printer;
  return printer;
}

QString& TestOutput() {
  static QString path;
  return path;
}

// A job that goes to a PDF file is written by the printer into the durable
// writer's work file beside it (Writer::ReleaseHandle), and the work file
// replaces the target only when it is complete. The PDF engine reports no
// write error (QPainter::end() succeeds on a full disk), so the written file
// itself is checked: not empty, and ending with "%%EOF" apart from trailing
// white space. A file that fails the check is written to once more, which
// tells the system's reason (a full disk, a file size limit, an I/O error).
class PdfTarget {
 public:
  explicit PdfTarget(QPrinter& printer) : printer_(printer) {
    if (printer_.outputFormat() != QPrinter::PdfFormat || printer_.outputFileName().isEmpty()) return;
    if (!writer_.Open(Files::PathBytes(printer_.outputFileName()), openErr_)) return;
    writer_.ReleaseHandle();
    // The job is drawn on a printer of its own with the set-up's page, so that
    // a PDF engine that failed to write (it stays unusable for later jobs)
    // never is the program's printer.
    job_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    job_->setOutputFormat(QPrinter::PdfFormat);
    job_->setResolution(printer_.resolution());
    job_->setPageLayout(printer_.pageLayout());
    job_->setColorMode(printer_.colorMode());
    job_->setFullPage(printer_.fullPage());
    job_->setDocName(printer_.docName());
    job_->setCreator(printer_.creator());
    job_->setPdfVersion(printer_.pdfVersion());
    job_->setOutputFileName(Files::PathFromBytes(writer_.WorkPath()));
  }
  // The printer the job is drawn on.
  QPrinter& Device() { return job_ ? *job_ : printer_; }
  // Whether the job goes to a PDF file.
  bool IsPdf() const { return job_ != nullptr; }
  // The failure of a PDF job that stopped before its end: the file and the
  // system's reason.
  std::string Failure() const {
    return "Unable to write " + writer_.TargetPath() + ": " + WhyIncomplete(writer_.WorkPath());
  }
  // False (with ErrMsg) when no work file could be made for the target.
  bool Ready(std::string& ErrMsg) const {
    if (openErr_.empty()) return true;
    ErrMsg = openErr_;
    return false;
  }
  // Checks the written file and renames it over the target; false with ErrMsg
  // on failure (the target is then as it was).
  bool Commit(std::string& ErrMsg) {
    if (!IsPdf()) return true;
    if (!Complete(writer_.WorkPath())) {
      ErrMsg = Failure();
      writer_.Abandon();
      return false;
    }
    return writer_.Commit(ErrMsg);
  }

 private:
  static bool Complete(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st{};
    bool ok = ::fstat(fd, &st) == 0 && st.st_size > 0;
    if (ok) {
      const off_t n = std::min<off_t>(st.st_size, 1024);
      std::string tail(static_cast<std::size_t>(n), '\0');
      ok = ::pread(fd, tail.data(), tail.size(), st.st_size - n) == static_cast<ssize_t>(n);
      while (ok && !tail.empty() && std::isspace(static_cast<unsigned char>(tail.back()))) tail.pop_back();
      ok = ok && tail.size() >= 5 && tail.compare(tail.size() - 5, 5, "%%EOF") == 0;
    }
    ::close(fd);
    return ok;
  }
  static std::string WhyIncomplete(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    const std::string probe(4096, ' ');
    const ssize_t w = ::write(fd, probe.data(), probe.size());
    const int e = errno;
    ::close(fd);
    if (w < 0) return std::strerror(e);
    return "the printed file came out incomplete";
  }

  QPrinter& printer_;
  UserFile::Writer writer_;  // removes its work file unless committed
  std::unique_ptr<QPrinter> job_;
  std::string openErr_;
};

bool Begin(QPrinter& printer, QPainter& painter, std::string& ErrMsg) {
  if (!painter.begin(&printer)) {
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty())
      ErrMsg = "No printer is available.";
    else
      ErrMsg = "Unable to start the print job.";
    return false;
  }
  return true;
}

void Abort(QPrinter& printer, QPainter& painter) {
  printer.abort();
  if (painter.isActive()) painter.end();
}

}  // namespace

QPrinter& Current() {
  auto& p = Instance();
  if (!p) {
    p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!TestOutput().isEmpty()) {
      p->setOutputFormat(QPrinter::PdfFormat);
      p->setOutputFileName(TestOutput());
    }
  }
  return *p;
}

bool HasDefaultPrinter() {
  if (!TestOutput().isEmpty()) return true;
  // A set-up that writes a PDF file (chosen in the printer dialog) is no
  // printer to print to without asking: the job would silently replace the
  // file the user made before.
  if (const auto& p = Instance(); p && p->outputFormat() == QPrinter::PdfFormat && !p->outputFileName().isEmpty())
    return false;
  return !QPrinterInfo::defaultPrinter().isNull();
}

void SetTestOutput(const QString& pdfPath) {
  TestOutput() = pdfPath;
  QPrinter& p = Current();
  if (!pdfPath.isEmpty()) {
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(pdfPath);
  } else {
    p.setOutputFileName(QString());
  }
}

bool PrintText(QPrinter& printer, const TextJob& job, std::string& ErrMsg) {
  ErrMsg.clear();
  printer.setPageOrientation(job.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  PdfTarget pdf(printer);
  if (!pdf.Ready(ErrMsg)) return false;
  QPrinter& device = pdf.Device();
  QPainter painter;
  if (!Begin(device, painter, ErrMsg)) return false;

  QFont font(job.fontFamily);
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPointSizeF(job.fontPoints);
  painter.setFont(font);
  const QFontMetricsF fm(painter.font(), &device);
  const QRectF area = device.pageLayout().paintRectPixels(device.resolution());
  const int lines = job.linesPerPage > 0 ? job.linesPerPage : 1;
  const double pitch = area.height() / lines;

  for (std::size_t p = 0; p < job.pages.size(); ++p) {
    if (p > 0 && !device.newPage()) {
      Abort(device, painter);
      ErrMsg = pdf.IsPdf() ? pdf.Failure() : "Unable to start a new page.";
      return false;
    }
    const QStringList& page = job.pages[p];
    for (qsizetype i = 0; i < page.size(); ++i) {
      if (page[i].isEmpty()) continue;
      painter.drawText(QPointF(0, i * pitch + fm.ascent()), page[i]);
    }
  }
  if (!painter.end()) {
    ErrMsg = pdf.IsPdf() ? pdf.Failure() : "Unable to finish the print job.";
    return false;
  }
  return pdf.Commit(ErrMsg);
}

bool PrintImage(QPrinter& printer, const QImage& image, bool landscape, std::string& ErrMsg) {
  ErrMsg.clear();
  if (image.isNull()) {
    ErrMsg = "There is no picture to print.";
    return false;
  }
  printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  PdfTarget pdf(printer);
  if (!pdf.Ready(ErrMsg)) return false;
  QPrinter& device = pdf.Device();
  QPainter painter;
  if (!Begin(device, painter, ErrMsg)) return false;
  // The picture's own size: its pixels at its own resolution (96 per inch when
  // the file records none). A picture larger than the page (a camera photo at
  // 72 per inch is several feet wide) is shrunk to fit it, keeping its shape,
  // so that the whole picture is printed rather than its top left corner.
  const double dpmX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() : 96 / 0.0254;
  const double dpmY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() : 96 / 0.0254;
  double w = image.width() * (device.resolution() / 0.0254 / dpmX);
  double h = image.height() * (device.resolution() / 0.0254 / dpmY);
  const QRectF area = device.pageLayout().paintRectPixels(device.resolution());
  if (w > 0 && h > 0 && area.width() > 0 && area.height() > 0) {
    const double fit = std::min({1.0, area.width() / w, area.height() / h});
    w *= fit;
    h *= fit;
  }
  painter.drawImage(QRectF(0, 0, w, h), image);
  if (!painter.end()) {
    ErrMsg = pdf.IsPdf() ? pdf.Failure() : "Unable to finish the print job.";
    return false;
  }
  return pdf.Commit(ErrMsg);
}

}  // namespace Printer
