// Main-window handlers: Updates from the agency's web service and the towns list.
#include <QListWidget>

#include <string>
#include <vector>

#include "app/ui/frm_main.h"
#include "common/config.h"
#include "common/text.h"
#include "common/user_file.h"
#include "datasheet/datasheet_store.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/pump.h"
#include "platform/ui.h"
#include "webimport/country_file.h"
#include "webimport/datasheet_merge.h"
#include "webimport/station_list.h"
#include "webimport/web_fetch.h"
#include "webimport/ui/dlg_type_control.h"
#include "webimport/ui/frm_listings.h"
#include "webimport/ui/frm_options.h"
#include "webimport/ui/web_commands.h"

// File > Update From ORV Website > By County: the datasheets of the chosen
// stations of one county replace their old copies in the open datasheet file
// (which need not exist yet: File > New names a file that the first update
// creates).
void frmMain::mnuUpdateByCounty_Click() {
  Pump::BusyGuard busy;
  if (!busy.acquired()) return;
  WebCommands::CommandScope scope;
  try {
    if (!WebCommands::CheckWebService()) return;
    if (DatFile.isEmpty()) {
      Ui::MsgBox(QString::fromStdString(WebImport::kNoVornexFile), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
      return;
    }
    const std::string dat = Files::PathBytes(DatFile);
    if (UserFile::IsReadOnly(dat)) {
      Ui::MsgBox(QStringLiteral(".dat file is read-only"), Ui::Buttons::OK, Ui::Icon::Critical,
                 QStringLiteral("Update from Internet"));
      return;
    }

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

    dlgTypeControl* type = dlgTypeControl::Instance();
    Ui::ShowModal(type);
    if (type->Tag == QStringLiteral("Canceled")) return;
    const std::string controlType = Cp1252::FromQString(type->Tag);

    // The county's station list.
    const WebImport::Request url{
        WebImport::kMarkListPath, {{"1", "COUNTY"}, {"2", state}, {"3", fips}, {"4", controlType}}};
    std::string reply;
    WebImport::GetURL(WebCommands::Fetch(), url, reply, err);
    if (!err.empty()) {
      WebCommands::DefaultPointer();
      Ui::MsgBox(Cp1252::ToQString(err), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
      return;
    }
    frmListings* list = frmListings::Instance();
    list->lstChoices->clear();
    for (const std::string& item : WebImport::CountyStationItems(reply)) list->AddItem(item);
    WebCommands::DefaultPointer();
    list->SetStationPickerLayout();
    Ui::ShowModal(list);
    WebCommands::WaitPointer();
    list = frmListings::Instance();
    if (list->ListCount() == 0) return;

    // Those chosen stations whose web datasheet lacks no order the local one has.
    std::vector<std::string> pids;
    long skipped = 0;
    for (const std::string& item : list->SelectedItems()) {
      const std::string pid = WebImport::ItemPid(item);
      std::string localH, localV, ignored;
      modVornex::GetOrders(pid, localH, localV, ignored);
      if (WebImport::StationNeedsUpdate(WebImport::ItemHOrder(item), WebImport::ItemVOrder(item), localH[0], localV[0]))
        pids.push_back(pid);
      else
        ++skipped;
    }
    const long count = static_cast<long>(pids.size());
    if (!WebCommands::ConfirmStationCount(count, WebImport::FewerStationsMessage(count))) return;
    WebCommands::ReplaceDatasheets(pids, count, skipped, WebImport::ReplaceOptions::ByCounty());
  } catch (const std::exception& e) {
    WebCommands::ShowFailure(e);
  }
}

void frmMain::mnuUpdtLatLonRad_Click() {}
void frmMain::mnuUpdtbyProj_Click() {}
void frmMain::mnuUpdateByPID_Click() {}
void frmMain::mnuCORSbyST_Click() {}
void frmMain::mnuGetTownORV_Click() {}
