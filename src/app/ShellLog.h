#pragma once

#include <QLoggingCategory>

// Log lines of the application shell: start-up, login, page switches.
Q_DECLARE_LOGGING_CATEGORY(lcShell)
