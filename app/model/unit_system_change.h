// A change of unit system as the project sees it: the values of the project
// that it converts (the tables and the CPT store convert their own), and
// what stands in its way. A change must never leave a number the project
// file cannot hold: a value that the conversion would carry beyond the
// numbers the analysis reads (IsFileNumber) keeps the project in the units
// it has, and the user is told what the value is and where it is entered.
#pragma once

#include <string>
#include <vector>

#include "program_data.h"

namespace korba {

// A value of the project that a change of unit system converts.
struct TConvertedValue {
  long double TProgramData::*Field;
  long double Factor;        // into the new unit system
  const char* Caption;       // as its entry names it; null for a value no window shows or the file holds
  const char* UnitsString;   // the entry's units template (L1, L2, L², F/L²)
  const char* Window;        // the input window of the entry
};

// The converted values of the project for a change into the unit system
// (1 US customary, 2 SI), with the factors of UnitFactorsTo.
std::vector<TConvertedValue> ConvertedProjectValues(const TProgramData& project, int units);

// Why the project cannot change into the unit system: the first value of
// the project, its tables or its CPT profile that the change would carry
// beyond the numbers a project file holds, named with its value before and
// after and the window to check; empty when the change can be made.
std::string UnitChangeProblem(const TProgramData& project, int units);

}  // namespace korba
