#include "Mp4File.h"

#include "BigEndian.h"
#include "Mp4Error.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <thread>

namespace media {

Mp4File::~Mp4File()
{
    Close();
}

int32_t Mp4File::Open(const char* path, const char* mode)
{
    if (m_stream)
        return mp4err::kAlreadyOpen;
    if (!path || !mode)
        return mp4err::kCannotOpen;
    m_stream = std::fopen(path, mode);
    if (!m_stream)
        return mp4err::kCannotOpen;
    m_fileSize = 0;
    m_writable = false;
    if (std::strchr(mode, 'r')) {
        struct stat info;
        if (fstat(fileno(m_stream), &info) != 0) {
            Close();
            return mp4err::kCannotOpen;
        }
        m_fileSize = uint64_t(info.st_size);
    } else if (std::strchr(mode, 'w')) {
        m_writable = true;
    }
    m_position = 0;
    m_bitBuffer = 0;
    m_bitCount = 0;
    return mp4err::kOk;
}

void Mp4File::Close()
{
    if (m_stream)
        std::fclose(m_stream);
    m_stream = nullptr;
    m_writable = false;
    m_fileSize = 0;
    m_position = 0;
    m_bitBuffer = 0;
    m_bitCount = 0;
}

uint64_t Mp4File::GetPosition() const
{
    return m_stream ? m_position : 0;
}

void Mp4File::SetPosition(uint64_t position)
{
    if (!m_stream || (position >> 63) || position == m_position)
        return;
    if (fseeko(m_stream, off_t(position), SEEK_SET) == 0)
        m_position = position;
}

uint32_t Mp4File::Read(void* buffer, uint32_t n)
{
    if (!m_stream || !buffer || n == 0)
        return 0;
    const size_t got = std::fread(buffer, 1, n, m_stream);
    m_position += got;
    return uint32_t(got);
}

uint32_t Mp4File::Write(const void* buffer, uint32_t n)
{
    if (!m_writable || !m_stream || !buffer || n == 0)
        return 0;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    uint32_t written = 0;
    for (int attempt = 1;; ++attempt) {
        std::clearerr(m_stream);
        written += uint32_t(std::fwrite(bytes + written, 1, n - written, m_stream));
        if (attempt > 1)
            std::this_thread::yield();
        if (written == n || attempt > 100 || !std::ferror(m_stream) || errno != EINTR)
            break;
    }
    m_position += written;
    return written;
}

bool Mp4File::Flush()
{
    return m_stream && std::fflush(m_stream) == 0;
}

uint64_t Mp4File::ReadInteger(uint32_t n)
{
    if (n > 8)
        return 0;
    uint8_t bytes[8];
    if (Read(bytes, n) != n)
        return 0;
    switch (n) {
    case 1: return bytes[0];
    case 2: return be::Load16(bytes);
    case 3: return be::Load24(bytes);
    case 4: return uint64_t(int64_t(int32_t(be::Load32(bytes))));
    case 8: return be::Load64(bytes);
    default: return 0;
    }
}

uint32_t Mp4File::WriteInteger(uint64_t value, uint32_t n)
{
    if (n < 1 || n > 4)
        return 0;
    uint8_t bytes[4];
    be::StoreN(bytes, value, n);
    return Write(bytes, n);
}

uint64_t Mp4File::ReadBits(uint32_t n)
{
    if (n < 1 || n > 7)
        return 0;
    if (m_bitCount == 0) {
        m_bitBuffer = ReadInteger(1);
        m_bitCount = 8;
    }
    m_bitCount = m_bitCount > n ? m_bitCount - n : 0;
    return (m_bitBuffer >> m_bitCount) & ((1u << n) - 1);
}

uint32_t Mp4File::WriteBits(uint64_t value, uint32_t n)
{
    if (n < 1 || n > 7)
        return 0;
    if (m_bitCount == 0)
        m_bitBuffer = 0;
    value &= (1u << n) - 1;
    m_bitCount += n;
    if (m_bitCount >= 8) {
        m_bitBuffer += value;
        WriteInteger(m_bitBuffer & 0xFF, 1);
        m_bitCount = 0;
    } else {
        m_bitBuffer |= value << (8 - m_bitCount);
    }
    return 0;
}

}  // namespace media
