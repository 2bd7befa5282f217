#pragma once

#include <QLoggingCategory>

// Log lines of the configuration frame and its records: ids and lengths,
// never a payload (some items carry passwords).
Q_DECLARE_LOGGING_CATEGORY(lcConfigure)
