#pragma once

#include <cstdint>
#include <cstdio>

namespace media {

// The MP4 library's only access to the disk: a buffered stream with 64-bit
// positions, big-endian integers and the bit fields of the decoder
// configuration. Writes retry after interrupted system calls.
class Mp4File
{
public:
    Mp4File() = default;
    ~Mp4File();
    Mp4File(const Mp4File&) = delete;
    Mp4File& operator=(const Mp4File&) = delete;

    // "wb" to write, "rb" to read. 0, -10 when already open, -11 on failure.
    int32_t Open(const char* path, const char* mode);
    void Close();
    bool IsOpen() const { return m_stream != nullptr; }
    uint64_t GetSize() const { return m_fileSize; }

    uint64_t GetPosition() const;
    void SetPosition(uint64_t position);

    uint32_t Read(void* buffer, uint32_t n);
    uint32_t Write(const void* buffer, uint32_t n);
    // Hands buffered bytes to the system; false when that failed.
    bool Flush();

    uint64_t ReadInteger(uint32_t n);
    uint32_t WriteInteger(uint64_t value, uint32_t n);
    uint64_t ReadBits(uint32_t n);
    uint32_t WriteBits(uint64_t value, uint32_t n);

private:
    std::FILE* m_stream = nullptr;
    uint64_t m_fileSize = 0;
    uint64_t m_position = 0;  // kept here so that reads in order need no seek
    bool m_writable = false;
    uint64_t m_bitBuffer = 0;
    uint32_t m_bitCount = 0;
};

}  // namespace media
