// One shared library loaded at run time by file name: the analysis run loads
// the engine with it for the duration of one run. Each load starts the
// library fresh (its static data zeroed), as long as nothing else in the
// process holds it open.
#pragma once

#include <string>

#include "utilities.h"

namespace korba {

// Root of the loader's errors: catching it catches all below. Besides the
// fixed message, each keeps the system loader's reason (dlerror), if any.
class EDLLError : public Exception {
 public:
  explicit EDLLError(const std::string& message, std::string systemReason = {})
      : Exception(message), systemReason_(std::move(systemReason)) {}
  const std::string& SystemReason() const { return systemReason_; }

 private:
  std::string systemReason_;
};

// The library exists but the system loader could not load or initialise it.
class EInitError : public EDLLError {
 public:
  explicit EInitError(std::string systemReason = {})
      : EDLLError("Library failed to properly initialize", std::move(systemReason)) {}
};

// The library file does not exist.
class EFileNotFoundError : public EDLLError {
 public:
  explicit EFileNotFoundError(std::string systemReason = {})
      : EDLLError("Library could not be located", std::move(systemReason)) {}
};

// An entry point was asked for while no library is loaded.
class EDLLNotOpenError : public EDLLError {
 public:
  EDLLNotOpenError() : EDLLError("Library is not open") {}
};

// The loaded library has no export of the name asked for.
class EProcNotFoundError : public EDLLError {
 public:
  EProcNotFoundError(const std::string& procName, std::string systemReason = {})
      : EDLLError("Entry point " + procName + " could not be located", std::move(systemReason)) {}
};

class TDynamicLibrary {
 public:
  TDynamicLibrary() = default;
  TDynamicLibrary(const TDynamicLibrary&) = delete;
  TDynamicLibrary& operator=(const TDynamicLibrary&) = delete;
  ~TDynamicLibrary();  // unloads a loaded library

  const std::string& LibraryName() const { return libraryName_; }
  // Unloads a loaded library first, then stores the name.
  void SetLibraryName(const std::string& name);

  // Loads the library unless one is loaded. A missing file raises
  // EFileNotFoundError, any other failure of the loader EInitError.
  void Load();
  bool IsLoaded() const { return handle_ != nullptr; }
  void* Handle() const { return handle_; }

  // Address of the export: EDLLNotOpenError when nothing is loaded,
  // EProcNotFoundError when the library has no such export.
  void* GetProc(const std::string& name) const;

  // Releases the library when one is loaded.
  void Unload();

 private:
  std::string libraryName_;
  void* handle_ = nullptr;
};

}  // namespace korba
