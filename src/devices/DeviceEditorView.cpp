/*
 * Builds the editor's face once and shows it in a new pop-over whenever none is open. The
 * constructor makes the controls, open fills them and places the face in the pop-over, and typed
 * reads back what the operator left in them. Saving only calls the function given at construction;
 * whoever supplied it reads typed, uses field to reach a faulty entry and calls close. The
 * pop-over pointer clears itself once that pop-over has closed, which is how the next open knows
 * to build another.
 */
#include "devices/DeviceEditorView.h"

#include "devices/DeviceEditorFace.h"

#include "platform/Fonts.h"
#include "platform/Popover.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseNSLimitText.h"
#include "ui/BaseNSPasswordEdit.h"
#include "ui/BaseView_UI.h"
#include "ui/GlobalFunctions.h"
#include "ui/NSColorView.h"

#include <utility>

namespace {
constexpr double kEditWidth = 580;
constexpr double kEditHeight = 480;
}  // namespace

DeviceEditorView::DeviceEditorView(std::function<void()> save)
    : m_editView(std::make_unique<DeviceEditorFace>(platform::Rect{0, 0, kEditWidth, kEditHeight})) {
  m_editView->setBackgroundColor(0.5f, 0.45f, 0.38f);
  QWidget* view = m_editView.get();
  if (BaseNSLable* title = BaseView_UI::AddLableToView({0, kEditHeight - 51, kEditWidth, 25.5},
                                                       GlobalFunctions::GetLocalString("ServerList_Edit_Edit_Title"),
                                                       0, view)) {
    title->setFont(platform::Fonts::boldSystemFont(1.4));
    title->QLabel::setAlignment(Qt::AlignCenter);
    // Black, as the field labels: brown does not read on the editor's brown.
    title->setTextColor(Qt::black);
  }
  const auto back = GlobalFunctions::GetImage("serverlist_edit_btn_back");
  BaseNSButton* saveKey = BaseView_UI::AddButtonToView(
      {kEditWidth - 100, 421, 90, 31}, GlobalFunctions::GetLocalString("ServerList_Edit_Save"), back, back, 0, view);
  // Light bold text, as on the other keys of this dark face.
  saveKey->setTextColor(BaseView_UI::paleColor());
  saveKey->setFont(platform::Fonts::boldSystemFont());
  // The face is the connection's context, so the connection ends with the face. The callback is
  // moved into the lambda, and the parameter is empty from here on.
  QObject::connect(saveKey, &BaseNSButton::clicked, view, [save = std::move(save)] { save(); });
  m_editTitle = BaseView_UI::AddSpecialEditToView({150, 338, 400, 31}, QString(), QString(), 0, view);
  m_editAddress = BaseView_UI::AddSpecialEditToView({150, 267, 400, 31}, QString(), QString(), 0, view);
  m_editPort = BaseView_UI::AddSpecialEditToView({150, 206, 400, 31}, QString(), QString(), 0, view);
  m_editAccount = BaseView_UI::AddSpecialEditToView({150, 145, 400, 31}, QString(), QString(), 0, view);
  m_editPass = BaseView_UI::AddLimitPasswordEditToView({150, 84, 400, 31}, QString(), QString(), 0, view);
  // Each row's y repeats that of its field above, which keeps label and field on one line; move
  // the two together.
  addRow(338, "ServerList_Edit_Title", m_editTitle);
  addRow(267, "ServerList_Edit_Address", m_editAddress);
  addRow(206, "ServerList_Edit_Port", m_editPort);
  addRow(145, "ServerList_Edit_Account", m_editAccount);
  addRow(84, "ServerList_Edit_Password", m_editPass);
  // The tab order follows the rows from name to password and ends at the Save key, which is also
  // the key Return presses. This comes last because the list needs the finished controls.
  m_editView->setKeyboard({m_editTitle, m_editAddress, m_editPort, m_editAccount, m_editPass, saveKey}, saveKey);
}

DeviceEditorView::~DeviceEditorView() {
  // Runs before the members are destroyed, so the pop-over goes while the face it shows still
  // exists.
  if (m_popover) delete m_popover.data();
}

void DeviceEditorView::addRow(double y, const char* key, QWidget* field) {
  if (BaseNSLable* label =
          BaseView_UI::AddLableToView({30, y, 120, 31}, GlobalFunctions::GetLocalString(key), 0, m_editView.get())) {
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setFont(platform::Fonts::boldSystemFont(1.4));
    label->setTextColor(Qt::black);
    // On the line of the field's text, which a field centres in its height.
    label->QLabel::setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  }
  // The label above is made even when the field is missing; only the text colour needs a field.
  if (!field) return;
  QPalette p = field->palette();
  p.setColor(QPalette::Text, QColor::fromRgbF(0.255f, 0.204f, 0.165f));
  field->setPalette(p);
}

void DeviceEditorView::open(BaseNSButton* anchor, const DeviceEditInput& fields) {
  // Each field shows what this opening gives it and nothing of an earlier
  // one (a field keeps its text when given a null one).
  const std::pair<LimitedLineEdit*, QString> shown[] = {{m_editTitle, fields.name},
                                                        {m_editAddress, fields.address},
                                                        {m_editPort, fields.port},
                                                        {m_editAccount, fields.userName},
                                                        {m_editPass, fields.password}};
  for (const auto& [field, text] : shown) {
    field->clear();
    field->setText(text);
  }
  // A pop-over that is still open is reused: it gets the new texts and moves to the new anchor.
  if (!m_popover) {
    m_popover = new platform::Popover();
    m_popover->setContentView(m_editView.get());
    // The handler holds its own guarded pointer, because m_popover may name another pop-over by
    // the time this one reports its closing.
    QPointer<platform::Popover> closing = m_popover;
    m_popover->setClosedHandler([this, closing] {
      // Deletion waits for the event loop, since the handler is called on behalf of the very
      // object being deleted.
      if (closing) closing->deleteLater();
      // Cleared only if it still names the pop-over that closed, so a late report cannot drop a
      // newer one.
      if (m_popover == closing) m_popover = nullptr;
    });
  }
  m_popover->showRelativeTo(anchor, anchor->rect());
  // Typing goes into the name at once, whatever it replaces selected.
  m_popover->activateWindow();
  m_editTitle->setFocus(Qt::OtherFocusReason);
  m_editTitle->selectAll();
}

NSColorView* DeviceEditorView::face() const { return m_editView.get(); }

void DeviceEditorView::close() {
  if (m_popover) m_popover->closePopover();
}

LimitedLineEdit* DeviceEditorView::field(DeviceEditField field) const {
  // The password field is never returned: no case leads to it.
  switch (field) {
    case DeviceEditField::Name: return m_editTitle;
    case DeviceEditField::Address: return m_editAddress;
    case DeviceEditField::Port: return m_editPort;
    case DeviceEditField::UserName: return m_editAccount;
    case DeviceEditField::None: break;
  }
  return nullptr;
}

DeviceEditInput DeviceEditorView::typed() const {
  // The values are matched by position, in the order name, address, port, user name, password. All
  // are strings, so a swapped pair would still compile.
  return {m_editTitle->text(), m_editAddress->text(), m_editPort->text(), m_editAccount->text(), m_editPass->text()};
}
