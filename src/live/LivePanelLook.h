#pragma once

#include "platform/Geometry.h"

#include <QColor>
#include <QString>

class BaseNSLable;
class NewTableView;
class TableDataSource;
class TableSourceModel;
class QWidget;

// The look shared by the live page's panels: their labels in the bold
// system font and the warm dark grey.
class LivePanelLook {
 public:
  static BaseNSLable* AddPanelLabel(const platform::Rect& frame, const char* key, QWidget* view);
  static QColor LabelColor();
  // A one-column list without header over the whole view, its rows read from
  // source; the model is handed back through model.
  static NewTableView* AddPanelList(const TableDataSource* source, QWidget* view, TableSourceModel** model);
};
