// Description views by category and by PID.
#include "views/ui/desc_views.h"

#include <QFile>
#include <QListWidget>

#include <exception>

#include "app/ui/frm_main.h"
#include "app/ui/frm_select_points.h"
#include "common/text.h"
#include "datasheet/datasheet_store.h"
#include "datasheet/mark_index.h"
#include "platform/cp1252.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "views/ui/frm_view.h"

namespace DescViews {
namespace {

// Upper limit on marks viewed in one go; ViewByCategory checks it before adding a PID, so 10000
// picks pass and the 10001st ends the command.
constexpr std::size_t kMaxPicked = 10000;

// Columns count from 1, as in the index line's layout, so column 1 is line[0]. A column past the
// end reads as blank: column 110 of an 80-character line gives ' ', and short lines need no length
// check in the rules that use this.
char At(std::string_view line, std::size_t column) {
  return column >= 1 && column <= line.size() ? line[column - 1] : ' ';
}

// Shared by selectors 21 and 112. It also keeps short lines out of them: where column 21 or 112 is
// blank because the line ends early, column 126 is blank too and the rule fails.
bool Recovered(std::string_view line) {
  const char c = At(line, 126);
  return c == 'G' || c == 'S' || c == 'P';
}

// Encodes the path the way Qt names files on this system, since the index code takes bytes.
// Without a main window the result is an empty string.
std::string DatFileBytes() {
  const frmMain* m = frmMain::Instance();
  return m ? QFile::encodeName(m->DatFile).toStdString() : std::string();
}

// Shows the datasheets in the viewer, maximised and modal.
void ShowDescriptions(const std::string& text, const QString& pid) {
  // The viewer is one shared window, so text, title, tag, type and layout are set anew for this
  // call, and before ShowModal, which comes last.
  frmView* v = frmView::Instance();
  v->FillClientArea();
  if (const frmMain* m = frmMain::Instance()) v->SetBackColor(m->BackColor);
  v->SetTextBytes(text);
  v->setWindowTitle(QStringLiteral("View Description(s)"));
  v->Tag = pid;
  v->strFileType = QStringLiteral("dat");
  v->PrintLayout = ViewLayout::Descriptions;
  Settings::SetWindowState(v, 2);
  v->ShowModal();
}

}  // namespace

bool IsMarkLine(std::string_view line) { return modVornex::IsMarkLine(line); }

// The mark line test comes first, so the column rules below see only lines that carry a PID. In
// the default case a selector of 0 or an unlisted negative one passes nothing; a positive one is
// cast to a column only after the sign check.
bool Passes(std::string_view line, int selector) {
  if (!IsMarkLine(line)) return false;
  switch (selector) {
    case kVertFirst:
      return At(line, 10) == '1';
    case kHorizFirst: {
      const char c = At(line, 8);
      return c == '1' || c == '0' || c == 'A' || c == 'B';
    }
    case kLandmarks:
      return At(line, 110) == 'L';
    case kBoundary:
      return Text::InStr(line, "BOUNDARY", 43) != 0 || Text::InStr(line, "BDRY MON", 43) != 0;
    case 21:
      return At(line, 21) == ' ' && Recovered(line);
    case 106:
      return At(line, 106) == 'Y';
    case 112:
      return At(line, 112) == ' ' && Recovered(line);
    default:
      return selector > 0 && At(line, static_cast<std::size_t>(selector)) != ' ';
  }
}

// The padding is what makes the item readable backwards: designation and county keep their widths
// even when blank, so the PID fills the last 6 characters, where PidOfItem looks for it. A change
// to this layout must keep the PID last.
std::string PickListItem(std::string_view line) {
  return Text::PadRight(Text::Mid(line, 43, 30), 30) + " " + Text::PadRight(Text::Mid(line, 74, 23), 23) + " " +
         Text::PadRight(Text::Mid(line, 1, 6), 6);
}

std::string PidOfItem(std::string_view item) { return Text::Trim(Text::Right(item, 6)); }

// The items carry their own PID, so a picked item needs no link back to its index line.
std::vector<std::string> SelectItems(const std::vector<std::string>& indexLines, int selector) {
  std::vector<std::string> items;
  for (const std::string& line : indexLines)
    if (Passes(line, selector)) items.push_back(PickListItem(line));
  return items;
}

void ViewByCategory(int selector) {
  try {
    if (modVornex::IndexLines.empty()) {
      // No index loaded: no datasheet file is open (an open file always has its end line).
      Ui::MsgBox(QStringLiteral("No datasheet file is open."), Ui::Buttons::OK, Ui::Icon::Critical,
                 QStringLiteral("Error Number: 9"));
      return;
    }
    frmSelectPoints* picker = frmSelectPoints::Instance();
    // The picker is a shared instance; without this the items of an earlier category would still
    // be listed.
    picker->lstPoints->clear();
    picker->setWindowTitle(QStringLiteral("Select Point(s) to View"));
    for (const std::string& item : SelectItems(modVornex::IndexLines, selector)) picker->AddItem(item);
    // Preset to the cancelled state, so a way out that leaves the tag alone counts as a cancel.
    picker->Tag = QStringLiteral("Canceled");
    Ui::ShowModal(picker);
    picker = frmSelectPoints::Instance();  // a close box leaves a fresh picker
    picker->hide();
    if (picker->Tag == QStringLiteral("Canceled")) return;
    if (picker->lstPoints->count() == 0) return;

    std::vector<std::string> pids;
    for (const QString& item : picker->SelectedItems()) {
      // Checked before the push: with the limit reached and one more item to come, the whole
      // command stops instead of showing a cut-down selection.
      if (pids.size() == kMaxPicked) {
        Ui::MsgBox(QStringLiteral("Too many marks picked: at most %1 can be viewed at once.").arg(kMaxPicked),
                   Ui::Buttons::OK, Ui::Icon::Critical, QStringLiteral("Error Number: 9"));
        return;
      }
      pids.push_back(PidOfItem(Cp1252::FromQString(item)));
    }
    if (pids.empty()) return;

    const std::string datFile = DatFileBytes();
    std::string joined;
    // Datasheets are gathered in full before the viewer opens. One PID that gives an error ends
    // the command, and the texts already joined are dropped.
    for (const std::string& pid : pids) {
      std::string text, err;
      modVornex::GetDescription(datFile, pid, text, err);
      if (!err.empty()) {
        Ui::MsgBox(Cp1252::ToQString(err), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
        return;
      }
      joined += text;
    }
    // With several marks picked, the viewer's tag holds the PID of the first one.
    ShowDescriptions(joined, Cp1252::ToQString(pids.front()));
  } catch (const std::exception& e) {
    Ui::MsgBox(QString::fromLocal8Bit(e.what()), Ui::Buttons::OK, Ui::Icon::Critical,
               QStringLiteral("Error Number: 0"));
  }
}

void ViewByPid() {
  try {
    const std::string typed = Text::UCase(
        Cp1252::FromQString(Ui::InputBox(QStringLiteral("Enter PID:"), QStringLiteral("Get Description by PID"))));
    // A truly empty entry ends quietly. An entry of blanks is not empty here; it is trimmed to
    // nothing below and gets the not-found message.
    if (typed.empty()) return;
    // Blanks around a pasted PID are no part of it; what remains must be a
    // whole PID: a shorter entry is no partial match.
    const std::string entry = Text::Trim(typed);
    std::string text, err;
    // The length test runs before the file is looked at: "ab1234" arrives as "AB1234" and is
    // looked up, while "AB123" gets the not-found message at once.
    if (entry.size() != 6)
      err = modVornex::kPidNotFound;
    else
      modVornex::GetDescription(DatFileBytes(), entry, text, err);
    if (!err.empty()) {
      Ui::MsgBox(Cp1252::ToQString(err), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
      return;
    }
    ShowDescriptions(text, Cp1252::ToQString(entry));
  } catch (const std::exception& e) {
    Ui::MsgBox(QString::fromLocal8Bit(e.what()), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
  }
}

}  // namespace DescViews
