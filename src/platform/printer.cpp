// The printer: text pages and pictures drawn on a QPrinter.
#include "platform/printer.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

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

// A job that goes to a PDF file is written to a work file beside it and renamed
// over the target only when complete, so a failed job leaves no half-written file.
class PdfTarget {
 public:
  explicit PdfTarget(QPrinter& printer) : printer_(printer) {
    if (printer_.outputFormat() != QPrinter::PdfFormat || printer_.outputFileName().isEmpty()) return;
    target_ = printer_.outputFileName();
    const QFileInfo fi(target_);
    work_ = fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".printing");
    printer_.setOutputFileName(work_);
  }
  ~PdfTarget() {
    if (target_.isEmpty()) return;
    printer_.setOutputFileName(target_);
    if (!committed_) QFile::remove(work_);
  }
  bool IsPdf() const { return !target_.isEmpty(); }
  // Renames the work file over the target; false with ErrMsg on failure.
  bool Commit(std::string& ErrMsg) {
    if (target_.isEmpty()) return true;
    const QFileInfo wi(work_);
    if (!wi.exists() || wi.size() == 0) {
      ErrMsg = "Unable to write the file " + target_.toStdString() + ".";
      return false;
    }
    std::error_code ec;
    std::filesystem::rename(work_.toStdString(), target_.toStdString(), ec);
    if (ec) {
      ErrMsg = "Unable to write the file " + target_.toStdString() + ": " + ec.message();
      return false;
    }
    committed_ = true;
    return true;
  }

 private:
  QPrinter& printer_;
  QString target_, work_;
  bool committed_ = false;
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
  QPainter painter;
  if (!Begin(printer, painter, ErrMsg)) return false;

  QFont font(job.fontFamily);
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPointSizeF(job.fontPoints);
  painter.setFont(font);
  const QFontMetricsF fm(painter.font(), &printer);
  const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
  const int lines = job.linesPerPage > 0 ? job.linesPerPage : 1;
  const double pitch = area.height() / lines;

  for (std::size_t p = 0; p < job.pages.size(); ++p) {
    if (p > 0 && !printer.newPage()) {
      Abort(printer, painter);
      ErrMsg = "Unable to start a new page.";
      return false;
    }
    const QStringList& page = job.pages[p];
    for (qsizetype i = 0; i < page.size(); ++i) {
      if (page[i].isEmpty()) continue;
      painter.drawText(QPointF(0, i * pitch + fm.ascent()), page[i]);
    }
  }
  if (!painter.end()) {
    ErrMsg = "Unable to finish the print job.";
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
  QPainter painter;
  if (!Begin(printer, painter, ErrMsg)) return false;
  // The picture's own size: its pixels at its own resolution (96 per inch when
  // the file records none). A picture larger than the page (a camera photo at
  // 72 per inch is several feet wide) is shrunk to fit it, keeping its shape,
  // so that the whole picture is printed rather than its top left corner.
  const double dpmX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() : 96 / 0.0254;
  const double dpmY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() : 96 / 0.0254;
  double w = image.width() * (printer.resolution() / 0.0254 / dpmX);
  double h = image.height() * (printer.resolution() / 0.0254 / dpmY);
  const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
  if (w > 0 && h > 0 && area.width() > 0 && area.height() > 0) {
    const double fit = std::min({1.0, area.width() / w, area.height() / h});
    w *= fit;
    h *= fit;
  }
  painter.drawImage(QRectF(0, 0, w, h), image);
  if (!painter.end()) {
    ErrMsg = "Unable to finish the print job.";
    return false;
  }
  return pdf.Commit(ErrMsg);
}

}  // namespace Printer
