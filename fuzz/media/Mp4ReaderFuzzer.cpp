// Opens any bytes as a recording and reads every NAL unit out of it.
#include "media/MediaLog.h"
#include "media/Mp4Reader.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = "/tmp/mp4_reader_fuzzer-" + std::to_string(getpid()) + ".mp4";
    static bool quiet = (media::SetLogHook(nullptr), true);
    (void)quiet;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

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
