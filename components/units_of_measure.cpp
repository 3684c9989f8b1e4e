/*
 * Keeps categories of units, each unit worth a number of base units, and fills the standard
 * catalogue. Categories() has BuildStandardCategories fill it on first use: units are added with
 * factors in a handy unit, then the category is rebased. SetBaseUnit rescales the factors of a
 * whole category, while DeleteUnit shifts positions and leaves factors alone. Base and selections
 * are positions in the unit list, so the order of the AddUnit calls decides which index the
 * builder must pass.
 */
#include "units_of_measure.h"

#include <numbers>

namespace korba {

// The factor is stored as given, not rescaled to the current base. The first unit becomes the base
// at once and its factor turns into 1, so later factors must be stated relative to that unit.
void TCategory::AddUnit(const std::string& symbol, const std::string& name, long double factor) {
  FailIf<eNameError>(IndexOfSymbol(symbol) >= 0, symbol + " already exists. A unit's symbol must be unique.");
  Units.Add(new TUnit(symbol, name, factor));
  if (Units.Count() == 1) SetBaseUnit(0);
}

void TCategory::SetBaseUnit(int i) {
  if (i != -1) {
    // Copied before the loop so that the divisor stays fixed while factors change. The range check
    // and the zero check both precede the first write, so a refused call leaves the category as it
    // was.
    const long double base = GetUnit(i).Factor;  // range-checked
    Check(base != 0, "A unit with the factor 0 cannot be the base unit.");
    for (int k = 0; k < UnitCount(); ++k)
      if (k != i) GetUnit(k).Factor /= base;
    GetUnit(i).Factor = 1;
  }
  BaseIndex = i;
}

void TCategory::DeleteUnit(int i) {
  GetUnit(i);  // range check before anything changes
  const int count = UnitCount();
  // Must precede the shift below: a base at i + 1 moves to i there and would then be mistaken for
  // the deleted unit.
  if (BaseIndex == i) BaseIndex = -1;
  for (int* index : {&BaseIndex, &SelectedIndex1, &SelectedIndex2})
    if (*index > i) --*index;
  // A selection on the deleted unit keeps its number and so lands on the unit that slides into its
  // place. If the last unit goes, it steps back: with units 0 to 4, deleting 4 turns a selection
  // of 4 into 3.
  for (int* selected : {&SelectedIndex1, &SelectedIndex2})
    if (*selected == i && i == count - 1 && count > 1) --*selected;
  Units.Delete(i);
}

// Case matters: the bits category holds both "b" for bits and "B" for bytes.
int TCategory::IndexOfSymbol(const std::string& symbol) const {
  for (int k = 0; k < UnitCount(); ++k)
    if (GetUnit(k).Symbol == symbol) return k;
  return -1;
}

TCategory& TCategories::AddCategory(const std::string& name) {
  for (int k = 0; k < Count(); ++k)
    FailIf<eNameError>(GetCategory(k).Name == name, name + " already exists.");
  list_.Add(new TCategory(name));
  // The list holds pointers, so this reference stays good while further categories are added.
  return *list_.GetItem(Count() - 1);
}

TCategory& TCategories::GetCategory(int i) const {
  // Checked ahead of GetItem so that this text is raised instead of the list's own.
  CheckFmt<EListError>(InRangeInt(i, 0, Count() - 1), "%d Out of Range 0-%d", i, Count());
  return *list_.GetItem(i);
}

namespace {

void FinishCategory(TCategory& c, int base) {
  c.SetBaseUnit(base);
  c.SelectedIndex1 = c.BaseIndex;
  c.SelectedIndex2 = c.BaseIndex;
}

}  // namespace

// Each category is entered in a unit convenient for its numbers and the base
// is moved afterwards, which divides every factor by the new base's factor.
void BuildStandardCategories(TCategories& categories) {
  TCategory& length = categories.AddCategory("Length");  // in millimetres
  length.AddUnit("mm", "millimeters", 1);
  length.AddUnit("cm", "centimeters", 10);
  length.AddUnit("m", "meters", 1000);
  length.AddUnit("km", "kilometers", 1000000);
  length.AddUnit("in", "inches", 25.4L);
  length.AddUnit("ft", "feet", 304.8L);
  length.AddUnit("yd", "yards", 914.4L);
  length.AddUnit("f", "fathoms", 1828.8L);
  length.AddUnit("mi", "miles, statute", 1609344);
  length.AddUnit("nmi", "nautical miles, U.S.", 1852000);
  length.AddUnit("league", "leagues, statute", 4828032);
  length.AddUnit("au", "astronomical units", 149597890000000.0L);
  // Index 2 is "m" in the order above. Dividing by its 1000 gives mm 0.001, km 1000 and ft 0.3048.
  FinishCategory(length, 2);

  TCategory& time = categories.AddCategory("Time");  // in seconds
  // Takes the role of first unit, whose factor is forced to 1. Were "ns" first, its 1e-9 would
  // become 1 while the later factors still counted seconds.
  time.AddUnit("PH s", "place holder", 1);
  time.AddUnit("ns", "nanoseconds", 1e-9L);
  time.AddUnit("ms", "milliseconds", 0.001L);
  time.AddUnit("s", "seconds", 1);
  time.AddUnit("mn", "minutes", 60);
  time.AddUnit("hr", "hours", 3600);
  time.AddUnit("day", "days", 86400);
  time.AddUnit("wk", "weeks", 604800);
  time.AddUnit("mth", "months", 2629800);
  time.AddUnit("yr", "years", 31557600);
  time.AddUnit("dec", "decades", 315576000);
  time.AddUnit("cen", "centuries", 3155760000.0L);
  time.AddUnit("mnm", "millenia", 31557600000.0L);
  time.AddUnit("eon", "eons", 3.15576e16L);
  // The base must move to "s" before the place holder goes, or the deletion would clear it.
  // Deleting unit 0 then shifts the base from 3 to 2, which is why FinishCategory reads BaseIndex
  // back.
  time.SetBaseUnit(3);
  time.DeleteUnit(0);
  FinishCategory(time, time.BaseIndex);

  TCategory& force = categories.AddCategory("Force");  // in newtons
  force.AddUnit("N", "newtons", 1);
  force.AddUnit("kN", "kilonewtons", 1000);
  // Units of mass stand for their weight under 9.80665 m/s², so a kilogram counts 9.80665 N.
  force.AddUnit("amu", "atomic mass units", 1.6284334591e-26L);
  force.AddUnit("mg", "milligrams", 9.80665e-6L);
  force.AddUnit("g", "grams force", 0.00980665L);
  force.AddUnit("kg", "kilograms force", 9.80665L);
  force.AddUnit("tn", "metric tons", 9806.65L);
  force.AddUnit("oz", "ounces force", 0.27801670371042366L);
  force.AddUnit("lb", "pounds force", 4.4482672593667786L);
  force.AddUnit("kip", "kilopounds", 4448.2672593667785L);
  force.AddUnit("ton", "U.S. Tons force, short", 8896.5345187335571L);
  FinishCategory(force, 0);

  // Temperatures carry a factor only, no offset.
  TCategory& temperature = categories.AddCategory("Temperature");
  temperature.AddUnit("C", "Celsius", 1);
  temperature.AddUnit("F", "Fahrenheit", 1);
  temperature.AddUnit("K", "Kelvin", 1);
  temperature.AddUnit("R", "Rankine", 1);
  FinishCategory(temperature, 0);

  TCategory& angle = categories.AddCategory("Angle");  // in revolutions
  angle.AddUnit("PH rev", "place holder", 1);
  angle.AddUnit("rad", "radians", 1 / (2 * std::numbers::pi_v<long double>));
  angle.AddUnit("sec", "seconds", 1.0L / 1296000);
  angle.AddUnit("min", "minutes", 1.0L / 21600);
  angle.AddUnit("gr", "grades", 1.0L / 400);
  angle.AddUnit("deg", "degrees", 1.0L / 360);
  angle.AddUnit("quad", "quadrants", 0.25L);
  angle.AddUnit("rev", "revolutions", 1);
  // Same steps as for time, with "deg" as base. Dividing by 1/360 makes rev 360, quad 90 and min
  // 1/60.
  angle.SetBaseUnit(5);
  angle.DeleteUnit(0);
  FinishCategory(angle, angle.BaseIndex);

  TCategory& bits = categories.AddCategory("Computer Bits");  // in bits
  bits.AddUnit("b", "bits", 1);
  bits.AddUnit("Kb", "kilobits", 1024.0L);
  bits.AddUnit("Mb", "megabits", 1048576.0L);
  bits.AddUnit("Gb", "gigabits", 1073741824.0L);
  bits.AddUnit("Tb", "terabits", 1099511627776.0L);
  bits.AddUnit("B", "bytes", 8);
  bits.AddUnit("KB", "kilobytes", 8 * 1024.0L);
  bits.AddUnit("MB", "megabytes", 8 * 1048576.0L);
  bits.AddUnit("GB", "gigabytes", 8 * 1073741824.0L);
  bits.AddUnit("TB", "terabytes", 8 * 1099511627776.0L);
  // Index 5 is "B": a bit becomes 0.125 and a kilobyte 1024.
  FinishCategory(bits, 5);
}

TCategories& Categories() {
  static TCategories catalogue;
  // A static initializer runs once, and concurrent first callers wait for it, so the catalogue is
  // filled before it is returned.
  static const bool built = (BuildStandardCategories(catalogue), true);
  (void)built;
  return catalogue;
}

}  // namespace korba
