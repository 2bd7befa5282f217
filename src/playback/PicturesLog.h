#pragma once

#include <QLoggingCategory>

// Log category of the snapshot album and the information page.
Q_DECLARE_LOGGING_CATEGORY(lcPictures)
