/*
 * Holds the atoms of an MP4 file as a tree in which the four-character type decides an atom's
 * fields and whether it has children. Construction lays out the fields, and Generate adds default
 * values and the children a new atom starts with; atoms read from a file skip Generate and take
 * their content from there. Dotted paths lead to atoms, fields and table columns. Writing goes
 * depth first and fills in each size once the content is out; reading follows the same field
 * order, so the layout in CreateProperties serves both directions.
 */
#include "Mp4Atom.h"

#include "BigEndian.h"
#include "Mp4DescriptorProperty.h"
#include "Mp4Error.h"
#include "Mp4File.h"
#include "Mp4SizeTableProperty.h"
#include "Mp4TableProperty.h"

#include <cstring>

namespace media {
namespace {

using K = Mp4Property::PropertyKind;

// Compares exactly four bytes, so both sides need that many; short codes carry their padding, as
// "url " does.
bool Is(const char* type, const char* name)
{
    return std::memcmp(type, name, 4) == 0;
}

// The identity transform: 0x00010000 is 1.0 with 16 fraction bits, and the last entry, 0x40000000,
// is 1.0 with 30.
const uint32_t kUnityMatrix[9] = {0x00010000, 0, 0, 0, 0x00010000, 0, 0, 0, 0x40000000};

void SetMatrix(const Mp4PropertyPtr& property)
{
    if (!property)
        return;
    uint8_t bytes[36];
    for (int i = 0; i < 9; ++i)
        be::Store32(bytes + 4 * i, kUnityMatrix[i]);
    property->SetBytes(bytes, sizeof bytes);
}

// The fields of the sample entries: they share their first two.
void AddSampleEntryHead(Mp4Atom& atom)
{
    atom.AddProperty(K::kBytes, 6, "reserved1");
    atom.AddProperty(K::kInteger, 2, "dataReferenceIndex");
    atom.AddProperty(K::kInteger, 2, "version");
    atom.AddProperty(K::kInteger, 2, "level");
    atom.AddProperty(K::kInteger, 4, "vendor");
}

// Cuts at each dot, so "mdia.minf" gives two parts. Null or empty text gives none, while a
// trailing dot leaves an empty last part.
std::vector<std::string> SplitPath(const char* path)
{
    std::vector<std::string> parts;
    if (!path || !*path)
        return parts;
    std::string current;
    for (const char* p = path; *p; ++p) {
        if (*p == '.') {
            parts.push_back(current);
            current.clear();
        } else {
            current.push_back(*p);
        }
    }
    parts.push_back(current);
    return parts;
}

}  // namespace

Mp4Atom::Mp4Atom(const char* type)
{
    // Stops at the end of a shorter code and does not run past it. A null type copies nothing.
    for (int i = 0; type && i < 4 && type[i]; ++i)
        m_type[i] = type[i];
    CreateProperties();
}

bool Mp4Atom::IsType(const char* type) const
{
    return std::strncmp(m_type, type, 4) == 0;
}

// Fields are written and read in the order they are added here, so the order of the calls is the
// file layout. Kinds not listed, tables among them, give null and add nothing; tables come through
// AddTable.
Mp4PropertyPtr Mp4Atom::AddProperty(int32_t kind, uint32_t width, const char* name)
{
    Mp4PropertyPtr property;
    switch (kind) {
    case K::kDescriptor: property = std::make_shared<Mp4DescriptorProperty>(name); break;
    case K::kSizeTable: property = std::make_shared<Mp4SizeTableProperty>(name); break;
    case K::kInteger: case K::kFixed: case K::kBits: case K::kBytes: case K::kString:
        property = std::make_shared<Mp4Property>(kind, width, name);
        break;
    default:
        return nullptr;
    }
    m_properties.push_back(property);
    return property;
}

void Mp4Atom::AddVersionAndFlags()
{
    AddProperty(K::kInteger, 1, "version");
    AddProperty(K::kInteger, 3, "flags");
}

// A table does not know its own row count when read: ReadProperties takes it from the field just
// before. Each table must therefore be added directly after its count.
void Mp4Atom::AddTable(const char* name, std::initializer_list<const char*> columns)
{
    auto table = std::make_shared<Mp4TableProperty>(name);
    for (const char* column : columns)
        table->AddColumn(column);
    m_properties.push_back(table);
}

// Lays out the fields for the type. A type that matches no branch, such as mdat, gets no fields
// and is no container; its content is then passed over on reading by means of its size.
int32_t Mp4Atom::CreateProperties()
{
    const char* t = m_type;
    if (t[0] == 0)
        return mp4err::kFailed;
    if (Is(t, "root") || Is(t, "moov") || Is(t, "trak") || Is(t, "mdia") || Is(t, "minf") || Is(t, "dinf") ||
        Is(t, "stbl") || Is(t, "edts")) {
        m_container = true;
    } else if (Is(t, "ftyp")) {
        AddProperty(K::kString, 4, "majorBrand");
        AddProperty(K::kInteger, 4, "minorVersion");
        // Width 0 marks text without a fixed length; on reading it takes all that is left of the
        // atom.
        AddProperty(K::kString, 0, "brands");
    } else if (Is(t, "free")) {
        AddProperty(K::kBytes, 16, "reserved1");
    } else if (Is(t, "mvhd")) {
        AddVersionAndFlags();
        for (const char* name : {"creationTime", "modificationTime", "timeScale", "duration"})
            AddProperty(K::kInteger, 4, name);
        AddProperty(K::kFixed, 4, "rate");
        AddProperty(K::kFixed, 2, "volume");
        AddProperty(K::kBytes, 10, "reserved1");
        AddProperty(K::kBytes, 60, "reserved2");
        AddProperty(K::kInteger, 4, "nextTrackId");
    } else if (Is(t, "iods") || Is(t, "esds")) {
        AddVersionAndFlags();
        AddProperty(K::kDescriptor, 0, "descriptor");
    } else if (Is(t, "tkhd")) {
        AddVersionAndFlags();
        for (const char* name : {"creationTime", "modificationTime", "trackId", "reserved1", "duration"})
            AddProperty(K::kInteger, 4, name);
        AddProperty(K::kBytes, 12, "reserved2");
        AddProperty(K::kFixed, 2, "volume");
        AddProperty(K::kInteger, 2, "reserved3");
        AddProperty(K::kBytes, 36, "matrix");
        AddProperty(K::kFixed, 4, "width");
        AddProperty(K::kFixed, 4, "height");
    } else if (Is(t, "mdhd")) {
        AddVersionAndFlags();
        for (const char* name : {"creationTime", "modificationTime", "timeScale", "duration"})
            AddProperty(K::kInteger, 4, name);
        AddProperty(K::kInteger, 2, "language");
        AddProperty(K::kInteger, 2, "quality");
    } else if (Is(t, "hdlr")) {
        AddVersionAndFlags();
        AddProperty(K::kString, 4, "type");
        AddProperty(K::kString, 4, "handlerType");
        AddProperty(K::kString, 4, "manufacturer");
        AddProperty(K::kBytes, 9, "reserved1");
    } else if (Is(t, "vmhd")) {
        AddVersionAndFlags();
        AddProperty(K::kBytes, 8, "reserved");
    } else if (Is(t, "smhd")) {
        AddVersionAndFlags();
        AddProperty(K::kBytes, 4, "reserved");
    } else if (Is(t, "dref") || Is(t, "stsd")) {
        // Both a container and a holder of fields: the fields come first in the file, the children
        // after them.
        m_container = true;
        AddVersionAndFlags();
        AddProperty(K::kInteger, 4, "entryCount");
    } else if (Is(t, "url ")) {
        AddVersionAndFlags();
    } else if (Is(t, "avc1")) {
        m_container = true;
        AddSampleEntryHead(*this);
        AddProperty(K::kInteger, 4, "temporalQuality");
        AddProperty(K::kInteger, 4, "spatialQuality");
        AddProperty(K::kInteger, 2, "width");
        AddProperty(K::kInteger, 2, "height");
        AddProperty(K::kFixed, 4, "hor");
        AddProperty(K::kFixed, 4, "ver");
        AddProperty(K::kInteger, 4, "dataSize");
        AddProperty(K::kInteger, 2, "frameCount");
        AddProperty(K::kString, 32, "compressorName");
        AddProperty(K::kInteger, 2, "depth");
        AddProperty(K::kInteger, 2, "colorTable");
    } else if (Is(t, "avcC")) {
        for (const char* name : {"configurationVersion", "AVCProfileIndication", "profile_compatibility",
                                 "AVCLevelIndication", "lengthSizeMinusOne"})
            AddProperty(K::kInteger, 1, name);
        // These two bit fields fill one byte together. With reserved2 at 7 and one parameter set
        // the byte is 7 * 32 + 1 = 0xE1. The 5-bit count is also the row count of the size table
        // that follows.
        AddProperty(K::kBits, 3, "reserved2");
        AddProperty(K::kBits, 5, "numOfSequenceParameterSets");
        AddProperty(K::kSizeTable, 0, "sequenceEntries");
        AddProperty(K::kInteger, 1, "numOfPictureParameterSets");
        AddProperty(K::kSizeTable, 0, "pictureEntries");
    } else if (Is(t, "mp4a")) {
        m_container = true;
        AddSampleEntryHead(*this);
        for (const char* name : {"channels", "sampleSize", "packetSize"})
            AddProperty(K::kInteger, 2, name);
        AddProperty(K::kInteger, 4, "sampleRate");
        AddProperty(K::kInteger, 2, "reserved2");
    } else if (Is(t, "samr")) {
        m_container = true;
        AddSampleEntryHead(*this);
        AddProperty(K::kInteger, 2, "channels");
        AddProperty(K::kInteger, 2, "sampleSize");
        AddProperty(K::kBytes, 4, "reserved2");
        AddProperty(K::kInteger, 2, "timeScale");
        AddProperty(K::kInteger, 2, "reserved3");
    } else if (Is(t, "damr")) {
        AddProperty(K::kInteger, 4, "vendor");
        AddProperty(K::kInteger, 1, "decoderVersion");
        AddProperty(K::kInteger, 2, "modeSet");
        AddProperty(K::kInteger, 1, "modeChangePeriod");
        AddProperty(K::kInteger, 1, "framesPerSample");
    } else if (Is(t, "stts")) {
        AddVersionAndFlags();
        AddProperty(K::kInteger, 4, "entryCount");
        AddTable("entries", {"sampleCount", "sampleDelta"});
    } else if (Is(t, "elst")) {
        AddVersionAndFlags();
        AddProperty(K::kInteger, 4, "entryCount");
        AddTable("entries", {"segmentDuration", "mediaTime", "mediaRate"});
    } else if (Is(t, "ctts")) {
        AddVersionAndFlags();
        AddProperty(K::kInteger, 4, "entryCount");
        AddTable("entries", {"sampleCount", "sampleOffset"});
    } else if (Is(t, "stsz")) {
        AddVersionAndFlags();
        // sampleSize stands before entryCount, which leaves the count next to the table that needs
        // it.
        AddProperty(K::kInteger, 4, "sampleSize");
        AddProperty(K::kInteger, 4, "entryCount");
        AddTable("entries", {"sampleSize"});
    } else if (Is(t, "stsc")) {
        AddVersionAndFlags();
        AddProperty(K::kInteger, 4, "entryCount");
        AddTable("entries", {"firstChunk", "samplesPerChunk", "sampleDescriptionIndex"});
    } else if (Is(t, "stco")) {
        AddVersionAndFlags();
        AddProperty(K::kInteger, 4, "entryCount");
        AddTable("entries", {"chunkOffset"});
    } else if (Is(t, "stss")) {
        AddVersionAndFlags();
        AddProperty(K::kInteger, 4, "entryCount");
        AddTable("entries", {"sampleNumber"});
    }
    return mp4err::kOk;
}

// Fills in defaults and collects the child types, which are added at the end. AddChildAtom calls
// Generate on each new child, so one call builds a whole subtree: mdia brings minf, which brings
// stbl, which brings its five tables. Types without a branch keep their fields as constructed.
void Mp4Atom::Generate()
{
    const char* t = m_type;
    std::vector<const char*> children;
    if (Is(t, "root")) {
        children = {"ftyp", "mdat", "moov"};
    } else if (Is(t, "ftyp")) {
        SetStringProperty("majorBrand", "mp42");
        SetStringProperty("brands", "mp42isom");
    } else if (Is(t, "moov")) {
        children = {"mvhd", "iods"};
    } else if (Is(t, "mvhd")) {
        SetIntegerProperty("timeScale", 1000);
        SetFloatProperty("rate", 1.0f);
        SetFloatProperty("volume", 1.0f);
        SetIntegerProperty("nextTrackId", 1);
        // The matrix of mvhd has no field of its own; its 36 bytes go into the 60-byte reserved2.
        SetMatrix(FindProperty("reserved2"));
    } else if (Is(t, "iods") || Is(t, "esds")) {
        // The descriptor field is the third, after version and flags.
        static_cast<Mp4DescriptorProperty&>(*m_properties[2])
            .AddDescriptor(std::make_shared<Mp4Descriptor>(Is(t, "iods") ? 16 : 3));
    } else if (Is(t, "trak")) {
        children = {"tkhd", "mdia"};
    } else if (Is(t, "tkhd")) {
        SetIntegerProperty("flags", 1);
        SetMatrix(FindProperty("matrix"));
    } else if (Is(t, "mdia")) {
        children = {"mdhd", "hdlr", "minf"};
    } else if (Is(t, "minf")) {
        children = {"dinf", "stbl"};
    } else if (Is(t, "dinf")) {
        children = {"dref"};
    } else if (Is(t, "dref")) {
        SetIntegerProperty("entryCount", 1);
        children = {"url "};
    } else if (Is(t, "url ") || Is(t, "vmhd")) {
        // For "url " the flag 1 says that the media lies in this same file, which is why the atom
        // needs no location after its flags.
        SetIntegerProperty("flags", 1);
    } else if (Is(t, "stbl")) {
        children = {"stsd", "stts", "stsz", "stsc", "stco"};
    } else if (Is(t, "avc1")) {
        SetIntegerProperty("dataReferenceIndex", 1);
        SetFloatProperty("hor", 72.0f);
        SetFloatProperty("ver", 72.0f);
        SetIntegerProperty("frameCount", 1);
        SetStringProperty("compressorName", "AVC Coding");
        SetIntegerProperty("depth", 24);
        SetIntegerProperty("colorTable", 65535);
        children = {"avcC"};
    } else if (Is(t, "avcC")) {
        SetIntegerProperty("configurationVersion", 1);
        // The field covers the whole byte: six reserved bits set to one and, in the low two bits,
        // 3, which stands for 4-byte lengths in front of the NAL units.
        SetIntegerProperty("lengthSizeMinusOne", 255);
        SetIntegerProperty("reserved2", 7);
    } else if (Is(t, "mp4a")) {
        SetIntegerProperty("dataReferenceIndex", 1);
        SetIntegerProperty("sampleSize", 16);
        children = {"esds"};
    } else if (Is(t, "samr")) {
        SetIntegerProperty("dataReferenceIndex", 1);
        SetIntegerProperty("channels", 2);
        SetIntegerProperty("sampleSize", 16);
        children = {"damr"};
    } else if (Is(t, "damr")) {
        SetIntegerProperty("vendor", 0x636D7320);  // "cms "
        SetIntegerProperty("decoderVersion", 1);
        SetIntegerProperty("framesPerSample", 1);
    }
    for (const char* child : children)
        AddChildAtom(child, -1);
}

// Forgets place and type but keeps the fields and children, unlike Clear, which drops those and
// keeps the type.
void Mp4Atom::Reset()
{
    m_start = m_end = m_size = 0;
    std::memset(m_type, 0, sizeof m_type);
}

Mp4AtomPtr Mp4Atom::FindChildAtom(const std::string& type) const
{
    // A shorter code is padded with zeros and a longer one cut to four bytes. The first match
    // wins, so with several trak children a path reaches only the first; GetChild gets at the
    // others.
    char code[4] = {0, 0, 0, 0};
    std::memcpy(code, type.data(), std::min<size_t>(type.size(), 4));
    for (const auto& child : m_children)
        if (child && std::memcmp(child->m_type, code, 4) == 0)
            return child;
    return nullptr;
}

Mp4AtomPtr Mp4Atom::FindChild(const char* type) const
{
    // The length is limited to four, so the code needs no terminating zero.
    return type ? FindChildAtom(std::string(type, strnlen(type, 4))) : nullptr;
}

Mp4AtomPtr Mp4Atom::GetChild(uint32_t index) const
{
    return index < m_children.size() ? m_children[index] : nullptr;
}

// Walks every part of the path but the last and hands that one back, because the caller decides
// whether it names an atom or a field. From a trak, "mdia.minf" gives the mdia atom and "minf"; a
// path of one part gives this atom itself. Null means an empty path or a missing step on the way.
const Mp4Atom* Mp4Atom::FindAtomPrefix(const std::string& path, std::string* last) const
{
    const std::vector<std::string> parts = SplitPath(path.c_str());
    if (parts.empty())
        return nullptr;
    const Mp4Atom* atom = this;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        // The plain pointer outlives the temporary shared one because the parent's child list
        // still owns the atom.
        atom = atom->FindChildAtom(parts[i]).get();
        if (!atom)
            return nullptr;
    }
    *last = parts.back();
    return atom;
}

Mp4AtomPtr Mp4Atom::AddChildAtom(const char* path, int32_t index)
{
    std::string type;
    const Mp4Atom* found = path ? FindAtomPrefix(path, &type) : nullptr;
    if (!found)
        return nullptr;
    // The search is shared with const methods, but this method is not const, so the atom it found
    // may be changed.
    auto* parent = const_cast<Mp4Atom*>(found);
    auto child = std::make_shared<Mp4Atom>(type.c_str());
    child->m_parent = parent;
    // The child is complete, with its own children, before it enters the parent's list. A negative
    // index, or one at or past the end, appends it.
    child->Generate();
    if (index < 0 || size_t(index) >= parent->m_children.size())
        parent->m_children.push_back(child);
    else
        parent->m_children.insert(parent->m_children.begin() + index, child);
    return child;
}

Mp4AtomPtr Mp4Atom::FindAtom(const char* path) const
{
    std::string last;
    const Mp4Atom* atom = path ? FindAtomPrefix(path, &last) : nullptr;
    return atom ? atom->FindChildAtom(last) : nullptr;
}

Mp4PropertyPtr Mp4Atom::FindProperty(const char* path) const
{
    std::string name;
    const Mp4Atom* atom = path ? FindAtomPrefix(path, &name) : nullptr;
    if (!atom)
        return nullptr;
    for (const auto& property : atom->m_properties) {
        if (!property)
            continue;
        // A descriptor passes the search on to its first entry, and that answer is final. Fields
        // before it, such as version and flags of esds, are still found by name; the descriptor
        // field itself and anything after it are not.
        if (property->Kind() == K::kDescriptor) {
            auto descriptor = static_cast<Mp4DescriptorProperty&>(*property).GetDescriptor(0);
            return descriptor ? descriptor->FindProperty(name.c_str()) : nullptr;
        }
        if (property->HasName(name.c_str()))
            return property;
    }
    return nullptr;
}

// The path leads to the table and the second name to its column, as "stts.entries" with
// "sampleDelta" does from an stbl. The kind is tested before the cast, since other fields can be
// found by the same path.
Mp4ArrayPropertyPtr Mp4Atom::FindTableColumn(const char* path, const char* column) const
{
    auto property = FindProperty(path);
    if (!property || property->Kind() != K::kTable || !column)
        return nullptr;
    const auto& table = static_cast<const Mp4TableProperty&>(*property);
    for (uint32_t i = 0; i < table.ColumnCount(); ++i) {
        auto candidate = table.GetColumn(i);
        if (candidate && candidate->HasName(column))
            return candidate;
    }
    return nullptr;
}

// A path that leads nowhere is ignored without a sign, here and in the other setters; a caller
// that must know has to use FindProperty.
void Mp4Atom::SetIntegerProperty(const char* path, uint64_t value)
{
    if (auto property = FindProperty(path))
        property->SetValue(value);
}

void Mp4Atom::SetFloatProperty(const char* path, float value)
{
    if (auto property = FindProperty(path))
        property->SetFloat(value);
}

void Mp4Atom::SetStringProperty(const char* path, const std::string& text)
{
    if (auto property = FindProperty(path))
        property->SetString(text);
}

// A missing field reads as 0 and cannot be told from a stored 0.
uint64_t Mp4Atom::GetIntegerProperty(const char* path) const
{
    auto property = FindProperty(path);
    return property ? property->GetValue() : 0;
}

float Mp4Atom::GetFloatProperty(const char* path) const
{
    auto property = FindProperty(path);
    return property ? property->GetFloat() : 0.0f;
}

// The end is counted from m_start, so the start has to be set first.
void Mp4Atom::SetSize(uint64_t size)
{
    m_size = size;
    m_end = m_start + size;
}

// Remembers where the atom begins and writes whatever size is known so far. FinishWrite needs that
// start to put the final size in its place.
int32_t Mp4Atom::WriteHeader(Mp4File* file)
{
    if (!file)
        return mp4err::kNoFile;
    m_start = file->GetPosition();
    uint8_t header[8];
    be::Store32(header, uint32_t(m_size));
    std::memcpy(header + 4, m_type, 4);
    return file->Write(header, 8) == 8 ? mp4err::kOk : mp4err::kShortWrite;
}

// Must be called with the file positioned just behind the content. An atom begun at 100 and ended
// at 208 gets the size 108, header included, written at 100; the position then returns to 208, so
// that the next atom follows on.
int32_t Mp4Atom::FinishWrite(Mp4File* file)
{
    if (!file)
        return mp4err::kNoFile;
    m_end = file->GetPosition();
    m_size = m_end - m_start;
    file->SetPosition(m_start);
    const uint32_t written = file->WriteInteger(m_size, 4);
    file->SetPosition(m_end);
    return written == 4 ? mp4err::kOk : mp4err::kShortWrite;
}

int32_t Mp4Atom::Write(Mp4File* file)
{
    if (!file)
        return mp4err::kNoFile;
    // Neither can be written from the tree alone: mdat has no field holding its samples, and root
    // only groups the top level. As a child, either of them stops its parent's Write with the same
    // error.
    if (IsType("mdat") || IsType("root"))
        return mp4err::kFailed;
    if (int32_t result = WriteHeader(file); result != mp4err::kOk)
        return result;
    for (const auto& property : m_properties) {
        if (!property)
            return mp4err::kEmptyProperty;
        property->Write(file);
    }
    for (const auto& child : m_children) {
        if (!child)
            return mp4err::kEmptyChild;
        if (int32_t result = child->Write(file); result != mp4err::kOk)
            return result;
    }
    return FinishWrite(file);
}

// Expects the position at the first byte after the header and m_end already set. The end is
// limited to the file size, so an atom that claims more than the file holds stops there.
int32_t Mp4Atom::Read(Mp4File* file)
{
    if (!file)
        return mp4err::kNoFile;
    return ReadAt(file, std::min(m_end, file->GetSize()), 0);
}

int32_t Mp4Atom::ReadAt(Mp4File* file, uint64_t limit, int depth)
{
    if (!m_properties.empty())
        if (int32_t result = ReadProperties(file, limit); result != mp4err::kOk)
            return result;
    return m_container ? ReadChildren(file, limit, depth) : mp4err::kOk;
}

int32_t Mp4Atom::ReadProperties(Mp4File* file, uint64_t limit)
{
    // Fields with no length of their own are given a count just before they are read: the bytes
    // left for open text and descriptors, the value of the preceding field for tables. An stts
    // with entryCount 3 thus has its table set to 3 rows.
    for (size_t i = 0; i < m_properties.size(); ++i) {
        Mp4Property& property = *m_properties[i];
        const uint64_t position = file->GetPosition();
        // A position already past the limit gives 0 here, where a plain unsigned difference would
        // wrap to a huge number.
        const uint64_t left = limit > position ? limit - position : 0;
        const int32_t kind = property.Kind();
        if (kind == K::kString && property.Width() == 0) {
            property.SetCount(uint32_t(std::min<uint64_t>(left, UINT32_MAX)));
        } else if (kind == K::kTable || kind == K::kSizeTable) {
            // Without a field in front there is no count to take.
            if (i == 0)
                return mp4err::kFailed;
            property.SetCount(uint32_t(m_properties[i - 1]->GetValue()));
        } else if (kind == K::kDescriptor) {
            property.SetCount(uint32_t(std::min<uint64_t>(left, UINT32_MAX)));
        }
        if (int32_t result = property.Read(file, left); result != mp4err::kOk)
            return result;
    }
    return mp4err::kOk;
}

int32_t Mp4Atom::ReadChildren(Mp4File* file, uint64_t limit, int depth)
{
    // Each level of nesting is one more recursion, so the depth is limited to keep a deeply nested
    // file from using up the stack.
    if (depth >= kMaxDepth)
        return mp4err::kFailed;
    // Signed, so that fields which ran past the limit leave a negative rest and the loop does not
    // start.
    int64_t remaining = int64_t(limit) - int64_t(file->GetPosition());
    while (remaining >= 9) {
        const uint64_t position = file->GetPosition();
        const int64_t size = int64_t(file->ReadInteger(4));
        // A size counts its own 8-byte header. Anything smaller would put the next child inside
        // this one or keep the loop in place; the special sizes 0 and 1 are refused with it.
        if (size < 8)
            return mp4err::kBadChildSize;
        char type[5] = {0, 0, 0, 0, 0};
        if (file->Read(type, 4) != 4)
            return mp4err::kOk;
        auto child = std::make_shared<Mp4Atom>(type);
        child->m_parent = this;
        // The start comes before SetSize, which derives the end from it.
        child->m_start = position;
        child->SetSize(uint64_t(size));
        // The child joins the list before its content is read, so one that fails halfway stays in
        // the tree with what it has. Its failure ends the reading of this level but is not passed
        // up, which keeps the atoms read so far available.
        m_children.push_back(child);
        if (child->ReadAt(file, std::min(child->m_end, limit), depth + 1) != mp4err::kOk)
            return mp4err::kOk;
        // Goes on from the end the child declared, however much of it was read. A child at 100
        // with size 108 puts the next at 208, even if its type is unknown and none of its content
        // was touched.
        if (child->m_end > 0)
            file->SetPosition(child->m_end);
        remaining -= size;
    }
    return mp4err::kOk;
}

// Children are cleared one by one and not just released, because a caller may still hold one; its
// plain parent pointer must not be left pointing at an atom that is gone.
void Mp4Atom::Clear()
{
    m_parent = nullptr;
    for (auto& child : m_children)
        if (child)
            child->Clear();
    m_properties.clear();
    m_children.clear();
    m_container = false;
    m_start = m_end = m_size = 0;
}

}  // namespace media
