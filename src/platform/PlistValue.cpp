/*
 * Stores each node as a kind tag beside a variant, set together by the private constructor that
 * the factories call. The tag is needed because real and date both hold a double. Readers go by
 * the type the variant holds and fall back to an empty value. Dictionaries are vectors searched
 * from the front, which keeps their order at linear cost.
 */
#include "platform/PlistValue.h"

namespace platform {

namespace {
// items() and entries() return references, so the empty value must outlive the call; one shared
// static per type does.
template <typename T>
const T& emptyOf() {
  static const T empty{};
  return empty;
}

// Matches the held type exactly and converts nothing: toReal() on an integer node holding 5 gives
// 0.0.
template <typename T, typename Storage>
T valueOr(const Storage& storage, T fallback) {
  if (const T* held = std::get_if<T>(&storage)) return *held;
  return fallback;
}
}  // namespace

PlistValue::PlistValue() : m_kind(Kind::Other) {}

PlistValue::PlistValue(Kind kind, Storage storage) : m_kind(kind), m_storage(std::move(storage)) {}

PlistValue PlistValue::string(const QString& text) { return {Kind::String, text}; }
PlistValue PlistValue::integer(int64_t value) { return {Kind::Integer, value}; }
PlistValue PlistValue::real(double value) { return {Kind::Real, value}; }
PlistValue PlistValue::boolean(bool value) { return {Kind::Bool, value}; }
PlistValue PlistValue::data(const QByteArray& bytes) { return {Kind::Data, bytes}; }
PlistValue PlistValue::date(double secondsSince1970) { return {Kind::Date, secondsSince1970}; }
PlistValue PlistValue::array(Array items) { return {Kind::Array, std::move(items)}; }
PlistValue PlistValue::dict(Dict entries) { return {Kind::Dict, std::move(entries)}; }

QString PlistValue::toString() const { return valueOr<QString>(m_storage, QString()); }
int64_t PlistValue::toInteger() const { return valueOr<int64_t>(m_storage, 0); }
double PlistValue::toReal() const { return valueOr<double>(m_storage, 0.0); }
bool PlistValue::toBool() const { return valueOr<bool>(m_storage, false); }
QByteArray PlistValue::toData() const { return valueOr<QByteArray>(m_storage, QByteArray()); }

const PlistValue::Array& PlistValue::items() const {
  if (const Array* held = std::get_if<Array>(&m_storage)) return *held;
  return emptyOf<Array>();
}

const PlistValue::Dict& PlistValue::entries() const {
  if (const Dict* held = std::get_if<Dict>(&m_storage)) return *held;
  return emptyOf<Dict>();
}

// The pointer aims into this node's own storage, so a later insert() can leave it dangling.
const PlistValue* PlistValue::value(const QString& key) const {
  for (const auto& [name, item] : entries()) {
    if (name == key) return &item;
  }
  return nullptr;
}

void PlistValue::append(PlistValue item) {
  if (Array* held = std::get_if<Array>(&m_storage)) held->push_back(std::move(item));
}

void PlistValue::insert(const QString& key, PlistValue item) {
  Dict* held = std::get_if<Dict>(&m_storage);
  if (!held) return;
  // A replaced entry keeps its place; a new key goes to the end.
  for (auto& entry : *held) {
    if (entry.first == key) {
      entry.second = std::move(item);
      return;
    }
  }
  held->emplace_back(key, std::move(item));
}

// The order of dictionary entries counts, and comparing kinds keeps a real 5.0 apart from a date
// 5.0.
bool PlistValue::operator==(const PlistValue& other) const {
  return m_kind == other.m_kind && m_storage == other.m_storage;
}

}  // namespace platform
