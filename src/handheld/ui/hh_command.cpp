/*
 * Leads the user through a conversion, from picking the input file to writing the HH file. A step
 * that cannot go on shows its own message, or none after a cancel, and returns an empty path or
 * false, so the caller just stops. The output file is left alone until Finish, which gets the
 * complete result in memory.
 */
#include "handheld/ui/hh_command.h"

#include <QFileInfo>

#include "common/text.h"
#include "common/user_file.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "platform/ui.h"

namespace HHCommand {
namespace {
const QString kSettings = QStringLiteral("Settings");

void Tell(const std::string& text) { Ui::MsgBox(Cp1252::ToQString(text), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle); }
}  // namespace

QString ChooseInput(const Texts& t) {
  const QString folder = Settings::GetSetting(kSettings, QStringLiteral("LastDesDirectory"));
  const QString input = Ui::GetOpenFileName(t.OpenTitle, folder, t.Filter);
  if (input.isEmpty()) return {};
  // A folder is refused here as well, not only a name that does not exist.
  if (!QFileInfo(input).isFile()) {
    Tell("File not found!");
    return {};
  }
  return input;
}

bool ReadInput(const QString& input, std::string& bytes) {
  if (Text::ReadFileBytes(Files::PathBytes(input), bytes)) return true;
  Tell("Unable to read the file " + Files::PathBytes(input) + ".");
  return false;
}

std::string ChooseOutput(const std::string& input, const Texts& t) {
  const std::string output = modVornex::HHFileName(input);
  if (QFileInfo::exists(Files::PathFromBytes(output))) {
    if (Ui::MsgBox(QStringLiteral("File exists.\r\nOverwrite?"), Ui::Buttons::YesNo, Ui::Icon::None,
                   t.OverwriteTitle) != Ui::Answer::Yes)
      return {};
    // Checked before the agency prompt and the conversion, so the user does not go through both
    // for a file that cannot be replaced.
    if (UserFile::IsReadOnly(output)) {
      Tell(output + " is read-only.");
      return {};
    }
  }
  return output;
}

std::string AskAgency(const Texts& t) {
  const QString last = Settings::GetSetting(kSettings, QStringLiteral("RecAgcy"), t.DefaultAgency);
  const std::string agency =
      Text::UCase(Cp1252::FromQString(Ui::InputBox(QStringLiteral("Enter Agency Symbol:"), t.PromptTitle, last)));
  // Upper-cased before saving, so "abc" is used now and stored as "ABC".
  Settings::SaveSetting(kSettings, QStringLiteral("RecAgcy"), Cp1252::ToQString(agency));
  return agency;
}

void Finish(const modVornex::HHConversion& result, const std::string& output, const Texts& t) {
  // A stopped conversion leaves before the write, so an existing HH file keeps its contents.
  if (!result.ErrMsg.empty()) {
    Ui::MsgBox(Ui::CoreText(result.ErrMsg), Ui::Buttons::OK, Ui::Icon::Critical, t.OverwriteTitle);
    return;
  }
  std::string err;
  if (!UserFile::WriteWhole(output, result.Output, err)) {
    Tell(err);
    return;
  }
  Ui::MsgBox(Cp1252::ToQString(modVornex::ConversionCompleteText(result.SkippedPositions)), Ui::Buttons::OK,
             Ui::Icon::None, t.CompleteTitle);
}

}  // namespace HHCommand
