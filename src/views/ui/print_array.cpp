// Paged printing on the program's printer.
#include "views/ui/print_array.h"

#include <QPrinter>
#include <QStringList>

#include "platform/cp1252.h"
#include "platform/printer.h"
#include "platform/ui.h"

// Turns text lines into one print job and sends it to the current printer. The line width picks
// orientation, font size and lines per page, and the same width goes to LayOutPages, so the two
// must stay in step. All pages are converted and collected before PrintText runs, and its result
// decides the message and the return value.
bool PrintArray(const std::vector<std::string>& arrName, const std::string& Title,
                const std::string& ColHeader, int LtMrgn, int LnWdth) {
  const PageLayout::PageClass pc = PageLayout::PageClassFor(LnWdth);
  Printer::TextJob job;
  job.landscape = pc.landscape;
  job.fontFamily = QStringLiteral("Courier New");
  job.fontPoints = pc.fontPoints;
  job.linesPerPage = pc.linesPerPage;
  for (const auto& page : PageLayout::LayOutPages(arrName, Title, ColHeader, LtMrgn, LnWdth)) {
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(page.size()));
    for (const auto& l : page) lines.push_back(Cp1252::ToQString(l));
    job.pages.push_back(std::move(lines));
  }
  std::string err;
  if (!Printer::PrintText(Printer::Current(), job, err)) {
    Ui::MsgBox(Ui::CoreText(err), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
    return false;
  }
  Ui::MsgBox(QStringLiteral("Printing complete"), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
  return true;
}
