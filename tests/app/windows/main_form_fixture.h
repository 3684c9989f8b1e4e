// The main window of the program in a test: settings in a temporary folder,
// the engine library of the build, every message captured and answered by
// the test, project files copied into a temporary folder, and the current
// folder restored afterwards (opening a project makes its folder current).
#pragma once

#include <QApplication>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app_test_support.h"
#include "main_form.h"
#include "message_notifier.h"

namespace korba::apptest {

class MainFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(Settings.path().string()));
    Previous = std::filesystem::current_path();
    Form = std::make_unique<TMainForm>();
    Form->SetEngineLibraryPath(KORBA_ENGINE_LIBRARY);
  }

  void TearDown() override {
    Form.reset();
    std::filesystem::current_path(Previous);
  }

  // Copies the example project (and its CPT table) as name.kb7d into the folder.
  std::string CopyExample(const std::string& name) {
    const std::filesystem::path examples = std::filesystem::path(KORBA_SOURCE_DIR) / "examples";
    Folder.write(name + ".kb7d", read_text(examples / "pipe_pile_layered.kb7d"));
    Folder.write(name + ".cpt", read_text(examples / "pipe_pile_layered.cpt"));
    return Folder.file(name + ".kb7d").string();
  }
  // The example followed by 9 MiB of words: more than the analysis accepts,
  // so the program refuses it before reading it.
  std::string HugeProject() {
    const std::string huge = CopyExample("huge");
    std::ofstream out(huge, std::ios::binary | std::ios::app);
    for (int k = 0; k < 9; ++k) out << std::string(1 << 20, 'w') << "\r\n";
    return huge;
  }

  std::string Caption() const { return Form->windowTitle().toStdString(); }

  // Shows the main window and makes it the active one, as a user finds it;
  // input windows load and store only as they are activated and left.
  void ShowActive() {
    Form->show();
    Form->activateWindow();
    QApplication::setActiveWindow(Form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  }

  TempFolder Settings;
  TempFolder Folder;
  TNotifierCapture Messages;
  std::filesystem::path Previous;
  std::unique_ptr<TMainForm> Form;
};

}  // namespace korba::apptest
