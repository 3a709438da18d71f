#pragma once
// What every web command of the program shares: the web-service check, the
// fetch (the one HTTP client, the login dialog, the waits and the progress
// dialog behind the core fetchers of webimport/web_fetch.h), the mouse
// pointer, the state pick, the station-count step, the download and merge,
// and the failure handler.
//
// A web command runs so (the updates of menu_webimport.cpp are the models):
//
//   WebCommands::RunCommand(WebCommands::Failures::Numbered(), [&] {
//     // one command at a time; the web-service check has passed; pointer and
//     // progress dialog are put back at every end
//     std::string reply, err;
//     WebImport::GetURL(WebCommands::Fetch(), request, reply, err);   // or GetInternetData
//     ...
//     if (!WebCommands::ConfirmStationCount(n, WebImport::FewerStationsMessage(n))) return;
//     WebCommands::ReplaceDatasheets(pids, n, skipped, WebImport::ReplaceOptions::ByCounty());
//   });                                              // a failure: "Error N", critical icon
//
// or, spelled out: Pump::BusyGuard, CommandScope, CheckWebService first, and
// ShowFailure in the catch.
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <QString>

#include "platform/ui.h"
#include "webimport/datasheet_merge.h"
#include "webimport/web_fetch.h"

namespace WebCommands {

// The check every web command runs first: WEB SERVICE= of Kormanet.ini must
// name a usable address. Otherwise shows why (OK, exclamation icon, program
// title) and returns false: the command ends. On success the HTTP client
// sends its requests there.
bool CheckWebService();

// The fetchers' client and host in this program: Http::Inet1 (transport
// failures thrown as WebImport::TransportFailure), frmLogin, Clock::Wait, the
// pointer below and the bar and second line of dlgProcessing.
WebImport::Fetch& Fetch();

// The hourglass pointer and back to the normal one (each idempotent).
void WaitPointer();
void DefaultPointer();

// Puts the pointer back and hides the progress dialog when a command ends,
// however it ends.
class CommandScope {
 public:
  CommandScope() = default;
  ~CommandScope();
  CommandScope(const CommandScope&) = delete;
  CommandScope& operator=(const CommandScope&) = delete;
};

// Country.dat in the program folder (found without regard to case): the file
// of the county and CORS updates. The towns download reads the copy in the
// support folder instead (Config::SupportFile).
std::string ProgramCountryFile();

// The state pick: frmOptions filled with the RB entries of countryFile,
// preset with the ini file's STATE=, caption "Select State:". state: the first
// two characters of the chosen text, empty when the user gave up. False (err
// "File not found: " + path) when the file cannot be read.
bool PickState(const std::string& countryFile, std::string& state, std::string& err);

// When the open datasheet file exists and is read-only: shows text (critical
// icon, "Update from Internet") and returns true: the command ends.
bool StopIfReadOnly(const QString& text);

// "No stations found!" (critical icon, "Import From Internet").
void NoStationsFound();

// The station-count step: above 1000 stations limitMessage (program title, OK),
// none "No stations found!" (critical, "Import From Internet"), else the
// question " N stations found." / "Continue?" (Yes, No; "Get Descriptions from
// ORV"). True to go on, with the hourglass pointer; each is shown with the
// normal pointer, which stays at each stop.
bool ConfirmStationCount(long count, const std::string& limitMessage);

// Downloads the datasheets of pids (count of them; blank entries allowed) and
// merges them into the open datasheet file (frmMain::DatFile and IndexFile)
// through WebImport::MergeReply; shows the progress, the failures and the
// final report as options say. skipped: the stations the selection refused.
// A transport failure is thrown, for the command's failure handler; the file
// is untouched then.
void ReplaceDatasheets(const std::vector<std::string>& pids, long count, long skipped,
                       const WebImport::ReplaceOptions& options);

// How the failure handler of a command shows a failure it caught.
struct Failures {
  bool numbered = false;  // title "Error " + the failure's number
  QString title;          // otherwise this title (empty: the program's title)
  Ui::Icon icon = Ui::Icon::Critical;
  static Failures Numbered() { return {true, QString(), Ui::Icon::Critical}; }
};

// Runs body as a web command: not while another command runs, the pointer
// and the progress dialog put back however it ends, the web-service check
// first (body does not run when it fails), and a failure thrown by body
// shown as failures says.
void RunCommand(const Failures& failures, const std::function<void()>& body);

// The failure handler of a web command: the normal pointer, the progress
// dialog hidden, the description under "Error " + number (critical icon).
// Numbers: a transport failure's, kFileNotFoundNumber for a missing file.
inline constexpr int kFileNotFoundNumber = 53;
void ShowFailure(int number, const QString& description);
void ShowFailure(const std::exception& e);
// The same for a command whose failures come under a title of its own (empty:
// the program's title) with the given icon.
void ShowFailure(const std::exception& e, const QString& title, Ui::Icon icon);

// The failure a command raises for a missing support file.
class FileNotFound : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace WebCommands
