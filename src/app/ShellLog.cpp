/*
 * Shell debug and info lines stay off unless a logging rule enables them.
 */
#include "app/ShellLog.h"

Q_LOGGING_CATEGORY(lcShell, "cms.shell", QtWarningMsg)
