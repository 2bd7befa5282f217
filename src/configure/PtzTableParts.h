#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <initializer_list>

#include "configure/ConfigTable.h"

class BaseNSCheckBox;

// The pieces the PTZ page's tables share: a table of the configuration
// pages' builder with the PTZ tables' looks (a grey scroll view under the
// header, rows 36 points apart from the top), the row numbers and the row
// check boxes levelled with the controls beside them.
class PtzTableParts {
 public:
  static constexpr double kRowHeight = 30;
  static constexpr double kHeaderHeight = 40;
  static constexpr double kRowSpacing = 36;

  // A column: the key of its localised title and its share of the width.
  struct Column {
    const char* key;
    double share;
  };

  // The header of the columns along the view's top and a scroll view under
  // it filling the rest; its document is at least as high as the visible
  // part, with room for rows + 1 rows.
  static ConfigTable build(QWidget* view, std::initializer_list<Column> columns, int rows);
  // A row's number, its text centred on the row like the controls beside it.
  static void addRowNumber(QWidget* document, double y, double width, int row);
  // A check box in a row at y, its box level with the row's other controls.
  static BaseNSCheckBox* addRowCheckBox(QWidget* document, double x, double y, double width, const QString& title,
                                        bool state, int tag);
  // The light text of the tables' and dialogs' buttons: light enough to read
  // at 4.5:1 on the lightest part of a row's key under its title.
  static QColor buttonTextColor() { return QColor::fromRgbF(0.95f, 0.95f, 0.95f); }
};
