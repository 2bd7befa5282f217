// Feeds arbitrary bytes as the local settings file (Configure.plist), read
// through the plist reader as the client reads it at start: whatever the file
// holds, the settings taken from it are written back and read again to the
// same values.
#include "FileFuzz.h"
#include "platform/LocalSettings.h"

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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  filefuzz::init(argc, argv, "configure");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using platform::LocalSettings;
  LocalSettings::ResetToStartingValues();
  filefuzz::writeFile(LocalSettings::ConfigureFilePath(), data, size);
  LocalSettings::ReadLocalConfigure();
  const auto taken = Settings();
  if (!LocalSettings::WriteLocalConfigure()) __builtin_trap();
  LocalSettings::ResetToStartingValues();
  LocalSettings::ReadLocalConfigure();
  if (Settings() != taken) __builtin_trap();
  return 0;
}
