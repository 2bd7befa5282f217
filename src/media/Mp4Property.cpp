/*
 * Holds the value of one atom field and moves it between memory and the file. Integer and
 * fixed-point fields share an integer and a float slot, and the accessors convert by kind. Read
 * and Write switch on the kind and leave fixed-point numbers and strings to helpers. A kind
 * without a case of its own succeeds without touching the file, which leaves its content to an
 * overriding class.
 */
#include "Mp4Property.h"

#include "Mp4Error.h"
#include "Mp4File.h"

#include <algorithm>
#include <strings.h>

namespace media {

Mp4Property::Mp4Property(int32_t kind, uint32_t width, const std::string& name)
    : m_kind(kind), m_name(name), m_width(width)
{
    // One byte beyond the width keeps a zero behind a string that fills its field: width 4 gives 5
    // bytes. With width 0 the storage waits for the first string.
    if ((kind == kBytes || kind == kString) && width >= 1)
        m_data.assign(size_t(width) + 1, 0);
}

bool Mp4Property::HasName(const char* name) const
{
    return strcasecmp(m_name.c_str(), name) == 0;
}

uint64_t Mp4Property::GetValue() const
{
    // A fixed-point field answers its whole part, so 1.5 gives 1. Going through int64_t keeps the
    // conversion defined for negative values.
    return m_kind == kFixed ? uint64_t(int64_t(m_float)) : m_value;
}

void Mp4Property::SetValue(uint64_t value)
{
    m_value = value;
    if (m_kind == kFixed)
        m_float = float(value);
}

float Mp4Property::GetFloat() const
{
    return m_kind == kInteger ? float(m_value) : m_float;
}

void Mp4Property::SetFloat(float value)
{
    m_float = value;
    if (m_kind == kInteger)
        m_value = uint64_t(int64_t(value));
}

void Mp4Property::SetString(const std::string& text)
{
    if (m_kind != kString)
        return;
    // Width 0 takes text of whatever length and stays 0, so the next text may be longer or
    // shorter.
    if (m_width == 0) {
        m_data.assign(text.begin(), text.end());
        m_data.push_back(0);
        return;
    }
    // Longer text is cut at the width, and zeros overwrite what an earlier, longer text left.
    for (uint32_t i = 0; i < m_width; ++i)
        m_data[i] = i < text.size() ? uint8_t(text[i]) : 0;
}

std::string Mp4Property::GetString() const
{
    std::string text;
    for (uint8_t c : m_data) {
        if (c == 0)
            break;
        text.push_back(char(c));
    }
    return text;
}

void Mp4Property::SetBytes(const uint8_t* bytes, uint32_t n)
{
    // Too many bytes are refused as a whole; fewer than the width leave the tail as it was.
    if (!bytes || n > m_width || m_data.size() < n)
        return;
    std::copy(bytes, bytes + n, m_data.begin());
}

int32_t Mp4Property::Read(Mp4File* file, uint64_t limit)
{
    if (!file)
        return mp4err::kFailed;
    switch (m_kind) {
    case kInteger:
        // Tested before reading, so that the field does not take bytes belonging to the next atom.
        if (m_width > limit)
            return mp4err::kFailed;
        m_value = file->ReadInteger(m_width);
        m_float = float(m_value);
        return mp4err::kOk;
    case kFixed:
        return ReadFixed(file);
    case kBits:
        m_value = file->ReadBits(m_width);
        return mp4err::kOk;
    case kBytes:
        // Skipped, not kept; an atom shorter than its table (an empty "free")
        // is still read.
        if (m_width < 1)
            return mp4err::kFailed;
        file->SetPosition(file->GetPosition() + std::min<uint64_t>(m_width, limit));
        return mp4err::kOk;
    case kString:
        return ReadString(file, limit);
    default:
        return mp4err::kOk;
    }
}

int32_t Mp4Property::ReadFixed(Mp4File* file)
{
    if (m_width == 2) {
        // The declarators are evaluated in order, so the whole part is read before the fraction:
        // bytes 1 and 128 give 1.5.
        const uint64_t whole = file->ReadInteger(1), fraction = file->ReadInteger(1);
        m_float = float(whole) + float(fraction) / 256.0f;
    } else if (m_width == 4) {
        const uint64_t whole = file->ReadInteger(2), fraction = file->ReadInteger(2);
        m_float = float(whole) + float(fraction) / 65536.0f;
    } else {
        return mp4err::kFailed;
    }
    m_value = uint64_t(int64_t(m_float));
    return mp4err::kOk;
}

int32_t Mp4Property::ReadString(Mp4File* file, uint64_t limit)
{
    // Without a width the length comes from the count, so SetCount has to come before this read.
    const uint32_t n = m_width ? m_width : m_count;
    if (n < 1 || n > limit)
        return mp4err::kFailed;
    std::vector<uint8_t> bytes(n);
    if (file->Read(bytes.data(), n) != n)
        return mp4err::kFailed;
    if (m_width == 0) {
        // The length read becomes the width, so a later SetString cuts or pads to it.
        m_width = n;
        m_data.assign(size_t(n) + 1, 0);
    }
    std::string text;
    for (uint8_t c : bytes) {
        if (c == 0)
            break;
        text.push_back(char(c));
    }
    SetString(text);
    return mp4err::kOk;
}

int32_t Mp4Property::Write(Mp4File* file)
{
    if (!file)
        return mp4err::kFailed;
    switch (m_kind) {
    case kInteger:
        file->WriteInteger(GetValue(), m_width);
        break;
    case kFixed:
        return WriteFixed(file);
    case kBits:
        file->WriteBits(GetValue(), m_width);
        break;
    case kBytes:
        file->Write(m_data.data(), m_width);
        break;
    case kString: {
        const std::string text = GetString();
        // A field with a width goes out in full, padding included; one without goes out as bare
        // text with no closing zero.
        if (m_width > 0)
            file->Write(m_data.data(), m_width);
        else
            file->Write(text.data(), uint32_t(text.size()));
        break;
    }
    default:
        break;
    }
    return mp4err::kOk;
}

int32_t Mp4Property::WriteFixed(Mp4File* file)
{
    const double value = m_float;
    const uint64_t whole = uint64_t(int64_t(value));
    if (m_width == 2) {
        file->WriteInteger(whole, 1);
        // The fraction is scaled and cut, not rounded: 1.5 goes out as 1 and 128.
        file->WriteInteger(uint64_t(int64_t((value - double(whole)) * 256)), 1);
    } else if (m_width == 4) {
        file->WriteInteger(whole, 2);
        file->WriteInteger(uint64_t(int64_t((value - double(whole)) * 65536)), 2);
    }
    return mp4err::kOk;
}

}  // namespace media
