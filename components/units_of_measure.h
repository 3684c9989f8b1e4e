// A catalogue of units of measure grouped by physical category; each unit
// has a symbol, a descriptive name and how many base units of its category
// one of it is. Built once, read-only afterwards. The program's own US/SI
// unit templates do not use it.
#pragma once

#include <string>

#include "utilities.h"

namespace korba {

// A duplicate unit symbol or category name.
class eNameError : public Exception {
 public:
  using Exception::Exception;
};

class TUnit {
 public:
  TUnit(std::string symbol, std::string name, long double factor)
      : Symbol(std::move(symbol)), Name(std::move(name)), Factor(factor) {}
  std::string Symbol;  // unique within its category, case-sensitive
  std::string Name;
  long double Factor;  // base units per one of this unit
};

class TCategory {
 public:
  explicit TCategory(std::string name) : Name(std::move(name)) {}

  std::string Name;
  int BaseIndex = -1;  // -1: no base unit
  int SelectedIndex1 = -1;
  int SelectedIndex2 = -1;

  // Appends a unit; the first unit of a category becomes its base.
  // eNameError when the symbol is already taken (the category is unchanged).
  void AddUnit(const std::string& symbol, const std::string& name, long double factor);

  // Makes unit i the base: every other factor is divided by unit i's factor,
  // which becomes 1. With -1 only the base is cleared.
  void SetBaseUnit(int i);

  // Removes unit i, keeping the base and the selected indices pointing at
  // the same units (the base is cleared when it is the one removed).
  void DeleteUnit(int i);

  TUnit& GetUnit(int i) const { return *Units.GetItem(i); }
  int UnitCount() const { return Units.Count(); }
  // Index of the unit with that symbol, -1 when there is none.
  int IndexOfSymbol(const std::string& symbol) const;

  TObjectList<TUnit> Units;
};

class TCategories {
 public:
  // eNameError when a category of that name exists; else appends it.
  TCategory& AddCategory(const std::string& name);
  // EListError "i Out of Range 0-Count" outside 0..Count-1.
  TCategory& GetCategory(int i) const;
  int Count() const { return list_.Count(); }

 private:
  TObjectList<TCategory> list_;
};

// Fills a catalogue with the six standard categories and their 57 units.
void BuildStandardCategories(TCategories& categories);

// The program's one catalogue, built on first use.
TCategories& Categories();

}  // namespace korba
