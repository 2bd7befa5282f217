#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <cstdint>

#include "platform/Geometry.h"
#include "ui/BaseNSText.h"

// Six two-digit hexadecimal fields for a hardware address, byte 0 on the
// left, with a "-" between neighbours.
class BaseUIMacEdit : public QWidget {
  Q_OBJECT
 public:
  explicit BaseUIMacEdit(const platform::Rect& frame);

  // Shows "%02X" of the value in field index (0-5); other indexes are ignored.
  void SetMacAddress(int32_t index, int32_t value);
  // Field index read as up to two hexadecimal digits after blanks; 0 when
  // it does not read or the index is outside 0-5.
  int32_t GetMacAddress(int32_t index) const;
  void SetViewEnable(bool enable);
  BaseNSText* field(int index) const;

  // The value of a text read the way GetMacAddress reads a field.
  static int32_t readHexByte(const QString& text);

 private:
  QList<QPointer<BaseNSText>> m_Mac;
};
