#pragma once

#include <QString>

namespace platform {

// Where the client keeps its files. "~/Library/Preferences" maps to the
// application's XDG config folder and "~/Documents" to the XDG documents
// folder; tests point everything at a private root with setRoot().
class Paths {
 public:
  // The preferences folder (Configure.plist, DeviceList.plist, ...).
  static QString preferencesDir();
  // The documents folder (RECORD/, CAPTURE/).
  static QString documentsDir();
  // The home folder whose volume the free-space check reads.
  static QString homeDir();
  // The folder of the "Localizable" table and the named images: the first
  // that holds the table of "resources" beside the program (the build
  // folder), "../share/cms-client" from the program (the prefix it was
  // installed into), "cms-client" in the XDG data folders, and last the
  // source folder's (for the build folder's test programs).
  static QString resourceDir();

  // Redirects all folders under root (root/config, root/Documents, root itself
  // as home); an empty root restores the real folders.
  static void setRoot(const QString& root);
};

}  // namespace platform
