#pragma once

#include <QLoggingCategory>

// Log category of the device link: sockets, sessions, discovery.
Q_DECLARE_LOGGING_CATEGORY(lcDeviceLink)
