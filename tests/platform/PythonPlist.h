#pragma once

#include <QString>

// Writes a binary property list made by Python's plistlib: pythonValue is a
// Python expression. False when python3 could not make it.
bool writeBinaryPlistWithPython(const QString& path, const QString& pythonValue);
