#pragma once
// The steps the three HH converters (delimited text, GPX, Garmin) share:
//
//   1. the input chosen in an open dialog that starts in LastDesDirectory
//      (cancel ends the command silently); a missing input: "File not found!"
//   2. the HH file beside it (hh_record.h); when it exists, "File exists."
//      CR LF "Overwrite?" (No ends silently); a read-only one is refused
//   3. "Enter Agency Symbol:" with RecAgcy (or the converter's default)
//      proposed; the answer upper-cased and saved to RecAgcy (a cancelled
//      prompt gives the empty symbol)
//   4. the conversion; a conversion that stops shows its message and writes
//      nothing; otherwise the HH file replaces the old one in one rename and
//      "Conversion complete!" is shown
#include <QString>
#include <string>

#include "handheld/hh_record.h"

namespace HHCommand {

// The texts of one converter.
struct Texts {
  QString OpenTitle;       // open dialog title
  QString Filter;          // open dialog filter (Qt form)
  QString OverwriteTitle;  // title of "File exists." and of the stop messages
  QString PromptTitle;     // title of "Enter Agency Symbol:"
  QString CompleteTitle;   // title of "Conversion complete!"
  QString DefaultAgency;   // RecAgcy when the setting is absent
};

// Step 1: the chosen input's path, or empty (cancelled, or missing: told).
QString ChooseInput(const Texts& t);

// Step 2: the HH file of input, or empty when the command ends here.
std::string ChooseOutput(const std::string& input, const Texts& t);

// Step 3: the agency symbol (Windows-1252, upper case).
std::string AskAgency(const Texts& t);

// Step 4: the conversion's message, or its HH lines written to output and the
// completion message.
void Finish(const modVornex::HHConversion& result, const std::string& output, const Texts& t);

// The input's bytes; false (told) when it cannot be read.
bool ReadInput(const QString& input, std::string& bytes);

}  // namespace HHCommand
