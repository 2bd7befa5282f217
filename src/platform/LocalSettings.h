#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace platform {

// The process-wide local settings and the few values kept in memory only,
// with their file Configure.plist (an array of seven decimal strings).
// Every layer reads them from here; GlobalFunctions forwards to it.
// Values change on the main thread only. NeedCaptureAblum is atomic, but
// nothing reads it except GlobalFunctions' forwarders: a tile arms its own
// snapshot in its decode engine.
class LocalSettings {
 public:
  static int32_t GetRecordClipSize();
  static void SetRecordClipSize(int32_t megabytes);
  // RecordClipSize x 1,048,576, computed in 64 bits.
  static int64_t RecordClipBytes();
  static int32_t GetReserverSize();
  static void SetReserverSize(int32_t megabytes);
  static int32_t GetDefaultDisplayMode();
  static void SetDefaultDisplayMode(int32_t seconds);
  static int8_t GetRememberDisplayMode();
  static void SetRememberDisplayMode(int8_t flag);
  static int8_t GetAudioAlarm();
  static void SetAudioAlarm(int8_t flag);
  static int8_t GetAutoConnect();
  static void SetAutoConnect(int8_t flag);
  static int32_t GetAutoConnectTime();
  static void SetAutoConnectTime(int32_t seconds);
  static int32_t GetPtzSpeed();
  static void SetPtzSpeed(int32_t speed);
  static int8_t GetNeedCaptureAblum();
  static void SetNeedCaptureAblum(int8_t flag);
  // Always empty: nothing may set the path a decode thread writes to.
  static QString GetCaptureAblumPath();
  // Never set by anything; read by the IP camera session.
  static std::optional<QByteArray> GetDeviceToken();
  static int8_t GetNeedRequestPtz();
  static void SetNeedRequestPtz(int8_t flag);

  // Seconds from a setting as timer milliseconds: 64-bit, clamped to what a
  // timer accepts (1 ms .. INT32_MAX ms).
  static int64_t TimerMilliseconds(int64_t seconds);

  // Loads Configure.plist; a missing or malformed file changes nothing.
  static void ReadLocalConfigure();
  // Writes Configure.plist atomically; false (and one log line) on failure.
  static bool WriteLocalConfigure();
  // The path of Configure.plist.
  static QString ConfigureFilePath();

  // Puts every value back to its starting value (for tests).
  static void ResetToStartingValues();
};

}  // namespace platform
