#pragma once

#include <QString>

namespace playback {

// One row of an information table: the label and the value, both as shown.
struct InfoItem {
  QString m_strItemName;
  QString m_strItemDetail;

  bool operator==(const InfoItem&) const = default;
};

}  // namespace playback
