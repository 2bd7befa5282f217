#pragma once

#include "TestEnvironment.h"

#include <cstdint>
#include <string>
#include <vector>

// Skips a test when a tool is missing, or fails it where CI requires every tool.
#define MEDIA_REQUIRE_TOOL(tool)                                                   \
    do {                                                                           \
        if (!mediatest::HaveTool(tool)) {                                          \
            ASSERT_FALSE(testenv::servicesRequired()) << tool << " is missing";    \
            GTEST_SKIP() << tool << " is missing";                                 \
        }                                                                          \
    } while (0)

// H.264 test streams made by the ffmpeg command line once per build folder
// (keyed by their command), and the helpers the media tests share.
namespace mediatest {

using Bytes = std::vector<uint8_t>;

struct StreamShape
{
    const char* name;
    int width;
    int height;
    int frames;
};

// The fixture streams: CIF, a 1080-line stream (cropped) and a small cropped one.
const std::vector<StreamShape>& Streams();

// Path of the raw stream as libx264 writes it (3-byte start codes inside
// access units); generated on first use.
std::string StreamPath(const StreamShape& shape);
// The same stream with every start code 4 bytes long, as devices send it.
std::string FourByteStreamPath(const StreamShape& shape);
// A CIF stream of 60 pictures in High profile with two B pictures between
// references (shown in another order than decoded), as some cameras send it.
std::string BPictureStreamPath();

Bytes ReadFile(const std::string& path);
void WriteFile(const std::string& path, const Bytes& bytes);
// A fresh scratch folder for one test.
std::string ScratchDir(const std::string& name);

// Runs a shell command; its standard output, and the exit status in *status.
std::string Run(const std::string& command, int* status = nullptr);
bool HaveTool(const char* tool);

// NAL units of an Annex B stream, each with its own start code (3 or 4 bytes).
std::vector<Bytes> SplitNalUnits(const Bytes& stream);
Bytes WithFourByteStartCodes(const Bytes& stream);
int NalType(const Bytes& unit);
// Access units: lists of NAL units, one picture each.
std::vector<std::vector<Bytes>> AccessUnits(const std::vector<Bytes>& units);

struct ClipInfo
{
    int samples = 0;
    int syncSamples = 0;
};
// Writes the stream as the tile would: one WriteVideo per NAL unit, the last
// unit of each access unit ending the sample, 40 ms apart from 1000 ms on.
ClipInfo WriteClip(const std::string& streamPath, const std::string& clipPath, int width, int height);

// MD5 text of the pictures of a stream or clip as ffmpeg decodes them.
std::string FfmpegMd5(const std::string& path);

}  // namespace mediatest
