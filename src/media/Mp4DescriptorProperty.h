#pragma once

#include "Mp4Descriptor.h"

namespace media {

// The descriptors of "iods" and "esds". Reading keeps only the tag of the
// first descriptor; its content is skipped by the atom reader.
class Mp4DescriptorProperty : public Mp4Property
{
public:
    explicit Mp4DescriptorProperty(const std::string& name) : Mp4Property(kDescriptor, 0, name) {}

    uint64_t GetValue() const override { return m_descriptors.size(); }
    void AddDescriptor(Mp4DescriptorPtr descriptor) { m_descriptors.push_back(std::move(descriptor)); }
    Mp4DescriptorPtr GetDescriptor(uint32_t index) const
    {
        return index < m_descriptors.size() ? m_descriptors[index] : nullptr;
    }

    int32_t Read(Mp4File* file, uint64_t limit) override;
    int32_t Write(Mp4File* file) override;

private:
    std::vector<Mp4DescriptorPtr> m_descriptors;
};

}  // namespace media
