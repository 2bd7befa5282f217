/*
 * Remembers, for the life of the process, which files were told of, and shows a message only for a
 * new one.
 */
#include "ui/PreferencesSaveAlert.h"

#include <QFileInfo>
#include <QSet>

#include "platform/TextFormat.h"
#include "ui/GlobalFunctions.h"

namespace {
QSet<QString>& told() {
  static QSet<QString> held;
  return held;
}
}  // namespace

bool PreferencesSaveAlert::tell(const QString& path, bool leftInPlace) {
  // Made absolute so that a relative and a full path to one file count once.
  const QString file = QFileInfo(path).absoluteFilePath();
  if (told().contains(file)) return false;
  // Noted before the alert, so a call arriving while it shows stays quiet.
  told().insert(file);
  GlobalFunctions::ShowMessageAlert(
      leftInPlace ? platform::TextFormat::fill(GlobalFunctions::GetLocalString("Preferences_File_Not_Writable"), {path})
                  : GlobalFunctions::GetLocalString("Preferences_Save_Failed"));
  return true;
}

void PreferencesSaveAlert::resetForTests() { told().clear(); }
