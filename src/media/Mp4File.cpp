/*
 * Gives byte, integer and bit access to a file through a stdio stream for reading or a raw
 * descriptor for writing; Open picks which, and both share m_position. Small writes gather in
 * m_out as one contiguous run starting at m_outStart. The run goes out when it fills, when a write
 * lands elsewhere, or on Flush, WriteThrough, Truncate or Close. When a buffered write fails,
 * Flush tells of it, not the return value of Write.
 */
#include "Mp4File.h"

#include "BigEndian.h"
#include "DiskGate.h"
#include "Mp4Error.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <thread>

namespace media {

Mp4File::~Mp4File()
{
    Close();
}

int32_t Mp4File::Open(const char* path, const char* mode)
{
    if (IsOpen())
        return mp4err::kAlreadyOpen;
    if (!path || !mode)
        return mp4err::kCannotOpen;
    m_fileSize = 0;
    m_writable = false;
    m_error = 0;
    if (std::strchr(mode, 'r')) {
        m_stream = std::fopen(path, mode);
        if (!m_stream)
            return mp4err::kCannotOpen;
        struct stat info;
        if (fstat(fileno(m_stream), &info) != 0) {
            Close();
            return mp4err::kCannotOpen;
        }
        m_fileSize = uint64_t(info.st_size);
    } else if (std::strchr(mode, 'w')) {
        // "x": a file of that name, whoever made it, is never cut.
        const int create = std::strchr(mode, 'x') ? O_EXCL : O_TRUNC;
        DiskGate::Pass();
        m_fd = ::open(path, O_WRONLY | O_CREAT | create | O_CLOEXEC, 0666);
        if (m_fd < 0) {
            m_error = errno;
            return m_error == EEXIST && create == O_EXCL ? mp4err::kExists : mp4err::kCannotOpen;
        }
        m_writable = true;
    } else {
        return mp4err::kCannotOpen;
    }
    m_position = 0;
    m_bitBuffer = 0;
    m_bitCount = 0;
    return mp4err::kOk;
}

// Buffered bytes go out while the descriptor is still open, and the outcome is dropped, so a
// caller that must know calls Flush first. m_error is kept, so Error() still answers after a
// close.
void Mp4File::Close()
{
    if (m_stream)
        std::fclose(m_stream);
    m_stream = nullptr;
    if (m_fd >= 0) {
        FlushBuffer();
        ::close(m_fd);
    }
    m_fd = -1;
    m_out.clear();
    m_outStart = 0;
    m_outLost = false;
    m_roomEnd = 0;
    m_roomGrewFile = false;
    m_writable = false;
    m_fileSize = 0;
    m_position = 0;
    m_bitBuffer = 0;
    m_bitCount = 0;
}

uint64_t Mp4File::GetPosition() const
{
    return IsOpen() ? m_position : 0;
}

void Mp4File::SetPosition(uint64_t position)
{
    if (!IsOpen() || (position >> 63) || position == m_position)
        return;
    if (m_fd >= 0) {
        m_position = position;  // the buffer follows at the next write
        return;
    }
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

uint32_t Mp4File::WriteAt(const uint8_t* bytes, uint32_t n, uint64_t position)
{
    DiskGate::Pass();
    uint32_t written = 0;
    // A short write continues after the bytes already out. An interrupted call is repeated while
    // attempt is at most 100, and successful rounds count too. A result of zero is recorded as EIO
    // because errno is not set then.
    for (int attempt = 1; written < n; ++attempt) {
        const ssize_t got = ::pwrite(m_fd, bytes + written, n - written, off_t(position + written));
        if (got > 0) {
            written += uint32_t(got);
            continue;
        }
        if (got < 0 && errno == EINTR && attempt <= 100) {
            std::this_thread::yield();
            continue;
        }
        m_error = got < 0 ? errno : EIO;
        break;
    }
    return written;
}

// The buffer is emptied even on failure, so lost bytes are not retried; m_outLost remembers the
// loss until Flush or Close.
bool Mp4File::FlushBuffer()
{
    if (m_out.empty())
        return true;
    const bool complete = WriteAt(m_out.data(), uint32_t(m_out.size()), m_outStart) == m_out.size();
    if (!complete)
        m_outLost = true;
    m_out.clear();
    return complete;
}

uint32_t Mp4File::Write(const void* buffer, uint32_t n)
{
    if (!m_writable || m_fd < 0 || !buffer || n == 0)
        return 0;
    if (n >= kBufferBytes)
        return WriteThrough(buffer, n);
    // The buffer holds one run of the file; a write elsewhere starts a new one.
    const uint64_t bufferEnd = m_outStart + m_out.size();
    // A write may overlap or extend the run: with 20 bytes buffered from 100, positions 100 to 120
    // stay in the buffer, while 121 flushes it and starts a new run there.
    if (m_out.empty() || m_position < m_outStart || m_position > bufferEnd) {
        FlushBuffer();
        m_outStart = m_position;
    }
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    const size_t at = size_t(m_position - m_outStart);
    if (at + n > m_out.size())
        m_out.resize(at + n);
    std::memcpy(m_out.data() + at, bytes, n);
    m_position += n;
    if (m_out.size() >= kBufferBytes)
        FlushBuffer();
    return n;
}

uint32_t Mp4File::WriteThrough(const void* buffer, uint32_t n)
{
    if (!m_writable || m_fd < 0 || !buffer || n == 0)
        return 0;
    if (!FlushBuffer())
        return 0;
    const uint32_t written = WriteAt(static_cast<const uint8_t*>(buffer), n, m_position);
    m_position += written;
    return written;
}

bool Mp4File::Flush()
{
    if (m_stream)
        return std::fflush(m_stream) == 0;
    if (m_fd < 0)
        return false;
    // m_outLost catches a flush that failed inside an earlier Write; clearing it below means one
    // loss is reported once.
    const bool flushed = FlushBuffer() && !m_outLost;
    m_outLost = false;
    return flushed;
}

bool Mp4File::KeepRoom(uint64_t end)
{
    if (m_fd < 0 || (end >> 62))
        return false;
    if (end <= m_roomEnd)
        return true;
    // Room past the largest file this process may write is no room at all.
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && end > limit.rlim_cur) {
        m_error = EFBIG;
        return false;
    }
    DiskGate::Pass();
    // Just the part beyond m_roomEnd is requested: with room up to 1000, a call for 1500 allocates
    // 500 bytes from 1000.
    const off_t from = off_t(m_roomEnd), length = off_t(end - m_roomEnd);
    // Blocks allocated beyond the end leave the file's size as written; a
    // file system that cannot do that gets the file grown to the end.
    int result = 0;
    do
        result = ::fallocate(m_fd, FALLOC_FL_KEEP_SIZE, from, length) == 0 ? 0 : errno;
    while (result == EINTR);
    if (result == EOPNOTSUPP) {
        // posix_fallocate returns its error instead of setting errno, so result takes it directly.
        do
            result = posix_fallocate(m_fd, from, length);
        while (result == EINTR);
        if (result == 0)
            m_roomGrewFile = true;
    }
    if (result != 0) {
        m_error = result;
        return false;
    }
    m_roomEnd = end;
    return true;
}

bool Mp4File::Truncate(uint64_t size)
{
    // Buffered bytes go out before the cut; written afterwards, they could grow the file again.
    if (m_fd < 0 || !FlushBuffer())
        return false;
    DiskGate::Pass();
    if (::ftruncate(m_fd, off_t(size)) != 0) {
        m_error = errno;
        return false;
    }
    m_roomEnd = std::min(m_roomEnd, size);
    return true;
}

// Zero stands for a short read, an unsupported width and a stored zero alike.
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
    // Four-byte values are sign-extended: 0xFFFFFFFF comes back as 0xFFFFFFFFFFFFFFFF, so a caller
    // that wants 32 bits narrows the result.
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
    // Bits are taken from the high end: for the byte 0xB0, 2 bits leave a count of 6 and give 0xB0
    // >> 6 = 2; 3 more give (0xB0 >> 3) & 7 = 6.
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
        // Fields fill the byte from the top: 2 bits of value 2 store 2 << 6 = 0x80, then 3 bits of
        // value 6 add 6 << 3 = 0x30, making 0xB0. Nothing is written until the count reaches 8.
        m_bitBuffer |= value << (8 - m_bitCount);
    }
    return 0;
}

}  // namespace media
