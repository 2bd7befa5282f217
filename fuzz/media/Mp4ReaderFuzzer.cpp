// Opens any bytes as a recording and reads every NAL unit out of it. The
// bytes are written to a file in memory that has no name in any folder, so
// that nothing is left behind, however the run ends.
#include "media/MediaLog.h"
#include "media/Mp4Reader.h"

#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const int file = memfd_create("mp4_reader_fuzzer", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(file);
    static bool quiet = (media::SetLogHook(nullptr), true);
    (void)quiet;
    if (file < 0 || ftruncate(file, 0) != 0 || pwrite(file, data, size, 0) != ssize_t(size))
        __builtin_trap();

    media::Mp4Reader reader;
    if (reader.Open(path.c_str()) == 0) {
        reader.GetVideoWidth();
        reader.GetDuration();
        reader.GetSampleCount(true);
        static std::vector<uint8_t> buffer(media::Mp4Reader::kNaluBufferSize);
        uint32_t length = 0;
        uint64_t time = 0;
        // A small caller buffer as well, so the skipping paths run too.
        const uint32_t capacity = size % 2 ? uint32_t(buffer.size()) : 64;
        for (int units = 0; units < 100000 && reader.ReadVideoNalu(buffer.data(), capacity, &length, &time); ++units) {
            if (length < 4 || length > capacity)
                __builtin_trap();
        }
    }
    reader.Close();
    return 0;
}
