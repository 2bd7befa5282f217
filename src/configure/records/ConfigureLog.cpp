/*
 * Defines the log category, which by default lets through warnings and above.
 */
#include "configure/records/ConfigureLog.h"

Q_LOGGING_CATEGORY(lcConfigure, "cms.configure", QtWarningMsg)
