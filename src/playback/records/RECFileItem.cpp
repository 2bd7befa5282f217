/*
 * Stores the values as given; neither the channel nor the order of times is checked.
 */
#include "playback/records/RECFileItem.h"

namespace playback {

RECFileItem::RECFileItem(int channel, int64_t start, int64_t end, uint32_t fileType, const QString& path)
    : m_channel(channel), m_start(start), m_end(end), m_fileType(fileType), m_path(path) {}

}  // namespace playback
