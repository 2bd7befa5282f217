#pragma once

#include <QString>

// Tells the operator that a preferences file could not be written
// ("Preferences_Save_Failed"), at most once per file per run: a full or
// read-only home fails every later save of that file too. The old file is
// left whole by the writers; the caller goes on as if the save had worked.
// Main thread only.
class PreferencesSaveAlert {
 public:
  // Shows the alert unless it was shown for path already in this run;
  // true when it was shown now.
  // leftInPlace: the file is not written because what stands at path could
  // be neither read nor moved aside, which is told instead
  // ("Preferences_File_Not_Writable", naming it).
  static bool tell(const QString& path, bool leftInPlace = false);
  // Forgets the files told of.
  static void resetForTests();
};
