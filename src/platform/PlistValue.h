#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

// One node of a property list as the client holds it: a small value tree of
// our own, independent of the library that reads and writes the files.
class PlistValue {
 public:
  // Other stands for node kinds the client never uses (identifiers, keys).
  enum class Kind { Array, Dict, String, Integer, Real, Bool, Data, Date, Other };
  using Array = std::vector<PlistValue>;
  using Dict = std::vector<std::pair<QString, PlistValue>>;  // in file order

  PlistValue();  // Other
  static PlistValue string(const QString& text);
  static PlistValue integer(int64_t value);
  static PlistValue real(double value);
  static PlistValue boolean(bool value);
  static PlistValue data(const QByteArray& bytes);
  // Seconds since 1970 (UTC).
  static PlistValue date(double secondsSince1970);
  static PlistValue array(Array items = {});
  static PlistValue dict(Dict entries = {});

  Kind kind() const { return m_kind; }
  bool isArray() const { return m_kind == Kind::Array; }
  bool isDict() const { return m_kind == Kind::Dict; }
  bool isString() const { return m_kind == Kind::String; }

  // Each accessor answers an empty value when the node is of another kind.
  QString toString() const;
  int64_t toInteger() const;
  double toReal() const;  // also for dates
  bool toBool() const;
  QByteArray toData() const;
  const Array& items() const;
  const Dict& entries() const;

  // Dictionary lookup; nullptr when absent or not a dictionary.
  const PlistValue* value(const QString& key) const;
  // Appends to an array (nothing for other kinds).
  void append(PlistValue item);
  // Sets a dictionary entry, replacing one with the same key.
  void insert(const QString& key, PlistValue item);

  bool operator==(const PlistValue& other) const;

 private:
  using Storage = std::variant<std::monostate, QString, int64_t, double, bool, QByteArray, Array, Dict>;
  PlistValue(Kind kind, Storage storage);

  Kind m_kind;
  Storage m_storage;
};

}  // namespace platform
