/*
 * Builds a short Python script around the given expression and has python3 write its value to the
 * path as a binary property list.
 */
#include "PythonPlist.h"

#include <QProcess>

bool writeBinaryPlistWithPython(const QString& path, const QString& pythonValue) {
  // The expression becomes part of the script's code, while the path travels as an argument and
  // needs no quoting.
  const QString script = QStringLiteral(
                             "import plistlib, sys, datetime\n"
                             "value = %1\n"
                             "open(sys.argv[1], 'wb').write(plistlib.dumps(value, fmt=plistlib.FMT_BINARY))\n")
                             .arg(pythonValue);
  QProcess python;
  python.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, path});
  // Waits at most 30 seconds; a python3 that cannot be started also ends in false here.
  return python.waitForFinished(30000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
}
