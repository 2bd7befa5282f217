#pragma once

#include "Mp4Property.h"

namespace media {

// An MPEG-4 descriptor written from a fixed template: tag 16 (initial object
// descriptor) and tag 3 (elementary stream descriptor, whose buffer size and
// bit rates are fields).
class Mp4Descriptor
{
public:
    explicit Mp4Descriptor(uint32_t tag);

    uint32_t Tag() const { return m_tag; }
    const std::vector<Mp4PropertyPtr>& Properties() const { return m_properties; }
    Mp4PropertyPtr FindProperty(const char* name) const;

    int32_t Write(Mp4File* file) const;

private:
    uint32_t m_tag;
    std::vector<Mp4PropertyPtr> m_properties;
};

using Mp4DescriptorPtr = std::shared_ptr<Mp4Descriptor>;

}  // namespace media
