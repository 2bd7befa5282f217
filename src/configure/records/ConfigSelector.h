#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace configure {

// A selector of a configuration table as its records see it: the items
// (title and device value), the one selected, whether it can be used and
// whether the column exists at all. A page shows it in a combo box and
// forwards the user's choice back. Selecting a value no item carries leaves
// the selection as it is; a selector without items holds the value it was
// last given, so what the device sent is written back unchanged.
class ConfigSelector {
 public:
  struct Choice {
    QString title;
    int64_t value = 0;
    bool operator==(const Choice&) const = default;
  };
  using Choices = std::vector<Choice>;

  // Replaces the items and selects the first one (none when empty).
  void setItems(Choices items);
  const Choices& items() const { return m_items; }
  // The items 1 .. max titled "%ld"; none for max below 1.
  static Choices numbers(int64_t max);

  // Selects the item carrying the value; unchanged when no item does.
  void setLongValue(int64_t value);
  // The selected item's value; the held value without items; 0 for a
  // selector that does not exist.
  int64_t longValue() const;
  bool holds(int64_t value) const;
  // The selected item's index, -1 for none.
  int selectedIndex() const { return m_selected; }
  QString title() const;
  // The largest value of the items (0 without items).
  int64_t maxValue() const;
  void selectLast();

  bool enabled = true;
  // False when the page shows no such column: the selector reads 0.
  bool present = true;

  bool operator==(const ConfigSelector&) const = default;

 private:
  Choices m_items;
  int m_selected = -1;
  int64_t m_held = 0;
};

}  // namespace configure
