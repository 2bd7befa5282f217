#pragma once

#include <QPointer>
#include <QString>
#include <cstdint>

class NSColorView;

// One row of the two-level list, or one record of a group the operator expanded.
class OutLineViewItem {
 public:
  QString m_Title = QStringLiteral("");
  QPointer<NSColorView> m_pItem;  // the row view; none in expansion records
  bool m_bGroup = false;
  int32_t m_index = -1;
  QString m_pParentTitle = QStringLiteral("");
  bool m_bExband = false;
  int32_t m_Id = 0;
};
