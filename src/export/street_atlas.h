#pragma once
// The Street Atlas point file (<base>_sa6.txt): up to two lines per mark, the
// vertical one first, each "<hemisphere><latitude>,<hemisphere><longitude>,
// <designation>,<symbol>,1,<colour>" ended by CR LF. No header, no sort (the
// stations' order), no quoting: a comma in a designation is written as it is.
//
// Symbol 46 marks vertical control, 47 horizontal orders A and B, 51 orders
// 0 to 3. The colour follows the order (tables in street_atlas.cpp); a mark not
// recovered (last condition "N") is written only with chkNRMarks, then always
// in colour 0. The order fields decide alone: neither HasHoriz, HasVert nor the
// landmark box play a part.
//
// Standard library only.
#include <memory>
#include <string>

#include "export/export_output.h"

namespace Export {

// The station's lines (each ended by CR LF; empty when it gets none).
std::string StreetAtlasLines(const StationInput& s, bool nrMarks);

std::unique_ptr<Output> MakeStreetAtlasOutput(const RunSetup& setup);

}  // namespace Export
