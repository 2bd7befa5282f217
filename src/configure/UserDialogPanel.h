#pragma once

#include <QPointer>

#include <cstdint>

#include "ui/BaseView_UI.h"

class BaseNSButton;
class QWidget;

// The panel a users-page dialog lays over the whole page: tagged, in the
// dialogs' sand colour, the title band with its confirming and cancelling
// buttons across the top and under it a scrolled body, scrolled to its top.
// The page takes the panel off when it closes the dialog (a page that goes
// away takes the panel with it).
class UserDialogPanel {
 public:
  static constexpr double kRowHeight = 30;
  static constexpr double kRowSpacing = 40;

  UserDialogPanel(QWidget* page, int tag, const char* confirmKey, const char* cancelKey, double bodyHeight);
  UserDialogPanel(const UserDialogPanel&) = delete;
  UserDialogPanel& operator=(const UserDialogPanel&) = delete;

  BaseView_UI* panel() const { return m_panel; }
  BaseView_UI* body() const { return m_body; }
  BaseNSButton* confirmButton() const { return m_confirm; }
  BaseNSButton* cancelButton() const { return m_cancel; }
  // A device's length maximum as a field's limit.
  static int32_t lengthLimit(uint32_t max);
  // The foot of body row r (0 the top row) and the body's width.
  double rowY(int r) const;
  double width() const;

 private:
  QPointer<BaseView_UI> m_panel;
  QPointer<BaseView_UI> m_body;
  QPointer<BaseNSButton> m_confirm;
  QPointer<BaseNSButton> m_cancel;
};
