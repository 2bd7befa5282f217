#pragma once

#include "Mp4ArrayProperty.h"

namespace media {

// Rows of 32-bit columns; the row count is the value of the field before it.
class Mp4TableProperty : public Mp4Property
{
public:
    explicit Mp4TableProperty(const std::string& name) : Mp4Property(kTable, 0, name) {}

    Mp4ArrayPropertyPtr AddColumn(const std::string& name);
    Mp4ArrayPropertyPtr GetColumn(uint32_t index) const;
    uint32_t ColumnCount() const { return uint32_t(m_columns.size()); }

    int32_t Read(Mp4File* file, uint64_t limit) override;
    int32_t Write(Mp4File* file) override;

private:
    std::vector<Mp4ArrayPropertyPtr> m_columns;
};

}  // namespace media
