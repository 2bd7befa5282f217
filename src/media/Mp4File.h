#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

namespace media {

// The MP4 library's only access to the disk: a buffered stream with 64-bit
// positions, big-endian integers and the bit fields of the decoder
// configuration. Writes retry after interrupted system calls. A file open
// for writing is buffered here, so that what reached the disk is always
// known, and can keep room on the disk ahead of what it holds.
class Mp4File
{
public:
    Mp4File() = default;
    ~Mp4File();
    Mp4File(const Mp4File&) = delete;
    Mp4File& operator=(const Mp4File&) = delete;

    // "wb" to write (an existing file is cut to nothing), "wx" to create a
    // new file (-18 when one of that name exists: it is left as it is), "rb"
    // to read. 0, -10 when already open, -11 on any other failure.
    int32_t Open(const char* path, const char* mode);
    void Close();
    bool IsOpen() const { return m_stream != nullptr || m_fd >= 0; }
    uint64_t GetSize() const { return m_fileSize; }

    uint64_t GetPosition() const;
    void SetPosition(uint64_t position);

    uint32_t Read(void* buffer, uint32_t n);
    uint32_t Write(const void* buffer, uint32_t n);
    // Writes straight to the file after the buffered bytes: the bytes that
    // reached the file, in order from the first.
    uint32_t WriteThrough(const void* buffer, uint32_t n);
    // Hands buffered bytes to the system; false when that failed, now or for
    // bytes buffered since the last call.
    bool Flush();

    // Keeps the disk blocks up to the position end allocated to the file;
    // false when there is no room for them. Where the file system cannot
    // allocate beyond a file's end, the file grows to end.
    bool KeepRoom(uint64_t end);
    uint64_t RoomEnd() const { return m_roomEnd; }
    bool RoomGrewFile() const { return m_roomGrewFile; }
    // Cuts the file at size (room kept beyond it is given back).
    bool Truncate(uint64_t size);

    // The system's error (errno) of the last open, write, room kept or cut
    // that failed; 0 when none did.
    int Error() const { return m_error; }

    uint64_t ReadInteger(uint32_t n);
    uint32_t WriteInteger(uint64_t value, uint32_t n);
    uint64_t ReadBits(uint32_t n);
    uint32_t WriteBits(uint64_t value, uint32_t n);

private:
    static constexpr uint32_t kBufferBytes = 64 * 1024;
    bool FlushBuffer();
    uint32_t WriteAt(const uint8_t* bytes, uint32_t n, uint64_t position);

    std::FILE* m_stream = nullptr;  // reading
    int m_fd = -1;                  // writing
    std::vector<uint8_t> m_out;     // bytes to write at m_outStart
    uint64_t m_outStart = 0;
    bool m_outLost = false;  // buffered bytes did not reach the file
    uint64_t m_roomEnd = 0;
    bool m_roomGrewFile = false;
    uint64_t m_fileSize = 0;
    uint64_t m_position = 0;  // kept here so that reads in order need no seek
    bool m_writable = false;
    int m_error = 0;
    uint64_t m_bitBuffer = 0;
    uint32_t m_bitCount = 0;
};

}  // namespace media
