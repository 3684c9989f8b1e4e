#include "dynamic_library.h"

#include <dlfcn.h>

#include <filesystem>

namespace korba {

namespace {

std::string LastLoaderError() {
  const char* text = dlerror();
  return text ? std::string(text) : std::string();
}

// True when the failed load was for want of the file itself. A path is
// checked on disk; a bare name is searched by the loader, whose reason then
// tells.
bool IsMissingFile(const std::string& name, const std::string& reason) {
  if (name.find('/') != std::string::npos) {
    std::error_code ec;
    return !std::filesystem::exists(name, ec);
  }
  return name.empty() || reason.find("No such file or directory") != std::string::npos;
}

}  // namespace

TDynamicLibrary::~TDynamicLibrary() { Unload(); }

void TDynamicLibrary::SetLibraryName(const std::string& name) {
  Unload();
  libraryName_ = name;
}

void TDynamicLibrary::Load() {
  if (IsLoaded()) return;
  // An empty name would hand back the program itself; it names no library.
  if (libraryName_.empty()) throw EFileNotFoundError("no library name given");
  dlerror();  // clear a stale reason
  // Local binding keeps the library's symbols to itself, so a later load
  // after Unload maps a fresh copy with zeroed static data.
  void* handle = dlopen(libraryName_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const std::string reason = LastLoaderError();
    if (IsMissingFile(libraryName_, reason)) throw EFileNotFoundError(reason);
    throw EInitError(reason);
  }
  handle_ = handle;
}

void* TDynamicLibrary::GetProc(const std::string& name) const {
  if (!IsLoaded()) throw EDLLNotOpenError();
  dlerror();
  void* address = dlsym(handle_, name.c_str());
  const std::string reason = LastLoaderError();
  if (!reason.empty() || !address) throw EProcNotFoundError(name, reason);
  return address;
}

void TDynamicLibrary::Unload() {
  if (!IsLoaded()) return;
  dlclose(handle_);
  handle_ = nullptr;
}

}  // namespace korba
