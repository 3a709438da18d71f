#pragma once
// The export options as one plain record: the controls of the options dialog
// (frmOutputOptions) and of the database column chooser (frmCDT), read once
// when the export starts. The dialogs are modal and hidden by then, and the run
// processes no window events, so the record holds exactly what the controls
// hold for the whole run. Member names are the names of the controls.
//
// Standard library only: the window layer fills the record, the engine and its
// outputs read it.
#include <string>

namespace Export {

// Which stations become database records (the column chooser's option group).
enum class RecordVariant {
  HorizontalOnly,  // OptHoriz: stations with horizontal control
  VerticalOnly,    // Optvert: stations with a vertical order
  AllControl,      // optBoth: every station
};

// The database column chooser: the 36 column boxes (ticked = true), the record
// variant and the UTM zone. A box that the vertical-only variant hides keeps its
// value here.
struct ColumnChoice {
  RecordVariant Variant = RecordVariant::HorizontalOnly;
  // Left column.
  bool chkFbnCbn = false, chkDesig = true, chkPid = false, chkState = false, chkCounty = false;
  bool chkQuad = false, chkLatLon = false, chkLatLonDeg = false, chkElevM = false, chkElevF = false;
  bool chkX = false, chkLaplace = false;
  // Middle column.
  bool chkEllipht = false, chkGeoidHt = false, chkDynaHt = false, chkGrav = false, chkHorizO = false;
  bool chkVertO = false, chkEllipO = false, chkMarkCode = false, chkSetCode = false, chkStamping = false;
  bool chkStabCode = false, chkSattelite = false, chkRecYear = false, chkCond = false, chkDescText = false;
  bool chkNRA = false;
  // Right column.
  bool chkSPC = false, chkSPCScale = false, chkSPCConv = false, chkSPCCGF = false;
  bool chkUTM = false, chkUTMScale = false, chkUTMConv = false, chkutmCGF = false;
  // The UTM zone as typed or picked ("01" to "24"); its whole number is the
  // zone of the UTM values, 0 (or a text that is no number) meaning none.
  std::string cboUTMZone;

  // Every one of the 36 boxes ticked and the all-control variant, as the
  // chooser's Check All leaves them.
  void CheckAll() {
    for (bool* b : {&chkFbnCbn, &chkDesig, &chkPid, &chkState, &chkCounty, &chkQuad, &chkLatLon, &chkLatLonDeg,
                    &chkElevM, &chkElevF, &chkX, &chkLaplace, &chkEllipht, &chkGeoidHt, &chkDynaHt, &chkGrav,
                    &chkHorizO, &chkVertO, &chkEllipO, &chkMarkCode, &chkSetCode, &chkStamping, &chkStabCode,
                    &chkSattelite, &chkRecYear, &chkCond, &chkDescText, &chkNRA, &chkSPC, &chkSPCScale,
                    &chkSPCConv, &chkSPCCGF, &chkUTM, &chkUTMScale, &chkUTMConv, &chkutmCGF})
      *b = true;
    Variant = RecordVariant::AllControl;
  }
};

struct Options {
  // Stations: every datasheet of the file, or the marks picked.
  bool optSelectedSta = false;
  // Create Files.
  bool chkHoriz = false;         // horizontal control listing .hcl
  bool chkVert = false;          // vertical control listing .vcl
  bool chkDB = false;            // database
  bool chkStreetAtlas = false;   // Street Atlas point file _sa6.txt
  bool chkMicrostation = false;  // MicroStation key-in script .msf
  // Plot Options of the script and the Street Atlas file.
  bool chkNRMarks = false;    // also marks not recovered
  bool chkLandmarks = false;  // also landmarks
  // Elevations Units: true = US survey feet (optElFeet), false = metres (optElM).
  bool optElFeet = false;
  // Projection Units: optFeet, optUTM, or neither (optMeters).
  bool optFeet = false;
  bool optUTM = false;
  // State plane zone: the combo text, whose first five characters are the zone key.
  std::string cboProjZone = "MD    1900";
  // Plotting scale of the script.
  std::string cboScale = "5280";

  ColumnChoice Columns;
};

}  // namespace Export
