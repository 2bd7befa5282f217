#pragma once

#include <cstdint>

class BaseNSComboBox;

// The value a selector shows, read safely: a missing selector or one with
// nothing to choose gives the fallback.
namespace configure {

bool comboHasItems(const BaseNSComboBox* box);
int32_t comboIntValue(const BaseNSComboBox* box, int32_t fallback = 0);
int64_t comboLongValue(const BaseNSComboBox* box, int64_t fallback = 0);

}  // namespace configure
