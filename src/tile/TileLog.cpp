/*
 * Defines the tile code's log category, silent below warnings by default.
 */
#include "tile/TileLog.h"

Q_LOGGING_CATEGORY(lcTile, "cms.tile", QtWarningMsg)
