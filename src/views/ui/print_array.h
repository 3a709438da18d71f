#pragma once
// Paged printing of text lines on the program's printer (Printer::Current()),
// laid out by PageLayout (views/print_layout.h). It shows no printer dialog of
// its own.
#include <string>
#include <vector>

#include "views/print_layout.h"

// Prints the lines on the program's printer and shows "Printing complete". A
// failure is shown in a message box (the program's title) and the job is
// aborted. Returns true when the job was printed.
bool PrintArray(const std::vector<std::string>& arrName, const std::string& Title,
                const std::string& ColHeader, int LtMrgn, int LnWdth);
