// Main-window handlers: Updates from the agency's web service and the towns list.
#include <QGuiApplication>
#include <QListWidget>
#include <QProgressBar>
#include <QScreen>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "app/ui/dlg_processing.h"
#include "app/ui/frm_main.h"
#include "common/config.h"
#include "common/text.h"
#include "common/user_file.h"
#include "datasheet/datasheet_store.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "views/ui/frm_view.h"
#include "webimport/city_tables.h"
#include "webimport/country_file.h"
#include "webimport/datasheet_merge.h"
#include "webimport/pid_entry.h"
#include "webimport/station_list.h"
#include "webimport/trash_copy.h"
#include "webimport/web_fetch.h"
#include "webimport/ui/dlg_lat_lon_rad.h"
#include "webimport/ui/dlg_type_control.h"
#include "webimport/ui/frm_listings.h"
#include "webimport/ui/frm_options.h"
#include "webimport/ui/web_commands.h"

namespace {

// The type of control of a station-list request: false when the user
// cancelled the dialog.
bool PickControlType(std::string& code) {
  dlgTypeControl* type = dlgTypeControl::Instance();
  Ui::ShowModal(type);
  if (type->Tag == QStringLiteral("Canceled")) return false;
  code = Cp1252::FromQString(type->Tag);
  return true;
}

// The station picker of the county and radius updates, filled with items:
// the selected items, none when the user closed it with Esc or nothing was
// offered (false then). The hourglass pointer is back on when it returns.
bool PickStations(const std::vector<std::string>& items, std::vector<std::string>& selected) {
  frmListings* list = frmListings::Instance();
  list->lstChoices->clear();
  for (const std::string& item : items) list->AddItem(item);
  WebCommands::DefaultPointer();
  list->SetStationPickerLayout();
  Ui::ShowModal(list);
  WebCommands::WaitPointer();
  list = frmListings::Instance();
  if (list->ListCount() == 0) return false;
  selected = list->SelectedItems();
  return true;
}

// A fetcher's error text in a plain box (OK, program title), the pointer back.
void ShowFetchError(const std::string& err) {
  WebCommands::DefaultPointer();
  Ui::MsgBox(Cp1252::ToQString(err), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
}

// The desktop trash of this program.
class DesktopTrash : public WebImport::Trash {
 public:
  bool MoveToTrash(const std::string& path) override { return Files::MoveToTrash(Files::PathFromBytes(path)); }
};

// The last list of PIDs typed for By PID in this run.
std::string g_lastPidList;

}  // namespace

// File > Update From ORV Website > By County: the datasheets of the chosen
// stations of one county replace their old copies in the open datasheet file
// (which need not exist yet: File > New names a file that the first update
// creates).
void frmMain::mnuUpdateByCounty_Click() {
  WebCommands::RunCommand(WebCommands::Failures::Numbered(), [&] {
    if (DatFile.isEmpty()) {
      Ui::MsgBox(QString::fromStdString(WebImport::kNoVornexFile), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
      return;
    }
    if (WebCommands::StopIfReadOnly(QStringLiteral(".dat file is read-only"))) return;

    // State and county from Country.dat of the program folder.
    const std::string countryFile = WebCommands::ProgramCountryFile();
    std::string state, err, countryText;
    if (!WebCommands::PickState(countryFile, state, err)) throw WebCommands::FileNotFound(err);
    if (state.empty()) return;
    if (!WebImport::ReadCountryFile(countryFile, countryText, err)) throw WebCommands::FileNotFound(err);
    frmOptions* options = frmOptions::Instance();
    options->Clear();
    for (const std::string& county : WebImport::CountyEntries(countryText, state)) options->AddItem(county);
    options->setWindowTitle(QStringLiteral("Select County:"));
    Ui::ShowModal(options);
    const std::string county = frmOptions::Instance()->Text();
    if (county.empty()) return;
    std::string fips;
    WriteDesc::GetCountyCode(countryFile, state, county, fips);
    if (Text::Val(fips) == 0) {
      Ui::MsgBox(QStringLiteral("Invalid Fips Code!"), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
      return;
    }

    std::string controlType;
    if (!PickControlType(controlType)) return;

    // The county's station list.
    std::string reply;
    WebImport::GetURL(WebCommands::Fetch(), WebImport::CountyListRequest(state, fips, controlType), reply, err);
    if (!err.empty()) return ShowFetchError(err);
    std::vector<std::string> selected;
    if (!PickStations(WebImport::CountyStationItems(reply), selected)) return;

    // Those chosen stations whose web datasheet lacks no order the local one has.
    const WebImport::Selection chosen = WebImport::SelectStations(selected);
    const long count = chosen.Count();
    if (!WebCommands::ConfirmStationCount(count, WebImport::FewerStationsMessage(count))) return;
    WebCommands::ReplaceDatasheets(chosen.pids, count, chosen.skipped, WebImport::ReplaceOptions::ByCounty());
  });
}


// File > Update From ORV Website > By Project: every listed station of one
// project that needs an update is downloaded, without a station picker.
void frmMain::mnuUpdtbyProj_Click() {
  WebCommands::RunCommand({false, Ui::kTitle, Ui::Icon::None}, [&] {
    const std::string project = Text::UCase(Cp1252::FromQString(
        Ui::InputBox(QStringLiteral("Enter Project ID:\r\nExample: L26500"),
                     QStringLiteral("Import From Internet by Project ID"))));
    if (project.empty()) return;
    std::string controlType;
    if (!PickControlType(controlType)) return;

    WebCommands::WaitPointer();
    std::string reply, err;
    WebImport::GetURL(WebCommands::Fetch(), WebImport::ProjectListRequest(project, controlType), reply, err);
    if (!err.empty()) return ShowFetchError(err);
    const WebImport::Selection chosen = WebImport::SelectStations(WebImport::ProjectStationItems(reply));
    const long count = chosen.Count();
    if (!WebCommands::ConfirmStationCount(count, WebImport::kSmallerProjectMessage)) return;
    WebCommands::ReplaceDatasheets(chosen.pids, count, chosen.skipped, WebImport::ReplaceOptions::ByProject());
  });
}

// File > Update From ORV Website > By PID: the datasheets of the PIDs typed
// into the viewer, one a line, replace their old copies.
void frmMain::mnuUpdateByPID_Click() {
  WebCommands::RunCommand(WebCommands::Failures::Numbered(), [&] {
    if (WebCommands::StopIfReadOnly(QStringLiteral("File is read-only"))) return;

    // The viewer as an entry box, narrow and in the middle of the screen. It
    // opens with the list typed last in this run, never with a text another
    // command left in it, and a click in it picks no mark.
    frmView* v = frmView::Instance();
    v->setWindowTitle(QStringLiteral("Enter list of PIDs (1000 Maximum):"));
    Settings::SetWindowState(v, 0);
    const int frame = v->frameGeometry().width() - v->width();
    v->resize(std::max(1, 2000 / Settings::kTwipsPerPixel - frame), v->height());
    if (const QScreen* s = v->screen() ? v->screen() : QGuiApplication::primaryScreen()) {
      const QRect screen = s->geometry();
      v->move(screen.x() + (screen.width() - v->frameGeometry().width()) / 2,
              screen.y() + (screen.height() - v->frameGeometry().height()) / 2);
    }
    v->Tag.clear();
    v->PrintLayout = ViewLayout::Text;
    v->SetTextBytes(g_lastPidList);
    v->ShowModal();
    // The close box unloads the viewer: its text is then gone.
    g_lastPidList = frmView::Instance()->TextBytes();

    const WebImport::PidList list = WebImport::ReadPidList(g_lastPidList);
    if (!list.err.empty()) {
      const bool tooMany = list.err == WebImport::kTooManyPids;
      Ui::MsgBox(Cp1252::ToQString(list.err), Ui::Buttons::OK, tooMany ? Ui::Icon::None : Ui::Icon::Critical,
                 QString::fromStdString(WebImport::kTooManyPidsTitle));
      return;
    }
    if (list.pids.empty()) return;
    WebCommands::WaitPointer();
    const long count = static_cast<long>(list.pids.size());
    WebCommands::ReplaceDatasheets(list.pids, count, 0, WebImport::ReplaceOptions::ByPidList());
  });
}

// File > Update From ORV Website > By Lat, Lon, Radius: the chosen stations
// within a radius of up to 20 miles of a position. The file as it was goes
// to the desktop trash first.
void frmMain::mnuUpdtLatLonRad_Click() {
  const QString title = QStringLiteral("Import by Lat, Lon, Radius");
  WebCommands::RunCommand({false, Ui::kTitle, Ui::Icon::Critical}, [&] {
    dlgLatLonRad* entry = dlgLatLonRad::Instance();
    Ui::ShowModal(entry);
    entry = dlgLatLonRad::Instance();
    if (entry->Tag != QStringLiteral("Okay")) return;
    const std::string lat = entry->Latitude(), lon = entry->Longitude(), radius = entry->Radius();
    const std::string invalid = WebImport::CheckRadiusEntry(lat, lon, radius);
    if (!invalid.empty()) {
      Ui::MsgBox(QString::fromStdString(invalid), Ui::Buttons::OK, Ui::Icon::Critical, title);
      return;
    }
    std::string controlType;
    if (!PickControlType(controlType)) return;

    WebCommands::WaitPointer();
    std::string reply, err;
    modIntData::GetInternetData(WebCommands::Fetch(), WebImport::RadiusListRequest(lat, lon, radius, controlType),
                                reply, err);
    if (!err.empty()) return ShowFetchError(err);
    WebCommands::WaitPointer();
    std::vector<std::string> selected;
    if (!PickStations(WebImport::RadiusStationItems(reply), selected)) return;
    const WebImport::Selection chosen = WebImport::SelectStations(selected);
    const long count = chosen.Count();
    if (!WebCommands::ConfirmStationCount(count, WebImport::FewerStationsMessage(count))) return;

    // The file as it is now, into the trash.
    DesktopTrash trash;
    const WebImport::TrashCopy copy = WebImport::PutCopyInTrash(Files::PathBytes(DatFile), trash);
    switch (copy.outcome) {
      case WebImport::TrashCopy::Outcome::NoFile:
      case WebImport::TrashCopy::Outcome::ReadOnly:
      case WebImport::TrashCopy::Outcome::InTrash:
        break;
      case WebImport::TrashCopy::Outcome::Refused:
        WebCommands::DefaultPointer();
        if (Ui::MsgBox(QString::fromStdString(WebImport::kTrashRefused), Ui::Buttons::YesNo, Ui::Icon::Question, title,
                       2) != Ui::Answer::Yes)
          return;
        WebCommands::WaitPointer();
        break;
      case WebImport::TrashCopy::Outcome::Failed:
        throw std::runtime_error(copy.err);
      case WebImport::TrashCopy::Outcome::NotRestored:
        throw std::runtime_error(WebImport::NotRestoredMessage(copy));
    }
    WebCommands::ReplaceDatasheets(chosen.pids, count, chosen.skipped, WebImport::ReplaceOptions::ByRadius());
  });
}

// File > Update From ORV Website > CORS by State: the datasheets of every
// CORS station of one state replace their old copies.
void frmMain::mnuCORSbyST_Click() {
  WebCommands::RunCommand({false, Ui::kTitle, Ui::Icon::None}, [&] {
    if (WebCommands::StopIfReadOnly(QStringLiteral("File is read-only"))) return;
    std::string state, err;
    if (!WebCommands::PickState(WebCommands::ProgramCountryFile(), state, err)) throw WebCommands::FileNotFound(err);
    if (state.empty()) return;

    WebCommands::WaitPointer();
    std::string reply;
    modIntData::GetInternetData(WebCommands::Fetch(), WebImport::CorsListRequest(state), reply, err);
    if (!err.empty()) {
      WebCommands::DefaultPointer();
      Ui::MsgBox(Cp1252::ToQString(err), Ui::Buttons::OK, Ui::Icon::Critical, QStringLiteral("Get Data From Internet"));
      return;
    }
    std::vector<std::string> pids = WebImport::CorsPids(reply);
    if (pids.empty()) return WebCommands::NoStationsFound();
    if (static_cast<long>(pids.size()) > WebImport::kMaxStations) {
      WebCommands::DefaultPointer();
      Ui::MsgBox(Cp1252::ToQString(WebImport::CorsLimitMessage(static_cast<long>(pids.size()))), Ui::Buttons::OK,
                 Ui::Icon::None, Ui::kTitle);
      pids.resize(static_cast<std::size_t>(WebImport::kMaxStations));
    }
    WebCommands::WaitPointer();
    const long count = static_cast<long>(pids.size());
    WebCommands::ReplaceDatasheets(pids, count, 0, WebImport::ReplaceOptions::CorsByState());
  });
}

// Tools > Get Towns via www: the towns of one state are added to Towns.txt of
// the support folder, which stays sorted and without repeats. The new list is
// made whole in memory and then replaces the old one in one step, so a
// failure leaves Towns.txt as it was.
void frmMain::mnuGetTownORV_Click() {
  const QString title = QStringLiteral("Get Towns via www");
  WebCommands::RunCommand({false, title, Ui::Icon::Critical}, [&] {
    std::string state, err;
    if (!WebCommands::PickState(Config::SupportFile(WebImport::kCountryFileName), state, err))
      throw WebCommands::FileNotFound(err);
    if (state.empty()) return;

    dlgProcessing* status = dlgProcessing::Instance();
    status->Prgb->setVisible(false);
    status->SetLines(QString::fromStdString(WebImport::kRetrieving), QStringLiteral("Please wait..."));
    status->ShowNow();
    WebCommands::WaitPointer();
    std::string reply;
    modIntData::GetInternetData(WebCommands::Fetch(), WebImport::TownsListRequest(state), reply, err);
    if (reply.empty() && err.empty()) err = WebImport::kNoDataReturned;
    if (!err.empty()) {
      WebCommands::DefaultPointer();
      status->hide();
      Ui::MsgBox(Cp1252::ToQString(err), Ui::Buttons::OK, Ui::Icon::Critical, QStringLiteral("Get Towns From ORV"));
      return;
    }
    WebCommands::WaitPointer();
    status->SetLines(QStringLiteral("Saving data to file"), QStringLiteral("Please wait..."));
    status->ShowNow();

    std::vector<std::string> towns;
    if (!WebImport::TownLines(reply, towns, err)) throw std::runtime_error(err);
    const std::string file = Config::SupportFile(WebImport::kTownsFileName);
    std::string old;
    std::error_code ec;
    if (std::filesystem::exists(file, ec) && !Text::ReadFileBytes(file, old))
      throw std::runtime_error("Unable to read " + file + ".");
    long added = 0;
    const std::string text = WebImport::MergeTowns(old, towns, added);
    if (!UserFile::WriteWhole(file, text, err)) throw std::runtime_error(err);

    WebCommands::DefaultPointer();
    status->hide();
    Ui::MsgBox(QString::number(added) + QString::fromStdString(WebImport::kNewTownsAdded), Ui::Buttons::OK,
               Ui::Icon::None, Ui::kTitle);
  });
}
