#pragma once

#include "Mp4ArrayProperty.h"
#include "Mp4Property.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace media {

class Mp4File;
class Mp4Atom;
using Mp4AtomPtr = std::shared_ptr<Mp4Atom>;

// One box of an MP4 file: a 32-bit size, four type characters, the fields of
// its type in table order, then (for containers) its child atoms. Atoms and
// fields are found by dotted paths ("moov.mvhd.timeScale"). A parent owns
// its children; the parent link is a plain back pointer.
class Mp4Atom
{
public:
    // At most four characters of the type are kept; the fields of the type
    // are created at once (no default values).
    explicit Mp4Atom(const char* type);
    virtual ~Mp4Atom() = default;
    Mp4Atom(const Mp4Atom&) = delete;
    Mp4Atom& operator=(const Mp4Atom&) = delete;

    // Default values and default children of a new atom.
    virtual void Generate();
    virtual int32_t CreateProperties();
    virtual void Reset();

    const char* Type() const { return m_type; }
    bool IsType(const char* type) const;
    bool IsContainer() const { return m_container; }
    Mp4Atom* Parent() const { return m_parent; }

    Mp4PropertyPtr AddProperty(int32_t kind, uint32_t width, const char* name);
    void AddVersionAndFlags();
    Mp4AtomPtr AddChildAtom(const char* path, int32_t index);

    Mp4AtomPtr FindChild(const char* type) const;
    Mp4AtomPtr GetChild(uint32_t index) const;
    uint32_t ChildCount() const { return uint32_t(m_children.size()); }
    const std::vector<Mp4AtomPtr>& Children() const { return m_children; }
    const std::vector<Mp4PropertyPtr>& Properties() const { return m_properties; }
    Mp4AtomPtr FindAtom(const char* path) const;
    Mp4PropertyPtr FindProperty(const char* path) const;
    Mp4ArrayPropertyPtr FindTableColumn(const char* path, const char* column) const;

    void SetIntegerProperty(const char* path, uint64_t value);
    void SetFloatProperty(const char* path, float value);
    void SetStringProperty(const char* path, const std::string& text);
    uint64_t GetIntegerProperty(const char* path) const;
    float GetFloatProperty(const char* path) const;

    int32_t Write(Mp4File* file);
    int32_t WriteHeader(Mp4File* file);
    int32_t FinishWrite(Mp4File* file);
    // Reads the fields and children of an atom whose start, size and end are set.
    int32_t Read(Mp4File* file);

    void SetStart(uint64_t start) { m_start = start; }
    void SetSize(uint64_t size);
    uint64_t Start() const { return m_start; }
    uint64_t End() const { return m_end; }
    uint64_t Size() const { return m_size; }

    // Empties the subtree (fields, children and parent links).
    void Clear();

    // Containers deeper than this are not read.
    static constexpr int kMaxDepth = 16;

private:
    const Mp4Atom* FindAtomPrefix(const std::string& path, std::string* last) const;
    Mp4AtomPtr FindChildAtom(const std::string& type) const;
    int32_t ReadAt(Mp4File* file, uint64_t limit, int depth);
    int32_t ReadProperties(Mp4File* file, uint64_t limit);
    int32_t ReadChildren(Mp4File* file, uint64_t limit, int depth);
    void AddTable(const char* name, std::initializer_list<const char*> columns);

    uint64_t m_start = 0;
    uint64_t m_end = 0;
    uint64_t m_size = 0;
    char m_type[5] = {0, 0, 0, 0, 0};
    bool m_container = false;
    std::vector<Mp4PropertyPtr> m_properties;
    std::vector<Mp4AtomPtr> m_children;
    Mp4Atom* m_parent = nullptr;
};

}  // namespace media
