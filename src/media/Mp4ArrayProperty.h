#pragma once

#include "Mp4Property.h"

namespace media {

// One column of a table: a growing array of 32-bit values, read and written
// by its table.
class Mp4ArrayProperty : public Mp4Property
{
public:
    explicit Mp4ArrayProperty(const std::string& name) : Mp4Property(kArray, 0, name) {}

    void Append(uint32_t value) { m_values.push_back(value); }
    uint32_t Get(uint32_t index) const { return index < m_values.size() ? m_values[index] : 0; }
    void Set(uint32_t index, uint32_t value)
    {
        if (index < m_values.size())
            m_values[index] = value;
    }
    uint32_t Size() const { return uint32_t(m_values.size()); }
    // Drops the entries from index on.
    void Truncate(uint32_t size)
    {
        if (size < m_values.size())
            m_values.resize(size);
    }
    void Reserve(uint32_t size) { m_values.reserve(size); }
    const std::vector<uint32_t>& Values() const { return m_values; }

private:
    std::vector<uint32_t> m_values;
};

using Mp4ArrayPropertyPtr = std::shared_ptr<Mp4ArrayProperty>;

}  // namespace media
