/*
 * Reads a combo box's number behind one shared guard: a null box or one without items gives the
 * caller's fallback, and its getter is not called.
 */
#include "configure/ComboValue.h"

#include "ui/BaseNSComboBox.h"

namespace configure {

bool comboHasItems(const BaseNSComboBox* box) { return box && !box->items().isEmpty(); }

int32_t comboIntValue(const BaseNSComboBox* box, int32_t fallback) {
  return comboHasItems(box) ? box->GetIntValue() : fallback;
}

int64_t comboLongValue(const BaseNSComboBox* box, int64_t fallback) {
  return comboHasItems(box) ? box->GetLongLongValue() : fallback;
}

}  // namespace configure
