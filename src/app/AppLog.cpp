/*
 * Defines the devices logging category, which Qt's filter rules can switch.
 */
#include "app/AppLog.h"

Q_LOGGING_CATEGORY(lcDevices, "cms.app.devices")
