#pragma once
// The configuration file Kormanet.ini and the support-file check, run once at
// start by the main window's load. Standard library only: the caller passes
// the program folder (App::Path at the edge).
#include <string>

#include "common/config.h"

// Reads Kormanet.ini of the program folder (programFolder, without a trailing
// separator) into the Config:: values and looks for the eight support files in
// Config::SupportPath. Appends one line (name and
// CR LF) to ErrMsg per missing file; only "Kormanet.ini" when the configuration
// file itself is missing. Appends nothing when all are present.
//
// Lines are split at CR LF; a key is the text up to and including the first "=",
// compared upper-cased; values are upper-cased except those of the path keys
// (SUPPORT FILE PATH=, HELP FILE=) and of the addresses WEB SERVICE= and KML
// ICON HOST=, which keep their case.
// A relative path value is taken from the program folder; an empty support
// path leaves the program folder. A key given twice keeps its last value.
void CheckLoadFiles(const std::string& programFolder, std::string& ErrMsg);

// After CheckLoadFiles: one line per unusable ellipsoid key of Kormanet.ini
// (ELLIPSOID A= missing or not above 0, ELLIPSOID E2= missing or outside [0, 1)).
void CheckEllipsoid(std::string& ErrMsg);

// The eight support files in the order they are checked (common/config.h).
using Config::kSupportFiles;
