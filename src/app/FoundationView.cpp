/*
 * Builds a static screen from the UI kit: a title, a side bar of five rows and a panel with a
 * table header and a login form. The constructor sets up the busy timer first, then builds the
 * side bar and the panel. Afterwards only clicks change anything: a row click moves the highlight,
 * Login shows a message, and Search covers the panel until the timer fires.
 */
#include "app/FoundationView.h"

#include "platform/ViewFrame.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseNSText.h"
#include "ui/GlobalFunctions.h"
#include "ui/NSColorView.h"

using platform::Rect;
using platform::ViewFrame;

namespace {

QString text(const char* key) { return GlobalFunctions::GetLocalString(QLatin1String(key)); }

constexpr double kSideBarWidth = 220;
constexpr double kRowHeight = 34;
constexpr int kBusyMilliseconds = 2000;

}  // namespace

FoundationView::FoundationView(const Rect& frame) : BaseSkinBgView(frame, false) {
  m_busyTimer.setSingleShot(true);
  m_busyTimer.setInterval(kBusyMilliseconds);
  // The panel is held by a QPointer, so a timeout that comes after the panel was deleted does
  // nothing.
  connect(&m_busyTimer, &QTimer::timeout, this, [this] {
    if (m_pPanel) m_pPanel->HideProgressControl();
  });
  const Rect bounds = ViewFrame::bounds(this);
  AddTitleLableToView({20, bounds.height - 40, 400, 28}, text("Application_title"), 0, this);
  buildSideBar();
  buildPanel();
}

void FoundationView::buildSideBar() {
  const Rect bounds = ViewFrame::bounds(this);
  auto* bar = new NSColorView({20, 20, kSideBarWidth, bounds.height - 70});
  bar->setBackgroundColor(0.78f, 0.72f, 0.65f);
  ViewFrame::addSubview(this, bar);
  SetViewToCornerView(bar);
  // The order here sets the tags 1 to 5 and differs from CMSMainView::MenuTag: the image row is 3,
  // while kPicture is 1.
  const char* keys[] = {"Root_Item_Live", "Root_Item_Playback", "Root_Item_Image", "Root_Item_Information", "Root_Item_Setting"};
  const double top = ViewFrame::frame(bar).height - 16;
  for (int i = 0; i < 5; ++i) {
    // Rows step down by 40, the height of 34 plus a gap of 6. With a bar 730 high, top is 714, so
    // the first row sits at 674 and the fifth at 514.
    auto* row = new NSActionColorView({10, top - (i + 1) * (kRowHeight + 6), kSideBarWidth - 20, kRowHeight});
    row->setTag(i + 1);
    row->setUpUI(10, nullptr, text(keys[i]));
    row->setDelegate(this);
    ViewFrame::addSubview(bar, row);
    m_rows.append(row);
  }
  // Highlights the first row at the start; it must follow the loop, since front() needs a filled
  // list.
  ViewDelegate_Click(m_rows.front(), 1);
}

void FoundationView::buildPanel() {
  const Rect bounds = ViewFrame::bounds(this);
  // The panel starts at 20 + 220 + 20 = 260. In a view 1200 wide it gets 920, which leaves 20 free
  // on the right.
  const double left = 20 + kSideBarWidth + 20;
  m_pPanel = new BaseSkinEdgeView({left, 20, bounds.width - left - 20, bounds.height - 70});
  ViewFrame::addSubview(this, m_pPanel);
  const double x = m_pPanel->GetLeftEdgePosition() + 20;
  const double width = m_pPanel->GetViewContentWidth() - 40;
  double y = m_pPanel->GetViewContentHeight() - 60;

  AddTitleLableToView({x, y, width, 28}, text("ServerList_Title"), 0, m_pPanel);
  y -= 40;
  // The fixed columns add up to 640.
  AddTableHeaderToView({x, y, width, 30},
                       {{text("ServerList_Edit_Title"), 200}, {text("ServerList_Edit_Address"), 220}, {text("ServerList_Edit_Port"), 100},
                        {text("Configure_Live_Channel"), 120}},
                       m_pPanel);
  y -= 50;
  AddTimeLableToView({x, y, width, 28}, 80, m_pPanel);
  y -= 30;
  AddSperatorLineToView({x, y, width, 2}, m_pPanel);

  y -= 50;
  AddLableToView({x, y, 140, 24}, text("Login_Lable_UserName"), 0, m_pPanel);
  AddEditToView({x + 150, y, 260, 26}, QStringLiteral("admin"), QString(), 0, m_pPanel);
  y -= 40;
  AddLableToView({x, y, 140, 24}, text("Login_Lable_Password"), 0, m_pPanel);
  AddPasswordEditToView({x + 150, y, 260, 26}, QStringLiteral("password"), QString(), 0, m_pPanel);

  y -= 60;
  const auto buttonImage = GlobalFunctions::GetImage(QStringLiteral("serverlist_edit_btn_back"));
  BaseNSButton* login = AddButtonToView({x + 150, y, 120, 30}, text("Login_Button_Login"), buttonImage, nullptr, 1, m_pPanel);
  connect(login, &QAbstractButton::clicked, this, [] { GlobalFunctions::ShowMessageAlert(text("Login_Failed")); });
  // Search shows the busy overlay over the panel for a moment, as a page
  // does while it waits for a device.
  BaseNSButton* search = AddButtonToView({x + 290, y, 120, 30}, text("Playback_Btn_Search"), buttonImage, nullptr, 2, m_pPanel);
  connect(search, &QAbstractButton::clicked, this, &FoundationView::showBusy);
}

void FoundationView::ViewDelegate_Click(NSActionColorView* view, int32_t) {
  // Compares pointers and ignores the tag, so exactly the clicked row is highlighted.
  for (NSActionColorView* row : m_rows) {
    if (row == view) row->setBackgroundColor(0, 0, 1);
    else row->setBackgroundColor(1, 1, 1);
  }
}

void FoundationView::showBusy() {
  if (!m_pPanel) return;
  m_pPanel->ShowProgressControl();
  // Starting a running timer restarts it: clicks at 0 and 1.5 seconds hide the overlay at 3.5
  // seconds.
  m_busyTimer.start();
}
