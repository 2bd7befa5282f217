#pragma once

#include "Mp4Property.h"

namespace media {

// Entries of a 16-bit length and that many bytes (the parameter sets of the
// decoder configuration); the entry count is the field before it.
class Mp4SizeTableProperty : public Mp4Property
{
public:
    explicit Mp4SizeTableProperty(const std::string& name) : Mp4Property(kSizeTable, 0, name) {}

    // An entry without bytes or of length 0 is not added.
    void AddEntry(const uint8_t* bytes, uint16_t length);
    // The entry's bytes and length, or null when there is no such entry.
    const uint8_t* GetEntry(uint32_t index, uint16_t* length) const;
    uint32_t EntryCount() const { return uint32_t(m_entries.size()); }

    int32_t Read(Mp4File* file, uint64_t limit) override;
    int32_t Write(Mp4File* file) override;

private:
    std::vector<std::vector<uint8_t>> m_entries;
};

}  // namespace media
