// Output names and the table of outputs (see export_output.h).
#include "export/export_output.h"

#include "common/get_dir.h"
#include "export/control_listings.h"
#include "export/microstation_script.h"
#include "export/point_data.h"
#include "export/street_atlas.h"

namespace Export {

// Maps an OutputKind to its option flag, target path, message name and Output object, and derives
// the target paths from the chosen file name. The engine derives the names first, then asks Ticked
// before it looks up a target or makes an output. A new kind needs a case in each switch, or it
// falls through to the return below it.
ExportNames DeriveNames(std::string_view outFileName) {
  ExportNames n;
  n.Base = GetDir::StripExtension(outFileName);
  n.Hcl = n.Base + ".hcl";
  n.Vcl = n.Base + ".vcl";
  n.Msf = n.Base + ".msf";
  n.Err = n.Base + ".err";
  n.SA6 = n.Base + "_sa6.txt";
  n.Database = n.Base + ".sqlite";
  return n;
}

bool Ticked(OutputKind kind, const Options& opt) {
  switch (kind) {
    case OutputKind::HorizontalListing: return opt.chkHoriz;
    case OutputKind::VerticalListing: return opt.chkVert;
    case OutputKind::Database: return opt.chkDB;
    case OutputKind::StreetAtlas: return opt.chkStreetAtlas;
    case OutputKind::Script: return opt.chkMicrostation;
  }
  return false;
}

// The reference points into names, which must outlive its use.
const std::string& TargetOf(OutputKind kind, const ExportNames& names) {
  switch (kind) {
    case OutputKind::HorizontalListing: return names.Hcl;
    case OutputKind::VerticalListing: return names.Vcl;
    case OutputKind::Database: return names.Database;
    case OutputKind::StreetAtlas: return names.SA6;
    case OutputKind::Script: return names.Msf;
  }
  return names.Base;
}

const char* OutputName(OutputKind kind) {
  switch (kind) {
    case OutputKind::HorizontalListing: return "horizontal control listing";
    case OutputKind::VerticalListing: return "vertical control listing";
    case OutputKind::Database: return "database";
    case OutputKind::StreetAtlas: return "Street Atlas file";
    case OutputKind::Script: return "MicroStation script";
  }
  return "";
}

std::unique_ptr<Output> MakeOutput(OutputKind kind, const RunSetup& setup) {
  switch (kind) {
    case OutputKind::HorizontalListing:
    case OutputKind::VerticalListing:
      return MakeListingOutput(kind, setup);
    case OutputKind::Database:
      // The engine passes the address of its maker, so the pointer is set even when no maker was
      // given; the second test catches that. OpenOutputs turns the nullptr into its error before
      // any output is opened.
      return setup.Database && *setup.Database ? MakeDatabaseOutput(setup) : nullptr;
    case OutputKind::StreetAtlas:
      return MakeStreetAtlasOutput(setup);
    case OutputKind::Script:
      return MakeScriptOutput(setup);
  }
  return nullptr;
}

bool CheckOutputOptions(const Options& opt, std::string& err) {
  err.clear();
  if (opt.chkDB && !CheckDatabaseChoice(opt.Columns, err)) return false;
  std::int32_t size = 0;
  // An unticked script passes whatever its scale text holds. The size is dropped; only success and
  // err matter here.
  return !opt.chkMicrostation || MsfTextSize(opt.cboScale, size, err);
}

}  // namespace Export
