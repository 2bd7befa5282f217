// The MP4 writer against libavformat's mp4 muxer writing the same access
// units, and the reader against av_read_frame over the same file.
#include "BenchSupport.h"
#include "media/Mp4Reader.h"
#include "media/Mp4Writer.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

using Bytes = std::vector<uint8_t>;

struct AccessUnit
{
    std::vector<std::pair<size_t, size_t>> units;  // offset and length of each NAL unit with start code
    // Byte range of the whole access unit in Stream::bytes, end exclusive. The units lie back to
    // back inside it, so the muxer can take it as one packet.
    size_t begin = 0, end = 0;
    // True once any unit in the access unit is of type 5, an IDR slice.
    bool key = false;
};

struct Stream
{
    Bytes bytes;
    std::vector<AccessUnit> aus;
    Bytes extradata;  // the first SPS and PPS with their start codes
    int width = 704, height = 576;
};

// at points to a start code of three or four bytes; the third byte is 1 only in the short form.
// For 00 00 00 01 65 the header is at offset 4, and 0x65 & 0x1F gives 5. The header byte must
// exist, which the scan in TheStream ensures.
int NalType(const Bytes& s, size_t at)
{
    return s[at + (s[at + 2] == 1 ? 3 : 4)] & 0x1F;
}

// The first call runs ffmpeg or reads its cache and splits the stream; later calls return the same
// object. Packets may therefore point into its bytes without copying them.
const Stream& TheStream()
{
    static const Stream stream = [] {
        Stream s;
        s.bytes = mediabench::FfmpegOutput(
            "d1.h264", "-f lavfi -i testsrc2=size=704x576:rate=25 -frames:v 250 -c:v libx264 -preset ultrafast "
                       "-g 25 -bf 0 -f h264");
        std::vector<size_t> starts;
        for (size_t i = 0; i + 3 < s.bytes.size(); ++i)
            if (s.bytes[i] == 0 && s.bytes[i + 1] == 0 && s.bytes[i + 2] == 1) {
                // A zero before 00 00 01 belongs to a four-byte start code, so the unit begins one
                // byte earlier; otherwise that zero would be counted to the previous unit.
                starts.push_back(i > 0 && s.bytes[i - 1] == 0 ? i - 1 : i);
                i += 2;
            }
        bool lastSlice = false;
        for (size_t k = 0; k < starts.size(); ++k) {
            const size_t end = k + 1 < starts.size() ? starts[k + 1] : s.bytes.size();
            const int type = NalType(s.bytes, starts[k]);
            const bool slice = type >= 1 && type <= 5;
            // A new access unit opens after each slice, so parameter sets and other units ahead of
            // a slice join the picture they precede. Types 7, 8, 6, 5, 1, 1 split into {7, 8, 6,
            // 5}, {1} and {1}. This holds only while each picture is coded as a single slice.
            if (s.aus.empty() || lastSlice) {
                s.aus.emplace_back();
                s.aus.back().begin = starts[k];
            }
            s.aus.back().units.emplace_back(starts[k], end - starts[k]);
            s.aus.back().end = end;
            s.aus.back().key = s.aus.back().key || type == 5;
            if ((type == 7 || type == 8) && s.extradata.size() < 256)
                s.extradata.insert(s.extradata.end(), s.bytes.begin() + long(starts[k]), s.bytes.begin() + long(end));
            lastSlice = slice;
        }
        return s;
    }();
    return stream;
}

// Clips go to memory when the system has a memory file system, so the disk's
// own delays (shared with everything else on the machine) do not swamp the
// libraries' work; both peers write to the same place.
std::string ClipPath(const char* name)
{
    // The process id keeps runs at the same time from writing over each other's clip in the shared
    // folder.
    const std::string file = std::string("media-bench-") + name + "-" + std::to_string(getpid()) + ".mp4";
    if (access("/dev/shm", W_OK) == 0)
        return "/dev/shm/" + file;
    return mediabench::WorkPath(std::string(name) + ".mp4");
}

void WriteOurs(const std::string& path)
{
    const Stream& s = TheStream();
    media::Mp4Writer writer;
    writer.Open(path.c_str());
    writer.AddVideoTrack(1000, 40, uint16_t(s.width), uint16_t(s.height));
    writer.WriteHeader();
    for (size_t i = 0; i < s.aus.size(); ++i) {
        const AccessUnit& au = s.aus[i];
        // Our writer takes one NAL unit per call, and the flag k + 1 == size marks the last of its
        // access unit. All units of one picture share a time, 40 ms after the one before: access
        // unit 2 gets 1080.
        for (size_t k = 0; k < au.units.size(); ++k)
            writer.WriteVideo(s.bytes.data() + au.units[k].first, uint32_t(au.units[k].second), 1000 + 40 * i,
                              au.key, k + 1 == au.units.size(), 1000);
    }
    writer.Finish();
    writer.Close();
}

void WriteLibavformat(const std::string& path)
{
    const Stream& s = TheStream();
    AVFormatContext* out = nullptr;
    avformat_alloc_output_context2(&out, nullptr, "mp4", path.c_str());
    AVStream* st = avformat_new_stream(out, nullptr);
    // Only a request: avformat_write_header may choose another time base, so packet times are
    // rescaled to whatever st->time_base holds afterwards.
    st->time_base = AVRational{1, 1000};
    st->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    st->codecpar->codec_id = AV_CODEC_ID_H264;
    st->codecpar->width = s.width;
    st->codecpar->height = s.height;
    // The stream's parameters own this memory and free it with the context, so it must come from
    // FFmpeg's allocator; the zeroed padding is there for parsers that read past the end.
    st->codecpar->extradata = static_cast<uint8_t*>(av_mallocz(s.extradata.size() + AV_INPUT_BUFFER_PADDING_SIZE));
    std::memcpy(st->codecpar->extradata, s.extradata.data(), s.extradata.size());
    st->codecpar->extradata_size = int(s.extradata.size());
    avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE);
    if (avformat_write_header(out, nullptr) < 0)
        std::fprintf(stderr, "mp4 muxer refused the stream\n");
    AVPacket* packet = av_packet_alloc();
    for (size_t i = 0; i < s.aus.size(); ++i) {
        const AccessUnit& au = s.aus[i];
        // The packet only borrows the bytes of the static stream, so freeing it leaves them alone.
        packet->data = const_cast<uint8_t*>(s.bytes.data() + au.begin);
        packet->size = int(au.end - au.begin);
        // The stream is encoded without B-frames, so decoding and display order are the same and
        // one value serves for both.
        packet->pts = packet->dts = int64_t(40 * i);
        packet->duration = 40;
        packet->flags = au.key ? AV_PKT_FLAG_KEY : 0;
        packet->stream_index = 0;
        // Milliseconds, as our writer is given them, in the time base the muxer chose.
        av_packet_rescale_ts(packet, AVRational{1, 1000}, st->time_base);
        av_write_frame(out, packet);
    }
    // The trailer writes the index that makes the file readable, so it must come before the output
    // is closed and the context freed.
    av_write_trailer(out);
    av_packet_free(&packet);
    avio_closep(&out->pb);
    avformat_free_context(out);
}

void WriterOurs(benchmark::State& state)
{
    const std::string path = ClipPath("writer-ours");
    TheStream();  // made before timing
    for (auto _ : state)
        WriteOurs(path);
    std::remove(path.c_str());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(TheStream().bytes.size()));
}

void WriterLibavformat(benchmark::State& state)
{
    const std::string path = ClipPath("writer-lavf");
    TheStream();
    for (auto _ : state)
        WriteLibavformat(path);
    std::remove(path.c_str());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(TheStream().bytes.size()));
}

void ReaderOurs(benchmark::State& state)
{
    const std::string path = ClipPath("reader");
    WriteOurs(path);
    // Allocated once and reused for each unit, so the loop times opening, reading and closing but
    // not this allocation.
    std::vector<uint8_t> buffer(media::Mp4Reader::kNaluBufferSize);
    for (auto _ : state) {
        media::Mp4Reader reader;
        reader.Open(path.c_str());
        uint32_t length = 0;
        uint64_t time = 0;
        while (reader.ReadVideoNalu(buffer.data(), &length, &time))
            benchmark::DoNotOptimize(buffer.data());
        reader.Close();
    }
    std::remove(path.c_str());
}

void ReaderLibavformat(benchmark::State& state)
{
    const std::string path = ClipPath("reader");
    // Both readers are given a clip from our writer, made before timing, so they parse the same
    // layout.
    WriteOurs(path);
    AVPacket* packet = av_packet_alloc();
    for (auto _ : state) {
        AVFormatContext* in = nullptr;
        avformat_open_input(&in, path.c_str(), nullptr, nullptr);
        while (av_read_frame(in, packet) >= 0) {
            benchmark::DoNotOptimize(packet->data);
            // av_read_frame hands over a reference with each packet; without the unref the data of
            // each frame would leak.
            av_packet_unref(packet);
        }
        avformat_close_input(&in);
    }
    av_packet_free(&packet);
    std::remove(path.c_str());
}

}  // namespace

// These names must match the strings given to RunWithRatios in main.
BENCHMARK(WriterOurs)->Name("mp4/writer/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(WriterLibavformat)->Name("mp4/writer/libavformat")->Unit(benchmark::kMicrosecond);
BENCHMARK(ReaderOurs)->Name("mp4/reader/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(ReaderLibavformat)->Name("mp4/reader/libavformat")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    av_log_set_level(AV_LOG_ERROR);
    return mediabench::RunWithRatios(argc, argv,
                                     {{"mp4/writer/ours", "mp4/writer/libavformat", "250 D1 access units"},
                                      {"mp4/reader/ours", "mp4/reader/libavformat", "250 D1 access units"}});
}
