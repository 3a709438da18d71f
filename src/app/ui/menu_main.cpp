// Main-window handlers: Exit, help and the colour commands of the main window.
#include <QString>
#include <exception>

#include "app/ui/frm_main.h"
#include "platform/settings.h"
#include "platform/ui.h"

namespace {
// Colour dialog for one of the two colours; cancel leaves everything as it was.
void PickColour(frmMain* w, const QString& title, int& colour, const QString& key) {
  try {
    int chosen = colour;
    if (!Ui::ChooseColor(title, chosen)) return;
    Settings::SaveSetting("Settings", key, QString::number(chosen));
    colour = chosen;
    w->ApplyColours();
  } catch (const std::exception& e) {
    Ui::MsgBox(Ui::CoreText(e.what()), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
  }
}
}  // namespace

void frmMain::mnuExit_Click() { close(); }

void frmMain::mnuKormanetHlp_Click() { ShowHelp(); }

void frmMain::mnuSetForColor_Click() { PickColour(this, "Select Foreground Color", ForeColor, "ForeColor"); }

void frmMain::mnuSetBackColor_Click() { PickColour(this, "Select Background Color", BackColor, "BackColor"); }
