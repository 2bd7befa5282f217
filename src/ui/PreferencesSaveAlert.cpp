#include "ui/PreferencesSaveAlert.h"

#include <QFileInfo>
#include <QSet>

#include "ui/GlobalFunctions.h"

namespace {
QSet<QString>& told() {
  static QSet<QString> held;
  return held;
}
}  // namespace

bool PreferencesSaveAlert::tell(const QString& path) {
  const QString file = QFileInfo(path).absoluteFilePath();
  if (told().contains(file)) return false;
  told().insert(file);
  GlobalFunctions::ShowMessageAlert(GlobalFunctions::GetLocalString(QStringLiteral("Preferences_Save_Failed")));
  return true;
}

void PreferencesSaveAlert::resetForTests() { told().clear(); }
