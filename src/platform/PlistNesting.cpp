#include "platform/PlistNesting.h"

#include <QByteArrayView>
#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace platform {

namespace {

// ---- XML ----

class XmlScan {
 public:
  XmlScan(const QByteArray& bytes, int maxDepth)
      : m_pos(bytes.constData()), m_end(bytes.constData() + bytes.size()), m_maxDepth(maxDepth) {}

  PlistNesting::Verdict run() {
    while (const char* open = find('<')) {
      m_pos = open + 1;
      const PlistNesting::Verdict verdict = markup();
      if (verdict != PlistNesting::Verdict::Fits) return verdict;
    }
    return PlistNesting::Verdict::Fits;
  }

 private:
  const char* find(char c) const {
    return m_pos < m_end ? static_cast<const char*>(std::memchr(m_pos, c, size_t(m_end - m_pos))) : nullptr;
  }

  bool startsWith(const char* text) const {
    const size_t length = std::strlen(text);
    return size_t(m_end - m_pos) >= length && std::memcmp(m_pos, text, length) == 0;
  }

  // Moves past the first occurrence of the marker; an unfinished construct
  // ends the scan (the library refuses it).
  void skipPast(const char* marker) {
    const QByteArrayView rest(m_pos, m_end - m_pos);
    const qsizetype at = rest.indexOf(QByteArrayView(marker));
    m_pos = at < 0 ? m_end : m_pos + at + qsizetype(std::strlen(marker));
  }

  // A document type declaration ends at its first '>', or, when a '['
  // comes first, at the first "]>".
  void skipDeclaration() {
    const char* close = find('>');
    const char* bracket = find('[');
    if (bracket && (!close || bracket < close)) {
      m_pos = bracket;
      skipPast("]>");
    } else {
      m_pos = close ? close + 1 : m_end;
    }
  }

  PlistNesting::Verdict markup() {
    if (startsWith("?")) return skipPast("?>"), PlistNesting::Verdict::Fits;
    if (startsWith("!--")) return skipPast("-->"), PlistNesting::Verdict::Fits;
    if (startsWith("![CDATA[")) return skipPast("]]>"), PlistNesting::Verdict::Fits;
    if (startsWith("!")) return skipDeclaration(), PlistNesting::Verdict::Fits;
    return tag();
  }

  // A tag reaches its first '>'. A tag holding '<', a single quote or an odd
  // number of double quotes before that '>' could be read in more than one
  // way, and none of our files has one: it is damage.
  PlistNesting::Verdict tag() {
    const char* close = find('>');
    if (!close) {
      m_pos = m_end;
      return PlistNesting::Verdict::Fits;
    }
    const QByteArrayView text(m_pos, close - m_pos);
    if (text.contains('<') || text.contains('\'') || text.count('"') % 2 != 0) return PlistNesting::Verdict::Damaged;
    m_pos = close + 1;
    const bool closing = text.startsWith('/');
    const QByteArrayView name = nameOf(closing ? text.sliced(1) : text);
    if (closing) return leave(name);
    if (text.endsWith('/')) return PlistNesting::Verdict::Fits;
    m_open.push_back(name);
    return int(m_open.size()) > m_maxDepth ? PlistNesting::Verdict::TooDeep : PlistNesting::Verdict::Fits;
  }

  PlistNesting::Verdict leave(QByteArrayView name) {
    if (m_open.empty() || m_open.back() != name) return PlistNesting::Verdict::Damaged;
    m_open.pop_back();
    return PlistNesting::Verdict::Fits;
  }

  static QByteArrayView nameOf(QByteArrayView text) {
    qsizetype length = 0;
    while (length < text.size() && !std::strchr(" \t\r\n/", text[length])) ++length;
    return text.first(length);
  }

  const char* m_pos;
  const char* m_end;
  int m_maxDepth;
  std::vector<QByteArrayView> m_open;  // never longer than m_maxDepth + 1
};

// ---- binary ----

constexpr qsizetype kHeaderSize = 8;
constexpr qsizetype kTrailerSize = 32;

uint64_t bigEndian(const uint8_t* bytes, int width) {
  uint64_t value = 0;
  for (int i = 0; i < width; ++i) value = (value << 8) | bytes[i];
  return value;
}

// The references one object holds: none for a value, its items for an array
// or a set, its keys and then its values for a dictionary.
struct References {
  bool container = false;
  qsizetype first = 0;
  uint64_t count = 0;
};

class BinaryGraph {
 public:
  explicit BinaryGraph(const QByteArray& bytes)
      : m_data(reinterpret_cast<const uint8_t*>(bytes.constData())), m_end(bytes.size() - kTrailerSize) {}

  // Reads the trailer; false when it does not describe a table inside the file.
  bool open() {
    if (m_end < kHeaderSize + 1) return false;
    const uint8_t* trailer = m_data + m_end;
    m_offsetSize = trailer[6];
    m_refSize = trailer[7];
    m_count = bigEndian(trailer + 8, 8);
    m_top = bigEndian(trailer + 16, 8);
    m_table = bigEndian(trailer + 24, 8);
    if (m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8) return false;
    if (m_count == 0 || m_top >= m_count) return false;
    if (m_table < uint64_t(kHeaderSize) || m_table >= uint64_t(m_end)) return false;
    return m_count <= (uint64_t(m_end) - m_table) / uint64_t(m_offsetSize);
  }

  uint64_t count() const { return m_count; }
  uint64_t top() const { return m_top; }

  std::optional<References> referencesOf(uint64_t object) const {
    const uint64_t offset = bigEndian(m_data + m_table + object * uint64_t(m_offsetSize), m_offsetSize);
    if (offset < uint64_t(kHeaderSize) || offset >= uint64_t(m_end)) return std::nullopt;
    qsizetype pos = qsizetype(offset);
    const uint8_t marker = m_data[pos++];
    const int kind = marker >> 4;
    if (kind != 0xA && kind != 0xC && kind != 0xD) return References{};
    uint64_t count = marker & 0x0F;
    if (count == 0x0F) {
      if (pos >= m_end || (m_data[pos] >> 4) != 0x1) return std::nullopt;
      const int width = 1 << (m_data[pos] & 0x0F);
      if (width > 8 || m_end - pos - 1 < width) return std::nullopt;
      count = bigEndian(m_data + pos + 1, width);
      pos += 1 + width;
    }
    const uint64_t available = uint64_t(m_end - pos) / uint64_t(m_refSize);
    const uint64_t perEntry = kind == 0xD ? 2 : 1;
    if (count > available / perEntry) return std::nullopt;
    return References{true, pos, count * perEntry};
  }

  // The object a reference names, or nothing when it names none.
  std::optional<uint64_t> target(const References& refs, uint64_t index) const {
    const uint64_t object = bigEndian(m_data + refs.first + qsizetype(index) * m_refSize, m_refSize);
    if (object >= m_count) return std::nullopt;
    return object;
  }

 private:
  const uint8_t* m_data;
  qsizetype m_end;  // where the trailer begins
  int m_offsetSize = 0;
  int m_refSize = 0;
  uint64_t m_count = 0;
  uint64_t m_top = 0;
  uint64_t m_table = 0;
};

// Walks the graph depth first from the top object without recursion. Each
// object is measured once: its container depth and the size of its expanded
// tree are kept for the other references to it.
class GraphWalk {
 public:
  GraphWalk(const BinaryGraph& graph, int maxDepth, int64_t maxNodes)
      : m_graph(graph), m_maxDepth(std::clamp(maxDepth, 0, 255)),
        m_maxNodes(std::clamp<int64_t>(maxNodes, 1, std::numeric_limits<uint32_t>::max())), m_state(graph.count(), kUnseen),
        m_depth(graph.count(), 0), m_nodes(graph.count(), 0) {}

  PlistNesting::Verdict run() {
    const PlistNesting::Verdict first = enter(m_graph.top());
    if (first != PlistNesting::Verdict::Fits) return first;
    while (!m_path.empty()) {
      Frame& frame = m_path.back();
      if (frame.next == frame.refs.count) {
        const PlistNesting::Verdict verdict = finish();
        if (verdict != PlistNesting::Verdict::Fits) return verdict;
        continue;
      }
      const std::optional<uint64_t> child = m_graph.target(frame.refs, frame.next++);
      if (!child) return PlistNesting::Verdict::Damaged;
      const PlistNesting::Verdict verdict = visit(*child);
      if (verdict != PlistNesting::Verdict::Fits) return verdict;
    }
    return PlistNesting::Verdict::Fits;
  }

 private:
  enum State : uint8_t { kUnseen, kOnPath, kMeasured };
  struct Frame {
    uint64_t object;
    References refs;
    uint64_t next = 0;
    int depth = 0;
    int64_t nodes = 1;
  };

  PlistNesting::Verdict visit(uint64_t child) {
    if (m_state[child] == kOnPath) return PlistNesting::Verdict::Damaged;
    if (m_state[child] == kUnseen) return enter(child);
    return add(m_depth[child], m_nodes[child]);
  }

  // A value is measured at once; a container goes on the path.
  PlistNesting::Verdict enter(uint64_t object) {
    const std::optional<References> refs = m_graph.referencesOf(object);
    if (!refs) return PlistNesting::Verdict::Damaged;
    if (!refs->container) {
      m_state[object] = kMeasured;
      m_nodes[object] = 1;
      return m_path.empty() ? PlistNesting::Verdict::Fits : add(0, 1);
    }
    if (int(m_path.size()) >= m_maxDepth) return PlistNesting::Verdict::TooDeep;
    m_state[object] = kOnPath;
    m_path.push_back(Frame{object, *refs});
    return PlistNesting::Verdict::Fits;
  }

  // Adds a measured child to the container at the end of the path.
  PlistNesting::Verdict add(int childDepth, int64_t childNodes) {
    Frame& parent = m_path.back();
    if (int(m_path.size()) + childDepth > m_maxDepth) return PlistNesting::Verdict::TooDeep;
    parent.depth = std::max(parent.depth, childDepth);
    parent.nodes += childNodes;
    return parent.nodes > m_maxNodes ? PlistNesting::Verdict::TooManyNodes : PlistNesting::Verdict::Fits;
  }

  PlistNesting::Verdict finish() {
    const Frame done = m_path.back();
    m_path.pop_back();
    m_state[done.object] = kMeasured;
    m_depth[done.object] = uint8_t(done.depth + 1);
    m_nodes[done.object] = uint32_t(done.nodes);
    return m_path.empty() ? PlistNesting::Verdict::Fits : add(done.depth + 1, done.nodes);
  }

  const BinaryGraph& m_graph;
  int m_maxDepth;
  int64_t m_maxNodes;
  std::vector<uint8_t> m_state;
  std::vector<uint8_t> m_depth;  // container levels, at most m_maxDepth
  std::vector<uint32_t> m_nodes;  // values in the expanded tree, at most m_maxNodes
  std::vector<Frame> m_path;     // never longer than m_maxDepth
};

}  // namespace

PlistNesting::Verdict PlistNesting::scanXml(const QByteArray& bytes, int maxElementDepth) {
  return XmlScan(bytes, maxElementDepth).run();
}

PlistNesting::Verdict PlistNesting::scanBinary(const QByteArray& bytes, int maxDepth, int64_t maxNodes) {
  BinaryGraph graph(bytes);
  if (bytes.size() < kHeaderSize + kTrailerSize || !graph.open()) return Verdict::Damaged;
  return GraphWalk(graph, maxDepth, maxNodes).run();
}

}  // namespace platform
