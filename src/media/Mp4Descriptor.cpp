/*
 * Writes a descriptor as a fixed byte template chosen by its tag. The constructor gives tag 3 the
 * fields whose sizes and rates Write copies into its template, while tag 16 is constant. Any other
 * tag has no fields and puts nothing in the file, yet Write still reports success.
 */
#include "Mp4Descriptor.h"

#include "BigEndian.h"
#include "Mp4Error.h"
#include "Mp4File.h"

namespace media {

Mp4Descriptor::Mp4Descriptor(uint32_t tag) : m_tag(tag)
{
    if (tag != 3)
        return;
    const std::pair<const char*, uint32_t> fields[] = {
        {"objectTypeId", 1}, {"streamType", 1}, {"bufferSize", 3}, {"maxBitrate", 4}, {"avgBitrate", 4}};
    for (const auto& [name, width] : fields)
        m_properties.push_back(std::make_shared<Mp4Property>(Mp4Property::kInteger, width, name));
}

Mp4PropertyPtr Mp4Descriptor::FindProperty(const char* name) const
{
    for (const auto& property : m_properties)
        if (property && property->HasName(name))
            return property;
    return nullptr;
}

int32_t Mp4Descriptor::Write(Mp4File* file) const
{
    if (!file)
        return mp4err::kFailed;
    uint8_t out[256] = {};
    uint32_t size = 0;
    if (m_tag == 16) {
        const uint8_t iod[] = {0x10, 0x80, 0x80, 0x80, 0x07, 0x00, 0x4F, 0xFF, 0xFF, 0x0F, 0x7F, 0xFF};
        std::copy(std::begin(iod), std::end(iod), out);
        size = sizeof iod;
    } else if (m_tag == 3) {
        const uint8_t es[] = {0x03, 0x80, 0x80, 0x80, 0x22, 0x00, 0x00, 0x00, 0x04, 0x80, 0x80, 0x80, 0x14,
                              0x40, 0x15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                              0x05, 0x80, 0x80, 0x80, 0x02, 0x11, 0x90, 0x06, 0x80, 0x80, 0x80, 0x01, 0x02};
        std::copy(std::begin(es), std::end(es), out);
        // The template's zero run starts at offset 15: buffer size fills 15 to 17, the maximum
        // rate 18 to 21, the average rate 22 to 25. Adding or removing bytes before it moves these
        // offsets.
        be::StoreN(out + 15, FindProperty("bufferSize")->GetValue(), 3);
        be::Store32(out + 18, uint32_t(FindProperty("maxBitrate")->GetValue()));
        be::Store32(out + 22, uint32_t(FindProperty("avgBitrate")->GetValue()));
        size = sizeof es;
    }
    if (size)
        file->Write(out, size);
    return mp4err::kOk;
}

}  // namespace media
