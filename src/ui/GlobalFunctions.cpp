/*
 * Gives the user interface one static entry point to settings, translated texts, images, alerts,
 * time formatting and disk space. Nearly all of it forwards to the platform classes and keeps
 * nothing itself. The state held here is the main view and the list of alarm lines, each in a
 * function-local static that is created on first use. SetParentPoint has to run before
 * GetParentPoint can return a view.
 */
#include "ui/GlobalFunctions.h"

#include <QPointer>

#include "platform/AlertService.h"
#include "platform/DiskSpace.h"
#include "platform/ImageRegistry.h"
#include "platform/LocalSettings.h"
#include "platform/Localizable.h"
#include "platform/ModalWindow.h"
#include "ui/BaseView_UI.h"

using platform::LocalSettings;

namespace {

// A QPointer, so once the main view is destroyed GetParentPoint returns null and not a dangling
// pointer.
QPointer<BaseView_UI>& mainView() {
  static QPointer<BaseView_UI> view;
  return view;
}

// The optional separates "no alarm yet" from "list emptied", a difference that GetAlarmInfoArray
// passes on to its callers.
std::optional<QStringList>& alarms() {
  static std::optional<QStringList> list;
  return list;
}

}  // namespace

void GlobalFunctions::SetParentPoint(BaseView_UI* view) {
  mainView() = view;
  // Alerts open over the window that holds the main view.
  platform::ModalWindow::setMainWindow(view);
}

BaseView_UI* GlobalFunctions::GetParentPoint() { return mainView(); }

void GlobalFunctions::AddAlarmInfo(const QString& text) {
  if (!alarms()) alarms().emplace();
  alarms()->append(text);
  // Each call adds one line, so removing one is enough to keep the list within kAlarmInfoLines;
  // the oldest line goes first.
  if (alarms()->size() > kAlarmInfoLines) alarms()->removeFirst();
}

// Null until the first alarm arrives, then always the same list, which may be empty. The pointer
// refers to the live list, so later alarms change what the caller sees; a caller that needs a
// fixed state takes a copy.
const QStringList* GlobalFunctions::GetAlarmInfoArray() { return alarms() ? &*alarms() : nullptr; }

// Empties the list but keeps it in being, so pointers handed out earlier stay valid. Before the
// first alarm it does nothing.
void GlobalFunctions::ClearAlarmInfo() {
  if (alarms()) alarms()->clear();
}

// The accessors from here on keep no copy of their own: each reads or writes LocalSettings
// directly, so both ways of access see the same value.
int32_t GlobalFunctions::GetRecordClipSize() { return LocalSettings::GetRecordClipSize(); }
void GlobalFunctions::SetRecordClipSize(int32_t v) { LocalSettings::SetRecordClipSize(v); }
int32_t GlobalFunctions::GetReserverSize() { return LocalSettings::GetReserverSize(); }
void GlobalFunctions::SetReserverSize(int32_t v) { LocalSettings::SetReserverSize(v); }
int32_t GlobalFunctions::GetDefaultDisplayMode() { return LocalSettings::GetDefaultDisplayMode(); }
void GlobalFunctions::SetDefaultDisplayMode(int32_t v) { LocalSettings::SetDefaultDisplayMode(v); }
int8_t GlobalFunctions::GetRememberDisplayMode() { return LocalSettings::GetRememberDisplayMode(); }
void GlobalFunctions::SetRememberDisplayMode(int8_t v) { LocalSettings::SetRememberDisplayMode(v); }
int8_t GlobalFunctions::GetAudioAlarm() { return LocalSettings::GetAudioAlarm(); }
void GlobalFunctions::SetAudioAlarm(int8_t v) { LocalSettings::SetAudioAlarm(v); }
int8_t GlobalFunctions::GetAutoConnect() { return LocalSettings::GetAutoConnect(); }
void GlobalFunctions::SetAutoConnect(int8_t v) { LocalSettings::SetAutoConnect(v); }
int32_t GlobalFunctions::GetAutoConnectTime() { return LocalSettings::GetAutoConnectTime(); }
void GlobalFunctions::SetAutoConnectTime(int32_t v) { LocalSettings::SetAutoConnectTime(v); }
int32_t GlobalFunctions::GetPtzSpeed() { return LocalSettings::GetPtzSpeed(); }
void GlobalFunctions::SetPtzSpeed(int32_t v) { LocalSettings::SetPtzSpeed(v); }
int8_t GlobalFunctions::GetNeedCaptureAblum() { return LocalSettings::GetNeedCaptureAblum(); }
void GlobalFunctions::SetNeedCaptureAblum(int8_t v) { LocalSettings::SetNeedCaptureAblum(v); }
QString GlobalFunctions::GetCaptureAblumPath() { return LocalSettings::GetCaptureAblumPath(); }
// An empty optional means there is no token, which is not the same as a token of no bytes; test it
// before use.
std::optional<QByteArray> GlobalFunctions::GetDeviceToken() { return LocalSettings::GetDeviceToken(); }
void GlobalFunctions::SetNeedRequestPtz(int8_t v) { LocalSettings::SetNeedRequestPtz(v); }

void GlobalFunctions::ReadLocalConfigure() { LocalSettings::ReadLocalConfigure(); }

bool GlobalFunctions::WriteLocalConfigure() { return LocalSettings::WriteLocalConfigure(); }

QString GlobalFunctions::GetLocalString(const QString& key) { return platform::Localizable::text(key); }

// Lets callers pass a plain literal. The bytes are read as Latin-1, so keys have to stay within
// that set.
QString GlobalFunctions::GetLocalString(const char* key) { return GetLocalString(QString::fromLatin1(key)); }

std::shared_ptr<platform::NamedImage> GlobalFunctions::GetImage(const QString& name) {
  return platform::ImageRegistry::named(name);
}

std::shared_ptr<platform::NamedImage> GlobalFunctions::GetResizeImage(const QString& name, const platform::Rect&) {
  return GetImage(name);
}

platform::AlertService::Ticket GlobalFunctions::ShowMessageAlert(const QString& text, platform::AlertReply reply) {
  // Only the message and the default button are filled in; the other fields keep the defaults of
  // AlertRequest. The text is passed on as given, so a caller who wants it translated fetches it
  // with GetLocalString first.
  platform::AlertRequest request;
  request.message = text;
  request.defaultButton = QStringLiteral("OK");
  return platform::AlertService::show(request, std::move(reply));
}

platform::DateComponents GlobalFunctions::NSDateToNSDateComponents(const QDateTime& date) {
  // Only whole seconds since the epoch are passed on, so milliseconds and the time zone carried by
  // the date are lost.
  return platform::TimeFormat::components(date.toSecsSinceEpoch());
}

QString GlobalFunctions::LongTimeToString(int64_t s) { return platform::TimeFormat::LongTimeToString(s); }
int32_t GlobalFunctions::GetLongTimeSecond(int64_t s) { return platform::TimeFormat::GetLongTimeSecond(s); }
QString GlobalFunctions::GetTimeString() { return platform::TimeFormat::GetTimeString(); }
QString GlobalFunctions::GetDisplayTimeString() { return platform::TimeFormat::GetDisplayTimeString(); }
QString GlobalFunctions::LongToIPString(uint32_t v) { return platform::TimeFormat::LongToIPString(v); }

int64_t GlobalFunctions::getDiskFreeSpace() { return platform::DiskSpace::getDiskFreeSpace(); }
