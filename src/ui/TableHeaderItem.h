#pragma once

#include <QString>

// One column of a table header: its title and its width in points.
class TableHeaderItem {
 public:
  TableHeaderItem() = default;
  TableHeaderItem(const QString& title, float width) : m_strTitle(title), m_fTitleWidth(width) {}

  void setM_strTitle(const QString& title) { m_strTitle = title; }
  void setM_fTitleWidth(float width) { m_fTitleWidth = width; }

  QString m_strTitle;
  float m_fTitleWidth = 0;
};
