#pragma once

#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "configure/ConfigTable.h"
#include "ui/ComboItem.h"

class BaseNSButton;
class BaseNSCheckBox;
class BaseNSLable;
class QObject;
class QWidget;

// One table of an alarm sub-page: its title and line along the top of the
// content view, and under them the table (a rounded header band, rows of
// 36 points in a scroll view, numbered unless told, with room for the
// choose-all row). Also the small pieces every alarm sub-page builds its
// rows from.
class AlarmTable {
 public:
  // Columns as a key of their title and a fraction of the content's width.
  using Columns = std::vector<std::pair<const char*, double>>;

  // The table over the content view above bottom points; the grid is not
  // valid without a content view.
  static AlarmTable Build(QWidget* content, const char* titleKey, const Columns& columns, int rows, double bottom = 0,
                          bool numbered = true);

  ConfigTable grid;
  BaseNSLable* title = nullptr;

  // The first column's centred title of a row.
  void RowLabel(int row, const QString& text) const;
  // A "set" button of 90 points centred in a cell; a click calls action
  // with the button while context lives.
  BaseNSButton* Button(int column, int row, const char* key, int tag, QObject* context,
                       std::function<void(BaseNSButton*)> action) const;

  // The table buttons' pale bold text.
  static BaseNSButton* Styled(BaseNSButton* button);
  // 5 s to 120 s, then always (-1).
  static ComboItemArray HoldItems(const char* alwaysKey);
  // A field set from an empty name shows it empty (a null text would keep
  // what the field shows).
  static QString Shown(const QString& name) { return name.isNull() ? QStringLiteral("") : name; }
  static bool Checked(const BaseNSCheckBox* box);
  // Slot k of a row's controls; nothing outside the slots or once gone.
  template <typename T, size_t N>
  static T* At(const std::array<QPointer<T>, N>& controls, int k) {
    return k >= 0 && static_cast<size_t>(k) < N ? controls[static_cast<size_t>(k)].data() : nullptr;
  }
  // A choose-all box stops reporting and goes (its sub-page closes).
  static void RemoveChooseAll(QPointer<BaseNSCheckBox>& box);

  // Which item each control of a sub-page shows (the page's showsItem).
  using ItemControls = std::vector<std::pair<int, QWidget*>>;
  // The control shows each of the items (a trigger button's dialog shows
  // several).
  static void Shows(ItemControls& out, std::initializer_list<int> items, QWidget* control);
};
