// Feeds arbitrary bytes as the local settings file (Configure.plist), read
// through the plist reader as the client reads it at start: whatever the file
// holds, the settings taken from it are written back and read again to the
// same values.
#include "platform/LocalSettings.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <tuple>

namespace {

auto Settings() {
  using platform::LocalSettings;
  return std::make_tuple(LocalSettings::GetRecordClipSize(), LocalSettings::GetReserverSize(),
                         LocalSettings::GetDefaultDisplayMode(), LocalSettings::GetRememberDisplayMode(),
                         LocalSettings::GetAudioAlarm(), LocalSettings::GetAutoConnect(),
                         LocalSettings::GetAutoConnectTime(), LocalSettings::GetPtzSpeed(),
                         LocalSettings::GetNeedCaptureAblum());
}

bool WriteFile(const QString& path, const uint8_t* data, size_t size) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
         file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QCoreApplication app(*argc, *argv);
  static QTemporaryDir home(QDir::tempPath() + "/cms-configure-fuzz-XXXXXX");
  QLoggingCategory::setFilterRules(QStringLiteral("cms.*=false"));
  platform::Paths::setRoot(home.path());
  QDir().mkpath(QFileInfo(platform::LocalSettings::ConfigureFilePath()).absolutePath());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using platform::LocalSettings;
  LocalSettings::ResetToStartingValues();
  if (!WriteFile(LocalSettings::ConfigureFilePath(), data, size)) __builtin_trap();
  LocalSettings::ReadLocalConfigure();
  const auto taken = Settings();
  if (!LocalSettings::WriteLocalConfigure()) __builtin_trap();
  LocalSettings::ResetToStartingValues();
  LocalSettings::ReadLocalConfigure();
  if (Settings() != taken) __builtin_trap();
  return 0;
}
