#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace media {

class Mp4File;

// One field of an atom: it knows its kind, width and name and reads and
// writes itself big-endian.
class Mp4Property
{
public:
    enum PropertyKind : int32_t {
        kInteger = 1,
        kFixed = 2,
        kBits = 3,
        kBytes = 4,
        kString = 5,
        kTable = 6,
        kDescriptor = 7,
        kArray = 8,
        kSizeTable = 9,
    };

    // width: bytes for integers, fixed point, bytes and strings (0 = a string
    // to the end of its atom), bits for bit fields.
    Mp4Property(int32_t kind, uint32_t width, const std::string& name);
    virtual ~Mp4Property() = default;

    virtual uint64_t GetValue() const;
    virtual void SetCount(uint32_t count) { m_count = count; }
    // limit: bytes left in the atom and the file, which no read passes.
    virtual int32_t Read(Mp4File* file, uint64_t limit);
    virtual int32_t Write(Mp4File* file);

    int32_t Kind() const { return m_kind; }
    const std::string& Name() const { return m_name; }
    bool HasName(const char* name) const;
    uint32_t Width() const { return m_width; }
    uint32_t Count() const { return m_count; }

    void SetValue(uint64_t value);
    float GetFloat() const;
    void SetFloat(float value);
    void SetString(const std::string& text);
    std::string GetString() const;
    void SetBytes(const uint8_t* bytes, uint32_t n);

protected:
    int32_t m_kind;
    std::string m_name;
    uint32_t m_width;
    uint32_t m_count = 0;
    uint64_t m_value = 0;
    float m_float = 0;
    std::vector<uint8_t> m_data;

private:
    int32_t ReadFixed(Mp4File* file);
    int32_t ReadString(Mp4File* file, uint64_t limit);
    int32_t WriteFixed(Mp4File* file);
};

using Mp4PropertyPtr = std::shared_ptr<Mp4Property>;

}  // namespace media
