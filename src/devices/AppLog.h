#pragma once

#include <QLoggingCategory>

// Log category of the device list, its file and the main view's connections.
Q_DECLARE_LOGGING_CATEGORY(lcDevices)
