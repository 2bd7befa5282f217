// Feeds arbitrary bytes to the property-list reader, then writes what it
// read back out as XML and reads that again.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "platform/Plist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  const std::optional<platform::PlistValue> value = platform::Plist::parse(bytes);
  if (!value) return 0;
  const QByteArray xml = platform::Plist::toXml(*value);
  if (!platform::Plist::parse(xml)) __builtin_trap();  // what we write must read back
  return 0;
}
