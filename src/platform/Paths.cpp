/*
 * Works out the folders for settings, documents, home and resources. The first three ask
 * rootOverride at each call, so a new root counts from the next call on; resourceDir searches for
 * its table file instead.
 */
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

namespace {
// A local static is built at first use, so setRoot works even during static initialisation.
QString& rootOverride() {
  static QString root;
  return root;
}
}  // namespace

void Paths::setRoot(const QString& root) { rootOverride() = root; }

QString Paths::preferencesDir() {
  if (!rootOverride().isEmpty()) return rootOverride() + "/config";
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/cms-client";
}

QString Paths::documentsDir() {
  if (!rootOverride().isEmpty()) return rootOverride() + "/Documents";
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString Paths::homeDir() {
  if (!rootOverride().isEmpty()) return rootOverride();
  return QDir::homePath();
}

QString Paths::resourceDir() {
  const QString program = QCoreApplication::applicationDirPath();
  // For a program in /opt/x/bin these are /opt/x/bin/resources and /opt/x/share/cms-client.
  QStringList candidates{program + QStringLiteral("/resources"),
                         QDir::cleanPath(program + QStringLiteral("/../share/cms-client"))};
  candidates += QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("cms-client"),
                                          QStandardPaths::LocateDirectory);
  for (const QString& dir : candidates) {
    if (QFileInfo::exists(dir + QStringLiteral("/Localizable.strings"))) return dir;
  }
  // This last folder is returned without a check that the table is there.
  return QStringLiteral(CMS_RESOURCE_DIR);
}

}  // namespace platform
