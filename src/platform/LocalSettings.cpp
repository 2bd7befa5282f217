/*
 * Keeps the settings in one static Values object and carries seven of them to and from a property
 * list. Reading checks the list's shape, converts each entry by its position and passes it to a
 * setter; writing puts the same seven out in the same order. The setters store what they are
 * given, so the range checks apply only to values from the file. The PTZ speed and the two request
 * flags stay in memory.
 */
#include "platform/LocalSettings.h"

#include <QLoggingCategory>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "platform/Paths.h"
#include "platform/Plist.h"
#include "platform/TextInteger.h"

Q_LOGGING_CATEGORY(lcSettings, "cms.platform.settings", QtWarningMsg)

namespace platform {

namespace {

// Shared by the size check on reading and the array on writing. A new entry also needs its place
// in applyEntries and fileEntries, at the same index.
constexpr int kFileEntries = 7;

// The one source of these defaults: Values begins with them, and ResetToStartingValues returns to
// them by building a fresh Values.
struct StartingValues {
  static constexpr int32_t recordClipSize = 2;
  static constexpr int32_t reserverSize = 1;
  static constexpr int32_t defaultDisplayMode = 5;
  static constexpr int8_t rememberDisplayMode = 0;
  static constexpr int8_t audioAlarm = 0;
  static constexpr int8_t autoConnect = 0;
  static constexpr int32_t autoConnectTime = 20;
  static constexpr int32_t ptzSpeed = 4;
};

struct Values {
  int32_t recordClipSize = StartingValues::recordClipSize;
  int32_t reserverSize = StartingValues::reserverSize;
  int32_t defaultDisplayMode = StartingValues::defaultDisplayMode;
  int8_t rememberDisplayMode = StartingValues::rememberDisplayMode;
  int8_t audioAlarm = StartingValues::audioAlarm;
  int8_t autoConnect = StartingValues::autoConnect;
  int32_t autoConnectTime = StartingValues::autoConnectTime;
  int32_t ptzSpeed = StartingValues::ptzSpeed;
  int8_t needRequestPtz = 0;
};

// Created on first use, so a setting can be read during static initialisation whatever the order
// of the source files.
Values& values() {
  static Values held;
  return held;
}

// Read and cleared by the decode threads.
std::atomic<int8_t>& needCaptureAblum() {
  static std::atomic<int8_t> flag{0};
  return flag;
}

// Clamps instead of cutting off the high bits: 3000000000 becomes 2147483647, where a plain cast
// would turn it negative.
int32_t saturate32(int64_t value) {
  return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// One file entry as an integer: numbers by value, texts by their leading
// integer, anything else as a text without digits.
int32_t entryValue(const PlistValue& entry) {
  switch (entry.kind()) {
    case PlistValue::Kind::String: return TextInteger::value(entry.toString());
    case PlistValue::Kind::Integer: return saturate32(entry.toInteger());
    case PlistValue::Kind::Bool: return entry.toBool() ? 1 : 0;
    case PlistValue::Kind::Real: {
      const double real = entry.toReal();
      // NaN has to leave here: it passes through a clamp unchanged, and converting it to an
      // integer is undefined.
      if (std::isnan(real)) return 0;
      // Drops the fraction towards zero, so 2.9 gives 2 and -2.9 gives -2. The clamp comes before
      // the cast, which keeps huge values and infinities in range.
      return int32_t(std::clamp(std::trunc(real), double(std::numeric_limits<int32_t>::min()),
                                double(std::numeric_limits<int32_t>::max())));
    }
    // For the entries that must be positive this 0 is refused later and the present value stays;
    // for the reserve size and the flags it is stored.
    default: return 0;
  }
}

// Keeps the low eight bits as a signed byte: 255 becomes -1, 256 becomes 0 and 300 becomes 44. A
// nonzero entry can therefore end up as a cleared flag.
int8_t lowByte(int32_t value) { return int8_t(uint8_t(uint32_t(value) & 0xFFu)); }

// Periods and the clip size must be positive; anything else keeps the value.
void setPositive(void (*setter)(int32_t), int32_t value) {
  // A refused value is dropped without a log line, and the other entries are still applied.
  if (value >= 1) setter(value);
}

// The indexes are not checked here; the caller must have made sure of at least seven entries.
void applyEntries(const PlistValue::Array& entries) {
  setPositive(&LocalSettings::SetRecordClipSize, entryValue(entries[0]));
  LocalSettings::SetReserverSize(entryValue(entries[1]));
  setPositive(&LocalSettings::SetDefaultDisplayMode, entryValue(entries[2]));
  LocalSettings::SetRememberDisplayMode(lowByte(entryValue(entries[3])));
  LocalSettings::SetAudioAlarm(lowByte(entryValue(entries[4])));
  LocalSettings::SetAutoConnect(lowByte(entryValue(entries[5])));
  setPositive(&LocalSettings::SetAutoConnectTime, entryValue(entries[6]));
}

PlistValue fileEntries() {
  const Values& v = values();
  // The byte flags widen to int32_t with their sign, so a flag of -1 is written as the text -1,
  // which lowByte turns back into -1.
  const int32_t numbers[kFileEntries] = {v.recordClipSize,      v.reserverSize, v.defaultDisplayMode,
                                         v.rememberDisplayMode, v.audioAlarm,   v.autoConnect,
                                         v.autoConnectTime};
  PlistValue array = PlistValue::array();
  for (int32_t number : numbers) array.append(PlistValue::string(QString::number(number)));
  return array;
}

}  // namespace

int32_t LocalSettings::GetRecordClipSize() { return values().recordClipSize; }
void LocalSettings::SetRecordClipSize(int32_t megabytes) { values().recordClipSize = megabytes; }
// Widened before multiplying: 2048 megabytes are 2147483648 bytes, one more than 32 signed bits
// hold. The starting value 2 gives 2097152.
int64_t LocalSettings::RecordClipBytes() { return int64_t(values().recordClipSize) * 1048576; }
int32_t LocalSettings::GetReserverSize() { return values().reserverSize; }
void LocalSettings::SetReserverSize(int32_t megabytes) { values().reserverSize = megabytes; }
int32_t LocalSettings::GetDefaultDisplayMode() { return values().defaultDisplayMode; }
void LocalSettings::SetDefaultDisplayMode(int32_t seconds) { values().defaultDisplayMode = seconds; }
int8_t LocalSettings::GetRememberDisplayMode() { return values().rememberDisplayMode; }
void LocalSettings::SetRememberDisplayMode(int8_t flag) { values().rememberDisplayMode = flag; }
int8_t LocalSettings::GetAudioAlarm() { return values().audioAlarm; }
void LocalSettings::SetAudioAlarm(int8_t flag) { values().audioAlarm = flag; }
int8_t LocalSettings::GetAutoConnect() { return values().autoConnect; }
void LocalSettings::SetAutoConnect(int8_t flag) { values().autoConnect = flag; }
int32_t LocalSettings::GetAutoConnectTime() { return values().autoConnectTime; }
void LocalSettings::SetAutoConnectTime(int32_t seconds) { values().autoConnectTime = seconds; }
int32_t LocalSettings::GetPtzSpeed() { return values().ptzSpeed; }
void LocalSettings::SetPtzSpeed(int32_t speed) { values().ptzSpeed = speed; }
int8_t LocalSettings::GetNeedCaptureAblum() { return needCaptureAblum().load(); }
void LocalSettings::SetNeedCaptureAblum(int8_t flag) { needCaptureAblum().store(flag); }
QString LocalSettings::GetCaptureAblumPath() { return QString(); }
std::optional<QByteArray> LocalSettings::GetDeviceToken() { return std::nullopt; }
int8_t LocalSettings::GetNeedRequestPtz() { return values().needRequestPtz; }
void LocalSettings::SetNeedRequestPtz(int8_t flag) { values().needRequestPtz = flag; }

int64_t LocalSettings::TimerMilliseconds(int64_t seconds) {
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  // Zero and negative periods become the shortest one, 1 ms.
  if (seconds <= 0) return 1;
  // Compared before multiplying, so the product cannot overflow. 2147483 seconds still give
  // 2147483000 ms; 2147484 seconds give the maximum, 2147483647.
  if (seconds > kMax / 1000) return kMax;
  return seconds * 1000;
}

QString LocalSettings::ConfigureFilePath() { return Paths::preferencesDir() + QStringLiteral("/Configure.plist"); }

void LocalSettings::ReadLocalConfigure() {
  QString error;
  const std::optional<PlistValue> root = Plist::readFile(ConfigureFilePath(), &error);
  if (!root) {
    qCInfo(lcSettings, "Local settings not read (%s), starting values kept", qPrintable(error));
    return;
  }
  // Both conditions are tested before the first setter runs, so a list that is too short changes
  // nothing instead of half the settings. Entries past the seventh are accepted and ignored.
  if (!root->isArray() || root->items().size() < size_t(kFileEntries)) {
    qCInfo(lcSettings, "Local settings file is not a list of seven values, starting values kept");
    return;
  }
  applyEntries(root->items());
}

bool LocalSettings::WriteLocalConfigure() {
  QString error;
  // A failed write leaves the values in memory as they are, so a later call can try again with
  // them.
  if (Plist::writeXml(ConfigureFilePath(), fileEntries(), Plist::FileMode::Private, &error)) return true;
  qCWarning(lcSettings, "Write failed (%s)", qPrintable(error));
  return false;
}

void LocalSettings::ResetToStartingValues() {
  values() = Values();
  // The atomic flag lives outside Values and needs its own reset. The file is not touched.
  needCaptureAblum().store(0);
}

}  // namespace platform
