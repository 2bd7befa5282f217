/*
 * Audio messages below warning level are hidden unless a logging rule enables them.
 */
#include "audio/AudioLog.h"

Q_LOGGING_CATEGORY(lcAudio, "cms.audio", QtWarningMsg)
