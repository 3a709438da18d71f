/*
 * Joins the group changes taken from UserFile into one warning box.
 */
#include "platform/group_notice.h"

#include <QString>

#include "common/user_file.h"
#include "platform/ui.h"

namespace Ui {

void TellGroupChanges() {
  const std::vector<UserFile::GroupChange> changes = UserFile::TakeGroupChanges();
  if (changes.empty()) return;
  QString text;
  for (const UserFile::GroupChange& c : changes) {
    // The break precedes each further change, so two changes give one break and none trails.
    if (!text.isEmpty()) text += QStringLiteral("\r\n");
    text += CoreText(UserFile::GroupChangeText(c));
  }
  MsgBox(text, Buttons::OK, Icon::Exclamation, kTitle);
}

}  // namespace Ui
