/*
 * Reads and writes a run of byte blocks, each behind its own 16-bit length. Read takes as many as
 * SetCount announced, while Write follows the entries held, so the count field must be kept in
 * step separately.
 */
#include "Mp4SizeTableProperty.h"

#include "Mp4Error.h"
#include "Mp4File.h"

namespace media {

void Mp4SizeTableProperty::AddEntry(const uint8_t* bytes, uint16_t length)
{
    if (bytes && length > 0)
        m_entries.emplace_back(bytes, bytes + length);
}

const uint8_t* Mp4SizeTableProperty::GetEntry(uint32_t index, uint16_t* length) const
{
    if (index >= m_entries.size())
        return nullptr;
    if (length)
        *length = uint16_t(m_entries[index].size());
    return m_entries[index].data();
}

int32_t Mp4SizeTableProperty::Read(Mp4File* file, uint64_t limit)
{
    if (!file)
        return mp4err::kFailed;
    uint64_t left = limit;
    for (uint32_t i = 0; i < m_count; ++i) {
        // Lengths and bytes both use up the limit: 10 bytes hold one entry of 8 and no further
        // length.
        if (left < 2)
            return mp4err::kFailed;
        const uint16_t length = uint16_t(file->ReadInteger(2));
        left -= 2;
        if (length > left)
            return mp4err::kFailed;
        std::vector<uint8_t> bytes(length);
        if (length && file->Read(bytes.data(), length) != length)
            return mp4err::kFailed;
        left -= length;
        // A zero length uses its 2 bytes but adds nothing, so EntryCount can end below m_count.
        AddEntry(bytes.data(), length);
    }
    return mp4err::kOk;
}

int32_t Mp4SizeTableProperty::Write(Mp4File* file)
{
    if (!file)
        return mp4err::kFailed;
    for (const auto& entry : m_entries) {
        file->WriteInteger(entry.size(), 2);
        file->Write(entry.data(), uint32_t(entry.size()));
    }
    return mp4err::kOk;
}

}  // namespace media
