/*
 * Turns property-list bytes into a PlistValue tree and back with libplist. On the way in, parse
 * measures the shape, lets the library build its nodes, sends binary input through XML once more
 * and converts the result with fromNode, which recurses through fromArray and fromDict. On the way
 * out, toNode builds a library tree, toXml serialises it and writeXml puts it on disk. Reasons for
 * failure travel through the optional error pointer.
 */
#include "platform/Plist.h"

#include <plist/plist.h>

#include <QDir>
#include <QHash>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

#include "platform/PlistNesting.h"

namespace platform {

namespace {

// Seconds between 1970-01-01 and 2001-01-01, the library's date origin.
constexpr double kDateOriginOffset = 978307200.0;

// plist_free releases a node with all its children, so a PlistPtr may hold only a root; around a
// child it would free that child twice.
struct PlistFree {
  void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

void setError(QString* error, const QString& text) {
  if (error) *error = text;
}

std::optional<PlistValue> fromNode(plist_t node, int depth);

std::optional<PlistValue> fromArray(plist_t node, int depth) {
  PlistValue result = PlistValue::array();
  const uint32_t count = plist_array_get_size(node);
  for (uint32_t i = 0; i < count; ++i) {
    std::optional<PlistValue> item = fromNode(plist_array_get_item(node, i), depth + 1);
    // One item that cannot be converted fails the whole array, so the caller does not get a
    // shortened list.
    if (!item) return std::nullopt;
    result.append(std::move(*item));
  }
  return result;
}

// Appends an entry; a repeated key keeps its first place and takes the last value.
void addEntry(PlistValue::Dict& entries, QHash<QString, size_t>& index, const QString& key, PlistValue value) {
  // index maps each key to its position in entries, which spares a search through the list for
  // every entry.
  const auto found = index.constFind(key);
  if (found != index.constEnd()) {
    entries[*found].second = std::move(value);
    return;
  }
  index.insert(key, entries.size());
  entries.emplace_back(key, std::move(value));
}

std::optional<PlistValue> fromDict(plist_t node, int depth) {
  PlistValue::Dict entries;
  QHash<QString, size_t> index;
  plist_dict_iter iter = nullptr;
  plist_dict_new_iter(node, &iter);
  if (!iter) return PlistValue::dict();
  bool ok = true;
  while (ok) {
    char* key = nullptr;
    plist_t item = nullptr;
    plist_dict_next_item(node, iter, &key, &item);
    std::optional<PlistValue> value = item ? fromNode(item, depth + 1) : std::nullopt;
    if (value) addEntry(entries, index, QString::fromUtf8(key ? key : ""), std::move(*value));
    // The key is the caller's to free, and this comes before both ways out of the loop. The item
    // still belongs to the dictionary.
    std::free(key);
    // The end and a failed conversion both leave value empty. Leaving here keeps ok true at the
    // end, so only a real failure discards the dictionary.
    if (!item) break;
    ok = value.has_value();
  }
  std::free(iter);
  if (!ok) return std::nullopt;
  return PlistValue::dict(std::move(entries));
}

PlistValue fromScalar(plist_t node, plist_type type) {
  uint64_t length = 0;
  switch (type) {
    case PLIST_BOOLEAN: {
      uint8_t value = 0;
      plist_get_bool_val(node, &value);
      return PlistValue::boolean(value != 0);
    }
    case PLIST_UINT: {
      uint64_t value = 0;
      plist_get_uint_val(node, &value);
      // toNode casts the other way, so negative numbers keep their bits: -1 is 2^64 - 1 in the
      // node.
      return PlistValue::integer(static_cast<int64_t>(value));
    }
    case PLIST_REAL: {
      double value = 0;
      plist_get_real_val(node, &value);
      return PlistValue::real(value);
    }
    case PLIST_STRING: {
      const char* text = plist_get_string_ptr(node, &length);
      // The length has to fit the uint that qstrnlen takes; a longer text becomes an empty one.
      if (!text || length > uint64_t(std::numeric_limits<int>::max())) return PlistValue::string(QString());
      // A text ends at its first NUL, as it is written back (the written
      // form cannot hold one), so that a file reads the same after a save.
      return PlistValue::string(QString::fromUtf8(text, qsizetype(qstrnlen(text, uint(length)))));
    }
    case PLIST_DATA: {
      const char* bytes = plist_get_data_ptr(node, &length);
      if (!bytes || length > uint64_t(std::numeric_limits<int>::max())) return PlistValue::data(QByteArray());
      return PlistValue::data(QByteArray(bytes, qsizetype(length)));
    }
    case PLIST_DATE: {
      int32_t sec = 0, usec = 0;
      plist_get_date_val(node, &sec, &usec);
      // The node counts from 2001 and PlistValue from 1970: 10 s and 500000 us become 978307210.5.
      return PlistValue::date(double(sec) + kDateOriginOffset + double(usec) / 1e6);
    }
    default:
      // A node of another type becomes a default value instead of failing the whole list.
      return PlistValue();
  }
}

// depth counts the containers around the node.
std::optional<PlistValue> fromNode(plist_t node, int depth) {
  if (!node) return std::nullopt;
  const plist_type type = plist_get_node_type(node);
  const bool container = type == PLIST_ARRAY || type == PLIST_DICT;
  // With a limit of 64, containers at depths 0 to 63 pass; a scalar inside the innermost one, at
  // depth 64, does too.
  if (container && depth >= Plist::kMaxDepth) return std::nullopt;
  if (type == PLIST_ARRAY) return fromArray(node, depth);
  if (type == PLIST_DICT) return fromDict(node, depth);
  return fromScalar(node, type);
}

plist_t toNode(const PlistValue& value);

plist_t toArrayNode(const PlistValue& value) {
  plist_t node = plist_new_array();
  // The array takes ownership of each appended node, so freeing the root is enough.
  for (const PlistValue& item : value.items()) plist_array_append_item(node, toNode(item));
  return node;
}

plist_t toDictNode(const PlistValue& value) {
  plist_t node = plist_new_dict();
  for (const auto& [key, item] : value.entries()) plist_dict_set_item(node, key.toUtf8().constData(), toNode(item));
  return node;
}

plist_t toDateNode(double secondsSince1970) {
  const double since2001 = secondsSince1970 - kDateOriginOffset;
  // Rounding down keeps the fraction from going negative: -1.5 becomes -2 whole seconds and 500000
  // us.
  double whole = std::floor(since2001);
  // std::clamp would let a NaN through, and casting that to int32_t is undefined. A date that is
  // not finite becomes the 2001 origin.
  if (!std::isfinite(whole)) whole = 0;
  // The node holds 32-bit seconds, so dates more than about 68 years from 2001 are pulled to the
  // nearest end.
  whole = std::clamp(whole, double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max()));
  const double fraction = std::isfinite(since2001) ? since2001 - std::floor(since2001) : 0;
  return plist_new_date(int32_t(whole), int32_t(fraction * 1e6));
}

plist_t toNode(const PlistValue& value) {
  switch (value.kind()) {
    case PlistValue::Kind::Array: return toArrayNode(value);
    case PlistValue::Kind::Dict: return toDictNode(value);
    case PlistValue::Kind::String: return plist_new_string(value.toString().toUtf8().constData());
    case PlistValue::Kind::Integer: return plist_new_uint(static_cast<uint64_t>(value.toInteger()));
    case PlistValue::Kind::Real: return plist_new_real(value.toReal());
    case PlistValue::Kind::Bool: return plist_new_bool(value.toBool() ? 1 : 0);
    case PlistValue::Kind::Data: {
      const QByteArray bytes = value.toData();
      return plist_new_data(bytes.constData(), uint64_t(bytes.size()));
    }
    case PlistValue::Kind::Date: return toDateNode(value.toReal());
    case PlistValue::Kind::Other: break;
  }
  // Kind::Other is written as an empty string, so its key or its place in an array is kept.
  return plist_new_string("");
}

// The library's binary reader can yield dictionary keys with a zero byte
// inside, on which its key accessor aborts. Its XML writer copes with them,
// and its XML reader never makes them, so binary input takes that road.
PlistPtr throughXml(plist_t binaryRoot) {
  char* xml = nullptr;
  uint32_t length = 0;
  plist_to_xml(binaryRoot, &xml, &length);
  if (!xml) return PlistPtr();
  plist_t raw = nullptr;
  // raw stays null when the XML cannot be read, and parse turns the empty pointer into its error.
  plist_from_xml(xml, length, &raw);
  plist_to_xml_free(xml);
  return PlistPtr(raw);
}

// The library recurses over nested containers and expands every binary
// reference, so the shape is measured before it sees the bytes. An XML
// document has the plist element and a leaf value around its containers.
bool shapeFits(const QByteArray& bytes, bool binary, QString* error) {
  // With kMaxDepth at 64 the XML scan allows 66 open elements: plist, 64 containers and a leaf.
  const PlistNesting::Verdict verdict = binary
                                            ? PlistNesting::scanBinary(bytes, Plist::kMaxDepth, Plist::kMaxNodes)
                                            : PlistNesting::scanXml(bytes, Plist::kMaxDepth + 2);
  switch (verdict) {
    case PlistNesting::Verdict::Fits: return true;
    case PlistNesting::Verdict::TooDeep: setError(error, QStringLiteral("nested too deeply")); break;
    case PlistNesting::Verdict::TooManyNodes: setError(error, QStringLiteral("too many values")); break;
    case PlistNesting::Verdict::Damaged: setError(error, QStringLiteral("not a property list")); break;
  }
  return false;
}

}  // namespace

std::optional<PlistValue> Plist::parse(const QByteArray& bytes, QString* error) {
  if (bytes.isEmpty() || bytes.size() > kMaxFileBytes) {
    setError(error, bytes.isEmpty() ? QStringLiteral("empty") : QStringLiteral("too large"));
    return std::nullopt;
  }
  // The size check above also keeps the casts to uint32_t here and below from losing bits.
  const bool binary = plist_is_binary(bytes.constData(), uint32_t(bytes.size()));
  if (!shapeFits(bytes, binary, error)) return std::nullopt;
  plist_t raw = nullptr;
  plist_from_memory(bytes.constData(), uint32_t(bytes.size()), &raw);
  PlistPtr root(raw);
  // The old tree is freed only by the assignment, after throughXml has finished reading it.
  if (root && binary) root = throughXml(root.get());
  if (!root) {
    setError(error, QStringLiteral("not a property list"));
    return std::nullopt;
  }
  std::optional<PlistValue> value = fromNode(root.get(), 0);
  if (!value) setError(error, QStringLiteral("nested too deeply"));
  return value;
}

std::optional<PlistValue> Plist::readFile(const QString& path, QString* error, qint64 maxBytes) {
  const QFileInfo info(path);
  if (!info.exists()) {
    setError(error, QStringLiteral("missing"));
    return std::nullopt;
  }
  // This also turns away pipes and devices before they are opened, which could block.
  if (!info.isFile()) {
    setError(error, QStringLiteral("not a file"));
    return std::nullopt;
  }
  // A caller can lower the limit but not raise it, since parse refuses anything above
  // kMaxFileBytes.
  const qint64 cap = std::min(maxBytes, kMaxFileBytes);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
    setError(error, file.errorString());
    return std::nullopt;
  }
  // Only as much room as the file takes: a read of the cap itself would
  // reserve megabytes for every small file.
  const qint64 size = file.size();
  if (size > cap) {
    setError(error, QStringLiteral("too large"));
    return std::nullopt;
  }
  // The extra byte shows growth since size() was asked: a file that was exactly at the cap then
  // yields cap + 1 bytes and is refused. However much it grew, the read stays bounded.
  const QByteArray bytes = file.read(size + 1);
  if (bytes.size() > cap) {
    setError(error, QStringLiteral("too large"));
    return std::nullopt;
  }
  return parse(bytes, error);
}

QByteArray Plist::toXml(const PlistValue& value) {
  PlistPtr node(toNode(value));
  char* xml = nullptr;
  uint32_t length = 0;
  plist_to_xml(node.get(), &xml, &length);
  // The bytes are copied, so the library's buffer can be released at once. Without any XML the
  // result is empty.
  QByteArray result(xml ? xml : "", xml ? qsizetype(length) : 0);
  plist_to_xml_free(xml);
  return result;
}

bool Plist::writeXml(const QString& path, const PlistValue& value, FileMode mode, QString* error) {
  const QString folder = QFileInfo(path).absolutePath();
  if (!QDir().mkpath(folder)) {
    setError(error, QStringLiteral("cannot create folder"));
    return false;
  }
  const QByteArray xml = toXml(value);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    setError(error, file.errorString());
    return false;
  }
  // The permissions are narrowed before the content is written, so private text does not pass
  // through a file with wider ones.
  if (mode == FileMode::Private && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
    file.cancelWriting();
    setError(error, QStringLiteral("cannot restrict permissions"));
    return false;
  }
  // A short write counts as a failure and skips the commit; QSaveFile then discards its temporary
  // file when it is destroyed.
  if (file.write(xml) != xml.size() || !file.commit()) {
    setError(error, file.errorString());
    return false;
  }
  return true;
}

}  // namespace platform
