/*
 * Converts between rows of 32-bit values in the file and one array per column in memory. The
 * columns must be added before Read, since their number sets the row size. SetCount tells Read how
 * many rows to expect, while Write goes by the first column.
 */
#include "Mp4TableProperty.h"

#include "BigEndian.h"
#include "Mp4Error.h"
#include "Mp4File.h"

namespace media {

Mp4ArrayPropertyPtr Mp4TableProperty::AddColumn(const std::string& name)
{
    m_columns.push_back(std::make_shared<Mp4ArrayProperty>(name));
    return m_columns.back();
}

Mp4ArrayPropertyPtr Mp4TableProperty::GetColumn(uint32_t index) const
{
    return index < m_columns.size() ? m_columns[index] : nullptr;
}

int32_t Mp4TableProperty::Read(Mp4File* file, uint64_t limit)
{
    if (!file || m_columns.empty())
        return mp4err::kFailed;
    const uint64_t rowBytes = 4 * uint64_t(m_columns.size());
    // Computed in 64 bits and tested before the allocation: three columns make rows of 12 bytes,
    // so a limit of 120 allows 10.
    if (uint64_t(m_count) * rowBytes > limit)
        return mp4err::kFailed;  // more rows than the atom holds
    std::vector<uint8_t> bytes(size_t(m_count) * rowBytes);
    if (!bytes.empty() && file->Read(bytes.data(), uint32_t(bytes.size())) != bytes.size())
        return mp4err::kFailed;
    // Rows are appended, so a second Read adds to the columns.
    for (auto& column : m_columns)
        column->Reserve(column->Size() + m_count);
    const uint8_t* p = bytes.data();
    for (uint32_t row = 0; row < m_count; ++row)
        for (auto& column : m_columns) {
            column->Append(be::Load32(p));
            p += 4;
        }
    return mp4err::kOk;
}

int32_t Mp4TableProperty::Write(Mp4File* file)
{
    if (!file)
        return mp4err::kFailed;
    if (m_columns.empty())
        return mp4err::kOk;
    // Column 0 stands for all of them, so the columns must be equally long.
    const uint32_t rows = m_columns[0]->Size();
    std::vector<uint8_t> bytes(size_t(rows) * 4 * m_columns.size());
    uint8_t* p = bytes.data();
    for (uint32_t row = 0; row < rows; ++row)
        for (auto& column : m_columns) {
            be::Store32(p, column->Get(row));
            p += 4;
        }
    if (!bytes.empty())
        file->Write(bytes.data(), uint32_t(bytes.size()));
    return mp4err::kOk;
}

}  // namespace media
