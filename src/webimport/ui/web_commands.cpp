/*
 * Carries a web command from the check of the service address to its closing message, and connects
 * the fetch and merge code of webimport to the program's dialogs, pointer and HTTP client.
 * RunCommand refuses to nest, points the shared client at the configured address and then runs the
 * body. A body can fetch through Fetch(), confirm the count and hand its pids to
 * ReplaceDatasheets, which downloads, merges into the open file and reports. Errors recognised in
 * a reply come back as text in err, while a transport failure that the fetcher lets through
 * travels as an exception to ShowFailure.
 */
#include "webimport/ui/web_commands.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QUrl>

#include "app/ui/dlg_processing.h"
#include "app/ui/frm_main.h"
#include "common/config.h"
#include "common/text.h"
#include "common/user_file.h"
#include "platform/app_path.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/http.h"
#include "platform/pump.h"
#include "platform/ui.h"
#include "webimport/country_file.h"
#include "webimport/station_list.h"
#include "webimport/web_service.h"
#include "webimport/ui/frm_login.h"
#include "webimport/ui/frm_options.h"

namespace WebCommands {

namespace {

// True while this code has its override cursor set. Qt stacks override cursors, so the flag limits
// this code to one push and one matching pop, however often the two pointer functions are called.
bool g_waitPointer = false;

// The fetchers' HTTP client: the program's one client.
class ProgramClient : public WebImport::Client {
 public:
  // A failed request leaves as an exception, so the fetchers sort only replies that arrived.
  // GetInternetData turns it into err text; GetURL and GetDataByPIDs let it pass to the command's
  // handler.
  std::string Get(const WebImport::Request& request) override {
    Http::Query query;
    for (const auto& [key, value] : request.query)
      query.append({QByteArray::fromStdString(key), QByteArray::fromStdString(value)});
    Http::Client& inet = Http::Inet1();
    const Http::Result r = inet.Get(QString::fromLatin1(request.path.c_str()), query);
    if (r.failed)
      throw WebImport::TransportFailure(
          r.errorNumber, Cp1252::FromQString("The request to " + inet.BaseUrl().toString() + " failed:\r\n" +
                                             r.errorText));
    return r.body.toStdString();
  }
  // A Request has no field for credentials, so they go on the shared client, where the repeat in
  // LoginAndRepeat picks them up.
  void SetCredentials(const std::string& user, const std::string& password) override {
    Http::Inet1().SetCredentials(QString::fromStdString(user), QString::fromStdString(password));
  }
};

// The program around a fetch: frmLogin, the clock, the pointer, dlgProcessing.
class ProgramHost : public WebImport::Host {
 public:
  bool Login(std::string& user, std::string& password) override {
    frmLogin* login = frmLogin::Instance();
    Ui::ShowModal(login);
    // A cancelled login leaves user and password untouched; the fetcher then reports that access
    // failed.
    if (!login->LoginSucceeded) return false;
    // The credentials travel as UTF-8 (Basic authentication).
    user = login->txtUserName->text().toStdString();
    password = login->txtPassword->text().toStdString();
    return true;
  }
  void Wait(int ms) override { Clock::Wait(ms); }
  void WaitPointer() override { WebCommands::WaitPointer(); }
  void DefaultPointer() override { WebCommands::DefaultPointer(); }
  long BarMaximum() override { return dlgProcessing::Instance()->Prgb->maximum(); }
  void SetBarMaximum(long maximum) override {
    dlgProcessing::Instance()->Prgb->setMaximum(static_cast<int>(maximum));
  }
  void SetBarValue(long value) override { dlgProcessing::Instance()->Prgb->setValue(static_cast<int>(value)); }
  void SetInfoLine(const std::string& text) override {
    dlgProcessing::Instance()->lblInfo->setText(Cp1252::ToQString(text));
  }
  void Refresh() override {
    dlgProcessing* d = dlgProcessing::Instance();
    // repaint() paints at once, whereas update() would only queue the paint until the event loop
    // runs. A hidden dialog is left alone.
    if (d->isVisible()) d->repaint();
  }
};

// The merge's view of the progress dialog.
class DialogMergeView : public WebImport::MergeView {
 public:
  void SetBar(long maximum, long value) override {
    QProgressBar* bar = dlgProcessing::Instance()->Prgb;
    // A negative maximum keeps the current range. The maximum goes first because QProgressBar
    // ignores a value outside its range: with a range up to 100, SetBar(500, 300) would lose the
    // 300 if the value were set before it.
    if (maximum >= 0) bar->setMaximum(static_cast<int>(maximum));
    bar->setValue(static_cast<int>(value));
  }
  long BarValue() override { return dlgProcessing::Instance()->Prgb->value(); }
  long BarMaximum() override { return dlgProcessing::Instance()->Prgb->maximum(); }
  void ShowBar(bool visible) override { dlgProcessing::Instance()->Prgb->setVisible(visible); }
  void SetLines(const std::string& mainLine, const std::string& infoLine) override {
    dlgProcessing::Instance()->SetLines(Cp1252::ToQString(mainLine), Cp1252::ToQString(infoLine));
  }
  void Show() override { dlgProcessing::Instance()->ShowNow(); }
  void Hide() override { dlgProcessing::Instance()->hide(); }
  void Refresh() override {
    dlgProcessing* d = dlgProcessing::Instance();
    if (d->isVisible()) d->repaint();
  }
  // Events handled here may start another command; the BusyGuard in RunCommand turns that one away
  // while the merge is under way.
  void DoEvents() override { Pump::DoEvents(); }
  modVornex::Progress* Store() override { return dlgProcessing::Reporter(); }
};

QString Title(const std::string& title) { return title.empty() ? Ui::kTitle : Cp1252::ToQString(title); }

void HideProgress() {
  // Exists() is asked first, so that Instance() is not called just to hide a dialog that is not
  // there.
  if (dlgProcessing::Exists()) dlgProcessing::Instance()->hide();
}

// The failure message of the download and merge: dialog hidden, normal
// pointer, the text under the options' failure title and icon.
void MergeFailure(const std::string& text, const WebImport::ReplaceOptions& options) {
  // The message box waits for the user, so the dialog and the hourglass go before it opens;
  // CommandScope would put them back only after the answer.
  HideProgress();
  DefaultPointer();
  Ui::MsgBox(Cp1252::ToQString(text), Ui::Buttons::OK, options.failureCritical ? Ui::Icon::Critical : Ui::Icon::None,
             Title(options.failureTitle));
}

}  // namespace

// Must succeed before anything is fetched, since requests carry only a path and the client adds
// the base address set here. When parsing fails, the client keeps the base address it had.
bool CheckWebService() {
  WebImport::WebServiceAddress address;
  std::string message;
  if (!WebImport::ParseWebService(Config::WebService, address, message)) {
    Ui::MsgBox(Cp1252::ToQString(message), Ui::Buttons::OK, Ui::Icon::Exclamation, Ui::kTitle);
    return false;
  }
  QUrl base;
  base.setScheme(QString::fromStdString(address.scheme));
  base.setHost(QString::fromStdString(address.host));
  // A port of zero means that none was given; the URL then has no explicit port and the default of
  // its scheme applies.
  if (address.port) base.setPort(address.port);
  Http::Inet1().SetBaseUrl(base);
  return true;
}

// The three objects are built at the first call and last until the program ends. The client and
// host are declared before the fetch that is built on them, so they are also destroyed after it.
WebImport::Fetch& Fetch() {
  static ProgramClient client;
  static ProgramHost host;
  static WebImport::Fetch fetch{client, host};
  return fetch;
}

void WaitPointer() {
  if (g_waitPointer) return;
  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  g_waitPointer = true;
}

void DefaultPointer() {
  if (!g_waitPointer) return;
  QApplication::restoreOverrideCursor();
  g_waitPointer = false;
}

// Both steps do nothing when the work is already done, so a command that has restored the pointer
// and hidden the dialog itself can still end through here.
CommandScope::~CommandScope() {
  DefaultPointer();
  HideProgress();
}

std::string ProgramCountryFile() {
  return Files::PathBytes(App::FindFileNoCase(App::Path(), QString::fromStdString(WebImport::kCountryFileName)));
}

// The file is read before the form is touched, so a read failure returns without showing a dialog.
// A true result says only that the pick was shown; the caller must still test state for empty.
bool PickState(const std::string& countryFile, std::string& state, std::string& err) {
  state.clear();
  std::string text;
  if (!WebImport::ReadCountryFile(countryFile, text, err)) return false;
  frmOptions* o = frmOptions::Instance();
  // The form is a shared instance, so entries of an earlier pick are removed before the new ones
  // are added.
  o->Clear();
  for (const std::string& entry : WebImport::StateEntries(text)) o->AddItem(entry);
  o->SetText(Config::IniState);
  o->setWindowTitle(QStringLiteral("Select State:"));
  Ui::ShowModal(o);
  state = WebImport::StateOfEntry(frmOptions::Instance()->Text());
  return true;
}

bool StopIfReadOnly(const QString& text) {
  const frmMain* main = frmMain::Instance();
  // The order of the tests matters: without a main form there is no DatFile to read, and with no
  // file open there is no path to check. Both cases let the command go on.
  if (!main || main->DatFile.isEmpty() || !UserFile::IsReadOnly(Files::PathBytes(main->DatFile))) return false;
  Ui::MsgBox(text, Ui::Buttons::OK, Ui::Icon::Critical, QStringLiteral("Update from Internet"));
  return true;
}

void NoStationsFound() {
  DefaultPointer();
  Ui::MsgBox(QString::fromStdString(WebImport::kNoStationsFound), Ui::Buttons::OK, Ui::Icon::Critical,
             QString::fromStdString(WebImport::kNoStationsTitle));
}

bool ConfirmStationCount(long count, const std::string& limitMessage) {
  // The messages and the question are read with the normal pointer.
  DefaultPointer();
  // The limit itself is allowed: with a limit of 1000, a count of 1000 reaches the question and
  // 1001 stops here.
  if (count > WebImport::kMaxStations) {
    Ui::MsgBox(Cp1252::ToQString(limitMessage), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
    return false;
  }
  if (count == 0) {
    NoStationsFound();
    return false;
  }
  if (Ui::MsgBox(QString::fromStdString(WebImport::ContinueQuestion(count)), Ui::Buttons::YesNo, Ui::Icon::None,
                 QString::fromStdString(WebImport::kContinueTitle)) != Ui::Answer::Yes)
    return false;
  // The hourglass returns only after a Yes, ready for the download that follows; each earlier
  // return leaves the normal pointer.
  WaitPointer();
  return true;
}

void ReplaceDatasheets(const std::vector<std::string>& pids, long count, long skipped,
                       const WebImport::ReplaceOptions& options) {
  // Takes at most count entries from the front: five pids with a count of 3 give the first three,
  // and three pids with a count of 5 give all three. The same list goes to the download and to
  // MergeReply, so the missing ones are judged against what was asked for.
  const std::vector<std::string> requested(pids.begin(),
                                           pids.begin() + std::min<std::size_t>(pids.size(), static_cast<std::size_t>(count)));
  dlgProcessing* d = dlgProcessing::Instance();
  d->Prgb->setVisible(true);
  d->SetBar(static_cast<int>(count), 1);
  d->SetLines(QString::fromStdString(WebImport::kRetrieving), QString());
  d->ShowNow();

  std::string reply, err;
  WebImport::GetDataByPIDs(Fetch(), requested, reply, err);
  // err is tested before reply because a failed download can leave the batches received earlier in
  // reply, and those must not be merged.
  if (!err.empty()) return MergeFailure(err, options);
  if (reply.empty()) {
    HideProgress();
    DefaultPointer();
    Ui::MsgBox(QString::fromStdString(WebImport::kNoDataReturned), Ui::Buttons::OK, Ui::Icon::Critical,
               Title(options.noDataTitle));
    return;
  }
  // A minReplyLength of zero turns this check off. It comes before the merge, so a reply that is
  // too short leaves the datasheet file as it was.
  if (options.minReplyLength && reply.size() < options.minReplyLength)
    return MergeFailure(WebImport::kInsufficientData, options);

  frmMain* main = frmMain::Instance();
  const std::string dat = main ? Files::PathBytes(main->DatFile) : std::string();
  const std::string ndx = main ? Files::PathBytes(main->IndexFile) : std::string();
  DialogMergeView view;
  const WebImport::MergeResult r = WebImport::MergeReply(dat, ndx, reply, requested, options, view);
  switch (r.outcome) {
    case WebImport::MergeResult::Outcome::NoData:
      HideProgress();
      DefaultPointer();
      Ui::MsgBox(QString::fromStdString(WebImport::kNoDataReturned), Ui::Buttons::OK, Ui::Icon::Critical,
                 Title(options.noDataTitle));
      return;
    case WebImport::MergeResult::Outcome::Failed:
      return MergeFailure(r.err, options);
    case WebImport::MergeResult::Outcome::IndexFailed:
      // The index build has shown its failure; the datasheets are in the file.
      return MergeFailure("The datasheet file was updated, but its index could not be rebuilt.\r\n"
                          "Reindex the file.",
                          options);
    case WebImport::MergeResult::Outcome::Merged:
      break;
  }
  HideProgress();
  DefaultPointer();
  std::string title;
  const std::string report = WebImport::FinalReport(options, count, skipped, r.missing, title);
  Ui::MsgBox(Cp1252::ToQString(report), Ui::Buttons::OK, Ui::Icon::None, Title(title));
}

// RunCommand calls its handlers inside the catch, while its CommandScope is still alive, so the
// pointer and dialog have to be put back here before the box opens.
void ShowFailure(int number, const QString& description) {
  DefaultPointer();
  HideProgress();
  Ui::MsgBox(description, Ui::Buttons::OK, Ui::Icon::Critical,
             number ? QStringLiteral("Error %1").arg(number) : QStringLiteral("Error"));
}

void ShowFailure(const std::exception& e) {
  int number = 0;
  // The dynamic type picks the number: a FileNotFound gives "Error 53", while another exception
  // keeps 0 and gets the plain title "Error".
  if (auto* t = dynamic_cast<const WebImport::TransportFailure*>(&e)) number = t->Number();
  else if (dynamic_cast<const FileNotFound*>(&e)) number = kFileNotFoundNumber;
  ShowFailure(number, Cp1252::ToQString(e.what()));
}

// The guard comes before the scope on purpose. A refused call returns without a CommandScope and
// so leaves the running command's pointer and progress dialog alone. At the end the scope is
// destroyed first, so the cleanup is finished before another command can start.
void RunCommand(const Failures& failures, const std::function<void()>& body) {
  Pump::BusyGuard busy;
  if (!busy.acquired()) return;
  CommandScope scope;
  try {
    if (!CheckWebService()) return;
    body();
  } catch (const std::exception& e) {
    if (failures.numbered)
      ShowFailure(e);
    else
      ShowFailure(e, failures.title, failures.icon);
  }
}

void ShowFailure(const std::exception& e, const QString& title, Ui::Icon icon) {
  DefaultPointer();
  HideProgress();
  Ui::MsgBox(Ui::CoreText(e.what()), Ui::Buttons::OK, icon, title.isEmpty() ? Ui::kTitle : title);
}

}  // namespace WebCommands
