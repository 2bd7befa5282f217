#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

// One choice of a combo box: the title shown and the same choice as a 32-bit
// int, a 32-bit long and a 64-bit value; a page fills the one it reads.
class ComboItem {
 public:
  ComboItem() = default;

  void setM_strItemTitle(const QString& title) { m_strItemTitle = title; }
  void setM_iItemINTValue(int32_t value) { m_iItemINTValue = value; }
  void setM_iItemLONGValue(int32_t value) { m_iItemLONGValue = value; }
  void setM_iItemLONGLONGValue(int64_t value) { m_iItemLONGLONGValue = value; }

  // A shared item with a title and its values.
  static std::shared_ptr<ComboItem> make(const QString& title, int32_t intValue = 0, int32_t longValue = 0,
                                         int64_t longLongValue = 0);

  QString m_strItemTitle;
  int32_t m_iItemINTValue = 0;
  int32_t m_iItemLONGValue = 0;
  int64_t m_iItemLONGLONGValue = 0;
};

using ComboItemArray = QList<std::shared_ptr<ComboItem>>;
