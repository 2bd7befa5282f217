/*
 * Keeps a list of choices and a selected index, so that a device value maps to an item and back.
 * setItems has to come before setLongValue: a value given while the list is empty goes to m_held
 * and is not looked up again when items arrive. The user's choice and the device's value share the
 * same index.
 */
#include "configure/records/ConfigSelector.h"

#include <algorithm>

namespace configure {

void ConfigSelector::setItems(Choices items) {
  m_items = std::move(items);
  m_selected = m_items.empty() ? -1 : 0;
}

ConfigSelector::Choices ConfigSelector::numbers(int64_t max) {
  Choices out;
  for (int64_t v = 1; v <= max; ++v) out.push_back({QString::number(v), v});
  return out;
}

void ConfigSelector::setLongValue(int64_t value) {
  if (m_items.empty()) {
    m_held = value;
    return;
  }
  for (size_t i = 0; i < m_items.size(); ++i) {
    // The first match wins when several items carry the same value.
    if (m_items[i].value == value) {
      m_selected = static_cast<int>(i);
      return;
    }
  }
}

int64_t ConfigSelector::longValue() const {
  if (!present) return 0;
  if (m_items.empty()) return m_held;
  return m_selected >= 0 ? m_items[static_cast<size_t>(m_selected)].value : 0;
}

bool ConfigSelector::holds(int64_t value) const {
  return std::any_of(m_items.begin(), m_items.end(), [value](const Choice& c) { return c.value == value; });
}

QString ConfigSelector::title() const {
  return m_selected >= 0 ? m_items[static_cast<size_t>(m_selected)].title : QString();
}

int64_t ConfigSelector::maxValue() const {
  // Starting from 0 means that a list of only negative values gives 0 as well.
  int64_t max = 0;
  for (const auto& c : m_items) max = std::max(max, c.value);
  return max;
}

void ConfigSelector::selectLast() {
  if (!m_items.empty()) m_selected = static_cast<int>(m_items.size()) - 1;
}

}  // namespace configure
