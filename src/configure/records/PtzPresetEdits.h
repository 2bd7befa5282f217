#pragma once

#include <QString>

#include <vector>

namespace configure {

class PtzLists;

// The preset list dialog's rows written back into the frame's list: row r
// gives its enable flag and name to the channel's r-th preset as the list
// holds it now. Rows beyond the channel's presets change nothing.
class PtzPresetEdits {
 public:
  struct Row {
    bool enable = false;
    QString name;
  };

  static void apply(PtzLists& lists, int channel, const std::vector<Row>& rows);
};

}  // namespace configure
