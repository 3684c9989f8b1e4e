// Loading a library by name, calling into it, unloading it and loading it
// again fresh; the loader's errors for a missing file, a broken file and a
// missing entry point.
#include "dynamic_library.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace korba {
namespace {

using CountFunction = int (*)();

// Looks the entry point up on each call, so no address is kept across an Unload. The cast must
// match the library's real signature, since nothing checks it at run time.
int Next(const TDynamicLibrary& library) {
  return reinterpret_cast<CountFunction>(library.GetProc("NextCount"))();
}

TEST(TDynamicLibrary, EachLoadStartsTheLibraryFresh) {
  TDynamicLibrary library;
  library.SetLibraryName(KORBA_COUNTER_LIBRARY);
  EXPECT_FALSE(library.IsLoaded());
  library.Load();
  ASSERT_TRUE(library.IsLoaded());
  void* handle = library.Handle();
  library.Load();  // loads once
  EXPECT_EQ(library.Handle(), handle);
  // The count lives inside the library, so it goes on to 3 while loaded. Starting at 1 again after
  // a reload shows that the library was really dropped.
  EXPECT_EQ(Next(library), 1);
  EXPECT_EQ(Next(library), 2);
  EXPECT_EQ(Next(library), 3);
  library.Unload();
  EXPECT_FALSE(library.IsLoaded());
  library.Load();
  EXPECT_EQ(Next(library), 1);

  // Even setting the same name again unloads.
  library.SetLibraryName(KORBA_COUNTER_LIBRARY);  // renaming unloads
  EXPECT_FALSE(library.IsLoaded());
  library.Load();
  EXPECT_EQ(Next(library), 1);
}

TEST(TDynamicLibrary, EntryPointNeedsALoadedLibrary) {
  TDynamicLibrary library;
  try {
    library.GetProc("NextCount");
    FAIL();
  } catch (const EDLLNotOpenError& e) {
    EXPECT_STREQ(e.what(), "Library is not open");
  }
}

TEST(TDynamicLibrary, MissingEntryPointIsRefused) {
  TDynamicLibrary library;
  library.SetLibraryName(KORBA_COUNTER_LIBRARY);
  library.Load();
  try {
    library.GetProc("NoSuchEntry");
    FAIL();
  } catch (const EProcNotFoundError& e) {
    EXPECT_STREQ(e.what(), "Entry point NoSuchEntry could not be located");
    // The message itself has fixed wording; the system's own text is kept apart in SystemReason.
    EXPECT_NE(e.SystemReason().find("NoSuchEntry"), std::string::npos);
  }
  // A failed lookup leaves the library loaded and usable.
  EXPECT_TRUE(library.IsLoaded());
}

TEST(TDynamicLibrary, MissingOrBrokenFileIsRefusedWithTheSystemsReason) {
  // The process id keeps parallel test runs out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("korba_loader_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto broken = dir / "broken.so";
  // The temporary stream closes at the end of the statement, so the text is on disk before Load
  // reads it.
  std::ofstream(broken) << "not a library\n";

  struct Case {
    std::string name;
    bool missing;
  };
  // A full path, a bare name and an empty name all count as not located; only the file that exists
  // but is no library fails to initialize.
  for (const Case& c : {Case{(dir / "absent.so").string(), true}, Case{"libkorba_absent_library.so", true},
                        Case{"", true}, Case{broken.string(), false}}) {
    TDynamicLibrary library;
    library.SetLibraryName(c.name);
    try {
      library.Load();
      ADD_FAILURE() << c.name << " loaded";
    } catch (const EFileNotFoundError& e) {
      EXPECT_TRUE(c.missing) << c.name;
      EXPECT_STREQ(e.what(), "Library could not be located");
      EXPECT_FALSE(e.SystemReason().empty());
    } catch (const EInitError& e) {
      EXPECT_FALSE(c.missing) << c.name;
      EXPECT_STREQ(e.what(), "Library failed to properly initialize");
      EXPECT_FALSE(e.SystemReason().empty());
    }
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_THROW(library.GetProc("NextCount"), EDLLNotOpenError);
  }
  std::filesystem::remove_all(dir);
}

TEST(TDynamicLibrary, TheFamilyIsCaughtAsOne) {
  TDynamicLibrary library;
  library.SetLibraryName("/nonexistent/korba.so");
  // Two different errors share this base: the file is not found, and then nothing is open to look
  // into.
  EXPECT_THROW(library.Load(), EDLLError);
  EXPECT_THROW(library.GetProc("x"), EDLLError);
}

}  // namespace
}  // namespace korba
