/*
 * Defines the device link's log category, by default silent below warnings.
 */
#include "device/DeviceLog.h"

Q_LOGGING_CATEGORY(lcDeviceLink, "cms.device.link", QtWarningMsg)
