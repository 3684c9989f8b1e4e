/*
 * Moves the settings between a TProgramSettings and the user's native store; reading and writing
 * use the same scope, group and keys, so what one writes the other finds.
 */
#include "program_settings.h"

#include <QSettings>
#include <QString>

namespace korba {

namespace {

constexpr const char* kWordProcessorKey = "Word Processor";

// Keys count from 1 and entries from 0: k = 0 gives "File1", k = 9 gives "File10".
QString FileKey(int k) { return QStringLiteral("File%1").arg(k + 1); }

}  // namespace

void ReadProgramSettings(TProgramSettings& settings) {
  QSettings store(QSettings::NativeFormat, QSettings::UserScope, kSettingsOrganisation, kSettingsApplication);
  if (store.status() != QSettings::NoError) {
    settings.WordProcessorPath.clear();
    settings.RecentFiles.Clear();
    return;
  }
  store.beginGroup(kSettingsGroup);
  const QString editor = store.value(kWordProcessorKey).toString();
  // An empty editor value counts as missing and leaves the caller's path alone.
  if (!editor.isEmpty()) settings.WordProcessorPath = editor.toStdString();
  for (int k = 0; k < kRecentFileCount; ++k)
    settings.RecentFiles.SetEntry(k, store.value(FileKey(k)).toString().toStdString());
  store.endGroup();
}

void WriteProgramSettings(const TProgramSettings& settings) {
  QSettings store(QSettings::NativeFormat, QSettings::UserScope, kSettingsOrganisation, kSettingsApplication);
  store.beginGroup(kSettingsGroup);
  store.setValue(kWordProcessorKey, QString::fromStdString(settings.WordProcessorPath));
  for (int k = 0; k < kRecentFileCount; ++k)
    store.setValue(FileKey(k), QString::fromStdString(settings.RecentFiles.Entry(k)));
  store.endGroup();
  // Writes the values out before the function returns; the resulting status is not looked at.
  store.sync();
}

}  // namespace korba
