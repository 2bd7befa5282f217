/*
 * Makes the H.264 test streams, splits them into units and pictures, and records them as clips.
 * The stream paths go through Cached, which calls ffmpeg or the start code rewrite only when no
 * file exists for that key. WriteClip chains ReadFile, SplitNalUnits and AccessUnits, then feeds
 * the writer. Making a stream reports no error of its own: a missing file reads back as empty
 * bytes, which the tests then notice.
 */
#include "MediaFixtures.h"

#include "TestEnvironment.h"
#include "media/Mp4Writer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace mediatest {
namespace fs = std::filesystem;

const std::vector<StreamShape>& Streams()
{
    static const std::vector<StreamShape> streams = {
        {"cif", 352, 288, 60},
        {"hd", 1920, 1080, 30},
        {"small", 320, 180, 40},
    };
    return streams;
}

namespace {

std::string FixtureDir()
{
    const fs::path dir = fs::path(testenv::binaryDir().toStdString()) / "fixtures";
    fs::create_directories(dir);
    return dir.string();
}

std::string Command(const StreamShape& shape, const std::string& out)
{
    return "ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i testsrc2=size=" + std::to_string(shape.width) +
           "x" + std::to_string(shape.height) + ":rate=25 -frames:v " + std::to_string(shape.frames) +
           " -c:v libx264 -preset ultrafast -g 25 -bf 0 -f h264 " + out;
}

// Writes through a private temporary name and renames, so that test
// processes running side by side never see half a file.
template <typename Make>
std::string Cached(const std::string& key, const std::string& name, Make make)
{
    // The key's hash is in the name, so a changed command gets a new file instead of reusing the
    // old one.
    const std::string path =
        FixtureDir() + "/" + name + "-" + std::to_string(std::hash<std::string>()(key)) + ".h264";
    if (fs::exists(path))
        return path;
    // The process id keeps parallel runs apart, and staying in the same folder keeps the rename on
    // one file system.
    const std::string temp = path + ".tmp" + std::to_string(getpid());
    make(temp);
    std::error_code error;
    fs::rename(temp, path, error);  // a failed command leaves no file, and the test fails on it
    return path;
}

}  // namespace

std::string StreamPath(const StreamShape& shape)
{
    // "OUT" stands in for the path in the key, because the real temporary name differs between
    // processes and would defeat the cache.
    return Cached(Command(shape, "OUT"), shape.name, [&](const std::string& temp) {
        Run(Command(shape, temp));
    });
}

std::string FourByteStreamPath(const StreamShape& shape)
{
    const std::string source = StreamPath(shape);
    // The suffix separates this key from the source stream's, while a change to the encoder
    // command still renews both.
    return Cached(Command(shape, "OUT") + " | four-byte start codes", std::string(shape.name) + "-4",
                  [&](const std::string& temp) { WriteFile(temp, WithFourByteStartCodes(ReadFile(source))); });
}

std::string BPictureStreamPath()
{
    const std::string command =
        "ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i testsrc2=size=352x288:rate=25 -frames:v 60 "
        "-c:v libx264 -preset veryfast -profile:v high -g 25 -bf 2 -pix_fmt yuv420p -f h264 ";
    return Cached(command + "OUT", "high-b", [&](const std::string& temp) { Run(command + temp); });
}

Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::string ScratchDir(const std::string& name)
{
    return testenv::scratchDir(QString::fromStdString(name)).toStdString();
}

std::string Run(const std::string& command, int* status)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        if (status)
            *status = -1;
        return output;
    }
    char buffer[4096];
    size_t got;
    // Appends by length, so zero bytes in the output are kept.
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, got);
    const int result = pclose(pipe);
    // A command that did not exit normally, such as one ended by a signal, gives -1.
    if (status)
        *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    return output;
}

bool HaveTool(const char* tool)
{
    int status = 0;
    Run(std::string("command -v ") + tool + " >/dev/null 2>&1", &status);
    return status == 0;
}

std::vector<Bytes> SplitNalUnits(const Bytes& s)
{
    std::vector<size_t> starts;  // positions of start codes
    // Adding to i rather than subtracting from size() keeps streams under three bytes from
    // wrapping the unsigned bound.
    for (size_t i = 0; i + 3 <= s.size(); ++i) {
        if (s[i] == 0 && s[i + 1] == 0 && s[i + 2] == 1) {
            // A zero just before belongs to a 4-byte code: 0 0 0 1 matches at index 1 but starts
            // at 0.
            starts.push_back(i > 0 && s[i - 1] == 0 ? i - 1 : i);
            i += 2;
        }
    }
    std::vector<Bytes> units;
    for (size_t k = 0; k < starts.size(); ++k) {
        const size_t end = k + 1 < starts.size() ? starts[k + 1] : s.size();
        units.emplace_back(s.begin() + long(starts[k]), s.begin() + long(end));
    }
    return units;
}

Bytes WithFourByteStartCodes(const Bytes& stream)
{
    Bytes out;
    for (const Bytes& unit : SplitNalUnits(stream)) {
        // Split units begin 0 0 1 or 0 0 0 1, so the third byte tells the two forms apart.
        if (unit[2] == 1)
            out.push_back(0);
        out.insert(out.end(), unit.begin(), unit.end());
    }
    return out;
}

// The unit must hold at least three bytes, as those from SplitNalUnits do. The low five bits are
// the type: 0x65 gives 5.
int NalType(const Bytes& unit)
{
    const size_t sc = unit[2] == 1 ? 3 : 4;
    return unit.size() > sc ? unit[sc] & 0x1F : -1;
}

std::vector<std::vector<Bytes>> AccessUnits(const std::vector<Bytes>& units)
{
    std::vector<std::vector<Bytes>> aus;
    bool lastWasSlice = false;
    for (const Bytes& unit : units) {
        const int type = NalType(unit);
        const bool slice = type >= 1 && type <= 5;
        const size_t sc = unit[2] == 1 ? 3 : 4;
        // The slice header opens with the first macroblock's number, and 0 is coded as a single 1
        // bit, so a set top bit marks a new picture.
        const bool firstSlice = slice && unit.size() > sc + 1 && (unit[sc + 1] & 0x80);
        // Parameter sets after a slice open the next picture and the slice behind them joins it:
        // SPS PPS IDR P P becomes {SPS PPS IDR}, {P}, {P}.
        if (aus.empty() || (lastWasSlice && (!slice || firstSlice)))
            aus.emplace_back();
        aus.back().push_back(unit);
        lastWasSlice = slice;
    }
    return aus;
}

ClipInfo WriteClip(const std::string& streamPath, const std::string& clipPath, int width, int height)
{
    ClipInfo info;
    media::Mp4Writer writer;
    if (writer.Open(clipPath.c_str()) != 0)
        return info;
    writer.AddVideoTrack(1000, 40, uint16_t(width), uint16_t(height));
    writer.WriteHeader();
    const auto aus = AccessUnits(SplitNalUnits(ReadFile(streamPath)));
    for (size_t i = 0; i < aus.size(); ++i) {
        // Found before writing, because the units ahead of the IDR slice must carry the same sync
        // flag.
        bool key = false;
        for (const Bytes& unit : aus[i])
            key = key || NalType(unit) == 5;
        for (size_t k = 0; k < aus[i].size(); ++k)
            writer.WriteVideo(aus[i][k].data(), uint32_t(aus[i][k].size()), 1000 + 40 * i, key ? 1 : 0,
                              k + 1 == aus[i].size(), 1000);
        ++info.samples;
        info.syncSamples += key ? 1 : 0;
    }
    writer.Finish();
    writer.Close();
    return info;
}

std::string FfmpegMd5(const std::string& path)
{
    // Error text is merged into the result, so a decode that prints errors does not compare equal
    // to one that prints only the sum.
    return Run("ffmpeg -nostdin -hide_banner -loglevel error -i " + path + " -f md5 - 2>&1");
}

}  // namespace mediatest
