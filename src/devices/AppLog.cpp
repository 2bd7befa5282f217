/*
 * Defines the lcDevices category, whose default level lets warnings and above through.
 */
#include "devices/AppLog.h"

Q_LOGGING_CATEGORY(lcDevices, "cms.app.devices", QtWarningMsg)
