/*
 * Fills a shared combo box item in one call, so that lists can hold and share it by pointer.
 */
#include "ui/ComboItem.h"

std::shared_ptr<ComboItem> ComboItem::make(const QString& title, int32_t intValue, int32_t longValue,
                                           int64_t longLongValue) {
  auto item = std::make_shared<ComboItem>();
  item->m_strItemTitle = title;
  item->m_iItemINTValue = intValue;
  item->m_iItemLONGValue = longValue;
  item->m_iItemLONGLONGValue = longLongValue;
  return item;
}
