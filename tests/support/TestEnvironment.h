#pragma once

#include <QByteArray>
#include <QString>
#include <ostream>
#include <string>

// Printers so that failed expectations show Qt values as text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray& b, std::ostream* os) { *os << "bytes(" << b.toHex(' ').toStdString() << ')'; }
QT_END_NAMESPACE

namespace testenv {

// A fresh private folder under the build tree, removed at the end of the run.
// Tests put their home, preferences and documents folders under it.
QString scratchDir(const QString& name);

// True when CI asked that every service a test needs must be there
// (a test that cannot reach its service fails instead of skipping).
bool servicesRequired();

// The folder of the running test program (under the build tree).
QString binaryDir();

// The top of the source tree.
QString sourceDir();

}  // namespace testenv
