#pragma once
// Tells the user of the rewrites that could not keep the group of the file
// they replaced (UserFile::TakeGroupChanges): one message box, OK button,
// exclamation icon, title Kormanet. A command that rewrote a user's file calls
// it once at its end; nothing is shown when every group was kept.
namespace Ui {
void TellGroupChanges();
}  // namespace Ui
