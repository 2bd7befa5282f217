#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/AlertReply.h"
#include "platform/AlertService.h"
#include "platform/Geometry.h"
#include "platform/NamedImage.h"
#include "platform/TimeFormat.h"

class BaseView_UI;

// The process-wide helpers: the main view reference, the alarm list, the
// local settings (kept by the platform layer), texts, images, the message
// alert, time and address texts and the free disk space. Main thread only,
// except GetTimeString. The capture flag (atomic) and its path are kept but
// read by nothing else.
class GlobalFunctions {
 public:
  GlobalFunctions() = delete;

  // Main view and alarm list.
  static void SetParentPoint(BaseView_UI* view);
  static BaseView_UI* GetParentPoint();
  // The newest lines an alarm list keeps: more than an operator reads back,
  // and a device that floods alarm changes cannot grow the memory for good.
  static constexpr qsizetype kAlarmInfoLines = 1000;
  // Appends a line; past kAlarmInfoLines the oldest one goes.
  static void AddAlarmInfo(const QString& text);
  // The alarm lines in arrival order, the newest kAlarmInfoLines; null
  // before the first one.
  static const QStringList* GetAlarmInfoArray();
  static void ClearAlarmInfo();

  // Local settings; setters only store.
  static int32_t GetRecordClipSize();
  static void SetRecordClipSize(int32_t megabytes);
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
  static QString GetCaptureAblumPath();
  static std::optional<QByteArray> GetDeviceToken();
  static void SetNeedRequestPtz(int8_t flag);

  // Configure.plist.
  static void ReadLocalConfigure();
  // True when the file was written.
  static bool WriteLocalConfigure();

  // Texts, images, the message alert.
  static QString GetLocalString(const QString& key);
  // The same for a key written in the code (keys are plain ASCII).
  static QString GetLocalString(const char* key);
  static std::shared_ptr<platform::NamedImage> GetImage(const QString& name);
  static std::shared_ptr<platform::NamedImage> GetResizeImage(const QString& name, const platform::Rect& rect);
  // An application-modal alert with the text and the button "OK". It returns
  // at once; the reply learns when the operator has closed it. The ticket
  // withdraws it once it no longer holds true.
  static platform::AlertService::Ticket ShowMessageAlert(const QString& text, platform::AlertReply reply = {});

  // Time and address texts, local time.
  static platform::DateComponents NSDateToNSDateComponents(const QDateTime& date);
  static QString LongTimeToString(int64_t secondsSince1970);
  static int32_t GetLongTimeSecond(int64_t secondsSince1970);
  static QString GetTimeString();
  static QString GetDisplayTimeString();
  static QString LongToIPString(uint32_t value);

  // Free MiB of the home volume, -1 when it cannot be read.
  static int64_t getDiskFreeSpace();
};
