// The colour conversion of decoded pictures against swscale's conversion to
// bottom-up BGR24 (a negative destination stride); and the conversion for
// the screen (upright 32-bit at the size a tile shows, scaled by the nearest
// pixel in the same pass) against swscale scaling and converting in one pass.
#include "BenchSupport.h"
#include "media/CVideoFormatConvert.h"

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <cstring>
#include <memory>

namespace {

struct Size
{
    // Part of both the benchmark name and the cached picture's file name, so it must be unique
    // among the sizes.
    const char* name;
    int width, height;
};
// RegisterShown takes the d1 entry by its index 1, so the order matters here.
const Size kSizes[] = {{"cif", 352, 288}, {"d1", 704, 576}, {"1080p", 1920, 1080}};

// One testsrc2 picture in a frame with the decoder's padded strides.
std::shared_ptr<AVFrame> Picture(const Size& size)
{
    const std::string dims = std::to_string(size.width) + "x" + std::to_string(size.height);
    const auto raw = mediabench::FfmpegOutput(
        std::string("picture-") + size.name + ".yuv",
        "-f lavfi -i testsrc2=size=" + dims + " -frames:v 1 -pix_fmt yuv420p -f rawvideo");
    // av_frame_free takes the address of the pointer, hence the lambda; it releases the planes
    // along with the frame.
    std::shared_ptr<AVFrame> frame(av_frame_alloc(), [](AVFrame* f) { av_frame_free(&f); });
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = size.width;
    frame->height = size.height;
    // The buffer's size is worked out from the format, width and height, so those must be set
    // first. Aligning to 64 can make linesize larger than the width, which is why the rows below
    // are copied one at a time.
    av_frame_get_buffer(frame.get(), 64);
    const uint8_t* p = raw.data();
    // A full luma plane and two quarter-size chroma planes take one and a half bytes a pixel: 352
    // x 288 needs 152,064 bytes. A shorter result, such as the empty one after a failed ffmpeg
    // run, selects the pattern.
    const bool have = raw.size() >= size_t(size.width) * size.height * 3 / 2;
    for (int plane = 0; plane < 3; ++plane) {
        // Plane 0 is luma at full size; the two chroma planes are halved both ways, so 704 x 576
        // becomes 352 x 288.
        const int w = plane ? size.width / 2 : size.width, h = plane ? size.height / 2 : size.height;
        for (int row = 0; row < h; ++row) {
            uint8_t* d = frame->data[plane] + row * frame->linesize[plane];
            if (have)
                std::memcpy(d, p, size_t(w));
            else
                for (int x = 0; x < w; ++x)
                    d[x] = uint8_t(x * 7 + row * 3 + plane * 50);  // no ffmpeg: a pattern
            p += w;
        }
    }
    return frame;
}

// Serves each of the code paths: the caller picks one, and the picture, tables and output buffer
// are prepared before the loop so that only the conversion is timed.
void Ours(benchmark::State& state, Size size, media::CVideoFormatConvert::Path path)
{
    const auto frame = Picture(size);
    media::CVideoFormatConvert convert;
    convert.InitTables();
    convert.SetPath(path);
    std::vector<uint8_t> out(size_t(size.width) * size.height * 3);
    for (auto _ : state) {
        convert.Yuv420ToRgb24(frame->data[0], frame->linesize[0], frame->data[1], frame->linesize[1],
                              frame->data[2], frame->linesize[2], out.data(), size.width, size.height);
        benchmark::DoNotOptimize(out.data());
    }
}

void Swscale(benchmark::State& state, Size size)
{
    const auto frame = Picture(size);
    // Source and destination have the same size, so this context changes only the pixel format and
    // does no scaling.
    SwsContext* sws = sws_getContext(size.width, size.height, AV_PIX_FMT_YUV420P, size.width, size.height,
                                     AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr);
    std::vector<uint8_t> out(size_t(size.width) * size.height * 3);
    // Output starts at the last row and the negative stride walks back to the first, which gives
    // the bottom-up layout. For cif a row is 1056 bytes, so writing starts at 287 x 1056 = 303,072
    // in a buffer of 304,128.
    uint8_t* dst[4] = {out.data() + size_t(size.height - 1) * size.width * 3, nullptr, nullptr, nullptr};
    const int dstStride[4] = {-size.width * 3, 0, 0, 0};
    for (auto _ : state) {
        sws_scale(sws, frame->data, frame->linesize, 0, size.height, dst, dstStride);
        benchmark::DoNotOptimize(out.data());
    }
    sws_freeContext(sws);
}

// A tile of the 16-tile grid on a 1280 x 800 live page, the picture's own
// size, and the page's one tile.
struct Shown
{
    const char* name;
    int width, height;
};

// Unlike Ours, the output size is independent of the picture's, so scaling is part of the timed
// call.
void OursShown(benchmark::State& state, Size size, Shown shown, media::CVideoFormatConvert::Path path)
{
    const auto frame = Picture(size);
    media::CVideoFormatConvert convert;
    convert.InitTables();
    convert.SetPath(path);
    std::vector<uint32_t> out(size_t(shown.width) * shown.height);
    for (auto _ : state) {
        convert.Yuv420ToArgb32(frame->data[0], frame->linesize[0], frame->data[1], frame->linesize[1],
                               frame->data[2], frame->linesize[2], size.width, size.height, out.data(), shown.width,
                               shown.width, shown.height);
        benchmark::DoNotOptimize(out.data());
    }
}

// flags chooses the scaler: SWS_POINT takes the nearest pixel, as our conversion does, while
// SWS_FAST_BILINEAR blends neighbours and so does different work.
void SwscaleShown(benchmark::State& state, Size size, Shown shown, int flags)
{
    const auto frame = Picture(size);
    SwsContext* sws = sws_getContext(size.width, size.height, AV_PIX_FMT_YUV420P, shown.width, shown.height,
                                     AV_PIX_FMT_BGRA, flags, nullptr, nullptr, nullptr);
    std::vector<uint32_t> out(size_t(shown.width) * shown.height);
    uint8_t* dst[4] = {reinterpret_cast<uint8_t*>(out.data()), nullptr, nullptr, nullptr};
    // Four bytes a pixel with no padding between rows, so a 316-pixel tile has a stride of 1264;
    // the positive sign keeps the picture upright.
    const int dstStride[4] = {shown.width * 4, 0, 0, 0};
    for (auto _ : state) {
        sws_scale(sws, frame->data, frame->linesize, 0, size.height, dst, dstStride);
        benchmark::DoNotOptimize(out.data());
    }
    sws_freeContext(sws);
}

// Each shown size adds four benchmarks and three ratios, so the four sizes make 16 benchmarks and
// 12 ratios. Nothing runs here; the ratios are only appended for the later run.
void RegisterShown(std::vector<mediabench::Ratio>& ratios, media::CVideoFormatConvert::Path best)
{
    using Path = media::CVideoFormatConvert::Path;
    const Size d1 = kSizes[1];
    // The four tiles of the live page, narrower than the picture; the one
    // tile, larger than the picture: converted and widened in one pass.
    const Shown shownSizes[] = {Shown{"tile16", 316, 196}, Shown{"tile4", 477, 325},
                                Shown{"own-size", d1.width, d1.height}, Shown{"one-tile", 960, 657}};
    for (const Shown& shown : shownSizes) {
        const std::string tag = std::string("d1-to-") + shown.name;
        // The same strings serve for registration and in the ratios. RunWithRatios finds results
        // by name, and a name that does not match makes its ratio disappear without a message.
        const std::string ours = "shown/ours/" + tag, scalar = "shown/scalar/" + tag;
        const std::string point = "shown/swscale-point/" + tag, bilinear = "shown/swscale-fast-bilinear/" + tag;
        benchmark::RegisterBenchmark(ours.c_str(), OursShown, d1, shown, best)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(scalar.c_str(), OursShown, d1, shown, Path::Scalar)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(point.c_str(), SwscaleShown, d1, shown, SWS_POINT)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(bilinear.c_str(), SwscaleShown, d1, shown, SWS_FAST_BILINEAR)
            ->Unit(benchmark::kMicrosecond);
        const std::string path = std::string("path ") + media::CVideoFormatConvert::PathName(best);
        ratios.push_back({ours, point, path});
        ratios.push_back({ours, bilinear, path});
        ratios.push_back({scalar, point, "path scalar"});
    }
}

}  // namespace

int main(int argc, char** argv)
{
    using Path = media::CVideoFormatConvert::Path;
    // If the best path is Scalar itself, the ours and scalar entries time the same code and their
    // ratios should nearly agree.
    const Path best = media::CVideoFormatConvert::BestPath();
    std::vector<mediabench::Ratio> ratios;
    for (const Size& size : kSizes) {
        const std::string ours = std::string("convert/ours/") + size.name;
        const std::string scalar = std::string("convert/scalar/") + size.name;
        const std::string peer = std::string("convert/swscale/") + size.name;
        // The arguments after the function are stored and passed to it behind the state on each
        // run, so size is copied and need not outlive the loop.
        benchmark::RegisterBenchmark(ours.c_str(), Ours, size, best)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(scalar.c_str(), Ours, size, Path::Scalar)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(peer.c_str(), Swscale, size)->Unit(benchmark::kMicrosecond);
        ratios.push_back({ours, peer, std::string("path ") + media::CVideoFormatConvert::PathName(best)});
        ratios.push_back({scalar, peer, "path scalar"});
        // The narrower vector path too, where the processor has a wider one.
        if (best == Path::Avx512) {
            const std::string avx2 = std::string("convert/avx2/") + size.name;
            benchmark::RegisterBenchmark(avx2.c_str(), Ours, size, Path::Avx2)->Unit(benchmark::kMicrosecond);
            ratios.push_back({avx2, peer, "path avx2"});
        }
    }
    RegisterShown(ratios, best);
    // The registered benchmarks run only in this call, so registration and the list of ratios must
    // be complete before it.
    return mediabench::RunWithRatios(argc, argv, ratios);
}
