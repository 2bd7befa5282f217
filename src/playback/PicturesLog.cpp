/*
 * Defines the shared log category, silent below warnings by default.
 */
#include "playback/PicturesLog.h"

Q_LOGGING_CATEGORY(lcPictures, "cms.pictures", QtWarningMsg)
