#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>

#include "platform/Geometry.h"

class NSMyOutLineView;

// The data source and listener of the two-level list. Items are title
// strings; a null item (QString()) names the root. Row views are handed over
// owned. Points are window points.
class OUTLINE_VIEW_PROTOCOL {
 public:
  virtual ~OUTLINE_VIEW_PROTOCOL() = default;
  // The number of groups (root) or of a group's children.
  virtual int32_t myOutlineView(NSMyOutLineView* view, const QString& numberOfChildrenOfItem) = 0;
  // The item of group or child number child.
  virtual QString myOutlineView(NSMyOutLineView* view, int32_t child, const QString& ofItem) = 0;
  // The row view of an item (the column is always none).
  virtual QWidget* myOutlineView(NSMyOutLineView* view, const void* viewForTableColumn, const QString& item) = 0;
  virtual void myOutlineViewSelectionDidChange() {}
  virtual void myOutlineView_Delegate_Item_Drag_Begin(const platform::Point& /*windowPoint*/) {}
  virtual void myOutlineView_Delegate_Item_Drag_Move(const platform::Point& /*windowPoint*/) {}
  virtual void myOutlineView_Delegate_Item_Drag_End(const platform::Point& /*windowPoint*/) {}
};
