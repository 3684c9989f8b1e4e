// What an input window asks of the window that holds it (the main window in
// the program, a small stand-in in tests): the one project and its tables,
// the modified state, and the few main-window matters an input window
// touches. The project and the tables are fetched anew on every use: New and
// Open replace the project.
#pragma once

#include <string>

#include "main_tables.h"
#include "program_data.h"

namespace korba {

class TInputHost {
 public:
  virtual ~TInputHost() = default;

  virtual TProgramData& Project() const = 0;
  virtual TMainTables& Tables() const = 0;

  // The project was changed since it was last saved or read.
  virtual bool IsModified() const = 0;
  // True marks the project changed; False also clears the changed state of
  // every table.
  virtual void SetModified(bool modified) = 0;

  // The section shape may have changed: the menus offer the section window
  // of the project's shape and close the other one.
  virtual void UpdatePileShapeMenus() = 0;

  // The external text editor (a program setting, not part of the project).
  virtual const std::string& WordProcessorPath() const = 0;
  virtual void SetWordProcessorPath(std::string path) = 0;
};

}  // namespace korba
