#pragma once

#include "devices/DeviceEditCheck.h"

#include <QString>

#include <optional>

class DeviceItem;
class DeviceList;
class DeviceListFile;
class ServerListView_Delegate;

// The device editor's decisions without its window: which device an opening
// edits, and what a save does to the list, the file and the main view.
class DeviceEditor {
 public:
  enum class Outcome { Saved, Refused, Ignored };
  struct SaveResult {
    Outcome outcome = Outcome::Ignored;
    QString alertKey;                 // with Refused
    DeviceEditField field = DeviceEditField::None;  // with Refused: the one at fault
    DeviceItem* added = nullptr;      // a device appended by this save
    bool treeChanged = false;         // the tree is to be rebuilt
  };

  DeviceEditor(DeviceList& list, DeviceListFile& file);

  void setDelegate(ServerListView_Delegate* d) { m_delegate = d; }
  bool m_bAddOrModify() const { return m_addOrModify; }
  int m_selectedRow() const { return m_selectedRow_; }
  void setM_selectedRow(int row) { m_selectedRow_ = row; }

  // Opening to add: empty fields.
  DeviceEditInput OpenForAdd();
  // Opening to modify the device of the tree's selected row. Without a
  // selected row it reopens the device last opened, if any; a selected row
  // that is no device (a channel row) opens nothing.
  std::optional<DeviceEditInput> OpenForModify(bool rowSelected, DeviceItem* chosen);
  SaveResult SaveEditResponse(const DeviceEditInput& input);

 private:
  SaveResult add(const DeviceEditInput& input, const DeviceEditCheck::Result& checked);
  SaveResult modify(const DeviceEditInput& input, const DeviceEditCheck::Result& checked);

  DeviceList& m_list;
  DeviceListFile& m_file;
  ServerListView_Delegate* m_delegate = nullptr;
  bool m_addOrModify = true;
  int m_selectedRow_ = -1;
};
