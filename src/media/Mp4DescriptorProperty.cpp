/*
 * Reads one descriptor header and writes the stored descriptors in the order they were added.
 */
#include "Mp4DescriptorProperty.h"

#include "Mp4Error.h"
#include "Mp4File.h"

namespace media {

int32_t Mp4DescriptorProperty::Read(Mp4File* file, uint64_t limit)
{
    if (!file)
        return mp4err::kFailed;
    if (limit < 2)
        return mp4err::kFailed;
    const uint32_t tag = uint32_t(file->ReadInteger(1));
    const uint32_t length = uint32_t(file->ReadInteger(1)) & 0x7F;
    const uint64_t position = file->GetPosition();
    AddDescriptor(std::make_shared<Mp4Descriptor>(tag));
    // A length byte of 0x80 masks to 0, so nothing is skipped; with a limit of 10, a length of 8
    // is skipped and 9 is not.
    if (length > 0 && length <= limit - 2)
        file->SetPosition(position + length);
    return mp4err::kOk;
}

int32_t Mp4DescriptorProperty::Write(Mp4File* file)
{
    if (!file)
        return mp4err::kFailed;
    for (const auto& descriptor : m_descriptors) {
        if (!descriptor)
            break;
        descriptor->Write(file);
    }
    return mp4err::kOk;
}

}  // namespace media
