/*
 * Draws the header band of a configuration page and carries the page through a reply. Items go to
 * the page's hook one by one; the end of the reply then refills or rebuilds the controls and marks
 * those whose item was not delivered. Marks are taken off before the page fills its controls and
 * put back afterwards, so the page works on controls in their normal state. Tips in the header
 * hide on timers, and the Save key is handed to the frame.
 */
#include "configure/ConfigureItemBaseView.h"

#include "configure/ConfigureFrameInterface.h"
#include "configure/UnreadControl.h"
#include "configure/records/ConfigureLog.h"
#include "configure/records/ConfigPageTag.h"
#include "platform/DelayedCall.h"
#include "platform/Fonts.h"
#include "platform/ImageView.h"
#include "platform/ViewFrame.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSLable.h"
#include "ui/GlobalFunctions.h"

#include <utility>

namespace {
QColor itemHeaderTextColor() { return QColor::fromRgbF(0.855f, 0.855f, 0.855f); }
}  // namespace

ConfigureItemBaseView::ConfigureItemBaseView(const platform::Rect& frame) : BaseView_UI(frame) { buildHeader(); }

ConfigureItemBaseView::~ConfigureItemBaseView() = default;

void ConfigureItemBaseView::buildHeader() {
  const platform::Rect bounds = platform::ViewFrame::bounds(this);
  const double w = bounds.width;
  const double h = bounds.height;
  AddImageViewToView({30, h - 55, w - 60, 50}, GlobalFunctions::GetImage(QStringLiteral("serverlist_edit_title")), 0,
                     this);
  m_tipImage = AddImageViewToView({50, h - 40, 25, 25}, GlobalFunctions::GetImage(QStringLiteral("tip")), 0, this);
  if (m_tipImage) m_tipImage->hide();
  m_tipText = AddLableToView(tipFrame(false), QString(), 0, this);
  if (m_tipText) {
    m_tipText->setTextColor(itemHeaderTextColor());
    m_tipText->setFont(platform::Fonts::boldSystemFont());
    m_tipText->hide();
  }
  // The action is a pointer to a virtual member called at click time, so a page's override runs
  // although the connection is made in the base constructor.
  auto button = [&](double x, const char* key, void (ConfigureItemBaseView::*action)()) {
    BaseNSButton* b = AddButtonToView({x, h - 50, 90, 31}, GlobalFunctions::GetLocalString(QString::fromLatin1(key)),
                                      GlobalFunctions::GetImage(QStringLiteral("serverlist_edit_btn_back")), nullptr,
                                      0, this);
    if (!b) return b;
    b->setTextColor(itemHeaderTextColor());
    b->setFont(platform::Fonts::boldSystemFont());
    connect(b, &BaseNSButton::clicked, this, [this, action] { (this->*action)(); });
    return b;
  };
  // Both keys are 90 wide, so Default ends at w - 145 and Save begins 10 points further on.
  m_defaultButton = button(w - 235, "Configure_Base_Default", &ConfigureItemBaseView::DefaultResponse);
  m_saveButton = button(w - 135, "Configure_Base_Save", &ConfigureItemBaseView::SaveResponse);
  m_fTopPosition = kHeaderHeight;
}

// On a page 800 wide the tip is 477 wide and ends at 557, 8 points before the Default key at 565.
// Two lines change only the height and the bottom edge.
platform::Rect ConfigureItemBaseView::tipFrame(bool twoLines) {
  const platform::Rect bounds = platform::ViewFrame::bounds(this);
  // From the tip sign to just short of the Default key.
  const double width = bounds.width - 235 - 80 - 8;
  if (twoLines) return {80, bounds.height - 54, width, 46};
  return {80, bounds.height - 50, width, 30};
}

void ConfigureItemBaseView::UpdateInformation(const QString& text) {
  if (m_tipText) {
    // A tip longer than the line takes a second one in the header band.
    const bool twoLines = m_tipText->fontMetrics().horizontalAdvance(text) > tipFrame(false).width - 4;
    m_tipText->setWordWrap(twoLines);
    platform::ViewFrame::setFrame(m_tipText, tipFrame(twoLines));
    m_tipText->setStringValue(text);
    m_tipText->show();
  }
  if (m_tipImage) m_tipImage->show();
  // Timers that have fired are dropped at the next tip, not from their own callback, so none is
  // destroyed while its function runs.
  std::erase_if(m_tipTimers, [](const auto& timer) { return !timer->isPending(); });
  auto timer = std::make_unique<platform::DelayedCall>([this] { HideMessageTip(); });
  // Earlier timers keep running: each hides whatever tip is on show one second after its own call.
  timer->start(kTipMilliseconds);
  m_tipTimers.push_back(std::move(timer));
}

void ConfigureItemBaseView::HideMessageTip() {
  if (m_tipText) m_tipText->hide();
  if (m_tipImage) m_tipImage->hide();
}

bool ConfigureItemBaseView::tipShowing() const { return m_tipText && !m_tipText->isHidden(); }

void ConfigureItemBaseView::setSelectedItem(int tag) {
  // The comparison is with the resolved sub-page, so a group's tag given again is resolved again.
  if (tag == m_iSelectSubItem) return;
  // Without a frame the device counts as not being an NVR.
  const bool nvr = m_parent && m_parent->m_bNVRDevice();
  m_iSelectSubItem = configure::ConfigPageTag::firstSubPage(tag, nvr);
}

void ConfigureItemBaseView::TakeReplyItem(int item, const uint8_t* data, int length, int number) {
  OnConfigureCommand(item, data, length, number);
}

void ConfigureItemBaseView::TakeReplyEnd(bool defaults) {
  // The page's own look of a control it refills comes after its input is back.
  restoreUnread();
  // A defaults reply only refills controls that a reply already built for this sub-page. If
  // sub-page 3 was built and 4 is now selected, it builds 4 instead; an ordinary reply rebuilds
  // either way.
  if (defaults && m_builtSubPage == m_iSelectSubItem) {
    UpdateUI();
  } else {
    SetupUI();
    m_builtSubPage = m_iSelectSubItem;
  }
  showUnread();
}

void ConfigureItemBaseView::showsItem(int itemId, QWidget* control) {
  // Null is skipped, so a page may pass on a control that could not be made.
  if (control) m_itemControls.push_back({itemId, control});
}

void ConfigureItemBaseView::showsItems(const std::vector<std::pair<int, QWidget*>>& controls) {
  for (const auto& [itemId, control] : controls) showsItem(itemId, control);
}

// The list is emptied before the controls are given back, so calling this twice restores each mark
// once.
void ConfigureItemBaseView::restoreUnread() {
  // The latest shown first: a control shown for two items gets back what it took first.
  auto unread = std::exchange(m_unread, {});
  for (auto it = unread.rbegin(); it != unread.rend(); ++it) UnreadControl::restore(it->control, it->before);
}

// Runs after the page has filled its controls, because a rebuild registers new ones and the old
// registrations must be pruned before any is marked.
void ConfigureItemBaseView::showUnread() {
  // Controls a rebuild took off the page are no longer shown.
  std::erase_if(m_itemControls, [this](const ItemControl& c) { return !c.control || !isAncestorOf(c.control); });
  if (!m_parent) return;
  for (const ItemControl& shown : m_itemControls) {
    if (!m_parent->replyLacks(shown.item)) continue;
    // Showing the mark returns the input the control took before; it is kept here because
    // restoreUnread needs it to undo the mark.
    m_unread.push_back({shown.item, shown.control, UnreadControl::show(shown.control)});
  }
  if (!m_unread.empty()) qCInfo(lcConfigure) << m_unread.size() << "controls show items the recorder has not delivered as not read";
}

// Registrations are pruned only when a reply ends, so each control is checked again here for being
// alive and still on the page.
std::vector<QWidget*> ConfigureItemBaseView::controlsOf(int itemId) const {
  std::vector<QWidget*> out;
  for (const ItemControl& shown : m_itemControls) {
    if (shown.item == itemId && shown.control && isAncestorOf(shown.control)) out.push_back(shown.control);
  }
  return out;
}

// Goes through the marks in the order the controls were registered and passes over those whose
// control has since been deleted or taken off the page.
int ConfigureItemBaseView::unreadItem() const {
  for (const UnreadShown& shown : m_unread) {
    if (shown.control && isAncestorOf(shown.control)) return shown.item;
  }
  return 0;
}

void ConfigureItemBaseView::SaveResponse() {
  if (m_parent) m_parent->SavePage(*this);
}
