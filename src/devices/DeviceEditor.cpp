/*
 * Carries an add or a modification from the opened editor to the saved list. OpenForAdd or
 * OpenForModify sets the mode, and the latter also the row, which SaveEditResponse relies on, so
 * the matching one must run first. A save is checked on its own, then against the list; only then
 * are the list changed, the delegate told and the file written, in that order.
 */
#include "devices/DeviceEditor.h"

#include "devices/DeviceItem.h"
#include "devices/DeviceList.h"
#include "devices/DeviceListFile.h"
#include "devices/ServerListView_Delegate.h"

namespace {
DeviceEditor::SaveResult refusedSave(const QString& key, DeviceEditField field) {
  return {DeviceEditor::Outcome::Refused, key, field, nullptr, false};
}
const QString kNameExists = QStringLiteral("Server_Name_Exist");
}  // namespace

DeviceEditor::DeviceEditor(DeviceList& list, DeviceListFile& file) : m_list(list), m_file(file) {}

DeviceEditInput DeviceEditor::OpenForAdd() {
  m_addOrModify = true;
  return {};
}

std::optional<DeviceEditInput> DeviceEditor::OpenForModify(bool rowSelected, DeviceItem* chosen) {
  m_addOrModify = false;
  // With no row selected, the row of the previous modification is used again.
  DeviceItem* item = rowSelected ? chosen : m_list.at(m_selectedRow_);
  if (!item) return std::nullopt;
  // The row is kept, not the pointer, and modify looks the item up anew when saving.
  m_selectedRow_ = m_list.indexOf(item);
  return DeviceEditInput{item->m_strDeviceName(), item->m_strDeviceAddress(), QString::number(item->m_iDevicePort()),
                         item->m_strDeviceUserName(), item->m_strDeviceUserPassword()};
}

DeviceEditor::SaveResult DeviceEditor::SaveEditResponse(const DeviceEditInput& input) {
  const DeviceEditCheck::Result checked = DeviceEditCheck::check(input);
  if (!checked.ok()) return refusedSave(checked.alertKey, checked.field);
  SaveResult result = m_addOrModify ? add(input, checked) : modify(input, checked);
  // Refused input leaves the file alone. The delegate has already been called inside add or
  // modify, so it runs before the change is on disk.
  if (result.outcome == Outcome::Saved) m_file.SaveDeviceListToFile(m_list);
  return result;
}

DeviceEditor::SaveResult DeviceEditor::add(const DeviceEditInput& input, const DeviceEditCheck::Result& checked) {
  const DeviceEditField same = DeviceEditCheck::duplicate(m_list, nullptr, input.name, checked.host, checked.port);
  if (same != DeviceEditField::None) return refusedSave(kNameExists, same);
  auto made = std::make_unique<DeviceItem>();
  made->setM_strDeviceName(input.name);
  made->setM_strDeviceAddress(checked.host);
  made->setM_iDevicePort(checked.port);
  made->setM_strDeviceUserName(input.userName);
  made->setM_strDeviceUserPassword(input.password);
  // The list takes ownership of the finished item; the returned pointer serves the delegate and
  // the result.
  DeviceItem* item = m_list.append(std::move(made));
  if (m_delegate) m_delegate->ServerListView_Delegate_Device_Add(item);
  return {Outcome::Saved, QString(), DeviceEditField::None, item, true};
}

DeviceEditor::SaveResult DeviceEditor::modify(const DeviceEditInput& input, const DeviceEditCheck::Result& checked) {
  DeviceItem* item = m_list.at(m_selectedRow_);
  if (!item) return {};
  // The item itself is left out, otherwise saving it with an unchanged name would count as a
  // clash.
  const DeviceEditField same = DeviceEditCheck::duplicate(m_list, item, input.name, checked.host, checked.port);
  if (same != DeviceEditField::None) return refusedSave(kNameExists, same);
  // Must be worked out before the setters below, which would make old and new equal. A changed
  // password counts here, although DeviceAddress ignores it; a changed name alone does not ask for
  // a reconnect.
  const bool reConnect = item->m_strDeviceAddress() != checked.host || item->m_iDevicePort() != checked.port ||
                         item->m_strDeviceUserName() != input.userName ||
                         item->m_strDeviceUserPassword() != input.password;
  item->setM_strDeviceAddress(checked.host);
  item->setM_iDevicePort(checked.port);
  item->setM_strDeviceUserName(input.userName);
  item->setM_strDeviceUserPassword(input.password);
  // Compared before the name is set, because the result reports whether it changed.
  const bool renamed = item->m_strDeviceName() != input.name;
  if (renamed) item->setM_strDeviceName(input.name);
  if (m_delegate) m_delegate->ServerListView_Delegate_Device_Modify(item, reConnect);
  return {Outcome::Saved, QString(), DeviceEditField::None, nullptr, renamed};
}
