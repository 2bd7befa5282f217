#pragma once

#include "devices/DeviceEditCheck.h"

#include <QPointer>

#include <functional>
#include <memory>

class BaseNSButton;
class BaseNSLimitText;
class BaseNSPasswordEdit;
class DeviceEditorFace;
class LimitedLineEdit;
class NSColorView;
class QWidget;

namespace platform {
class Popover;
}

// The device editor's window: its face (the title, the name, address, port,
// account and password fields and the Save key) and the pop-over it opens
// in beside the Add or Modify key. The face lives outside the view tree
// between openings; the pop-over is made at an opening and deleted when it
// closes. What an opening shows and what a save does are `DeviceEditor`'s.
// Main thread only.
class DeviceEditorView {
 public:
  // save: the Save key was pressed.
  explicit DeviceEditorView(std::function<void()> save);
  ~DeviceEditorView();
  DeviceEditorView(const DeviceEditorView&) = delete;
  DeviceEditorView& operator=(const DeviceEditorView&) = delete;

  // Shows fields (and nothing of an earlier opening) beside anchor.
  void open(BaseNSButton* anchor, const DeviceEditInput& fields);
  void close();
  DeviceEditInput typed() const;
  // The field of a check's fault; null for none.
  LimitedLineEdit* field(DeviceEditField field) const;

  NSColorView* face() const;
  BaseNSLimitText* title() const { return m_editTitle; }
  BaseNSLimitText* address() const { return m_editAddress; }
  BaseNSLimitText* port() const { return m_editPort; }
  BaseNSLimitText* account() const { return m_editAccount; }
  BaseNSPasswordEdit* password() const { return m_editPass; }
  platform::Popover* popover() const { return m_popover; }

 private:
  void addRow(double y, const char* key, QWidget* field);

  std::unique_ptr<DeviceEditorFace> m_editView;
  QPointer<BaseNSLimitText> m_editTitle;
  QPointer<BaseNSLimitText> m_editAddress;
  QPointer<BaseNSLimitText> m_editPort;
  QPointer<BaseNSLimitText> m_editAccount;
  QPointer<BaseNSPasswordEdit> m_editPass;
  QPointer<platform::Popover> m_popover;
};
