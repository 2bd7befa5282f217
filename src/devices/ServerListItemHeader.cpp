/*
 * Builds the strip that heads one device: background, title, selection line, delete check and
 * state image, all placed from the strip's own bounds when it is constructed. Later calls only
 * swap images, show or hide parts and slide the title. Edit state trades the state image for the
 * delete check; a click on the check flips m_bDeleteOn and then tells the delegate, which can read
 * the new value through GetDeleteState.
 */
#include "devices/ServerListItemHeader.h"

#include "platform/Fonts.h"
#include "platform/ImageView.h"
#include "platform/ViewFrame.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSLable.h"
#include "ui/GlobalFunctions.h"

namespace {
constexpr double kCheckSize = 22;
constexpr double kTitleEditX = 15;
constexpr float kMoveTime = 0.1f;

// A missing image counts as 0 by 0, so the layout still works and the view just gets no area.
platform::Size headerImageSize(const QString& name) {
  const auto image = GlobalFunctions::GetImage(name);
  if (!image) return {0, 0};
  return {image->size().width(), image->size().height()};
}
}  // namespace

ServerListItemHeader::ServerListItemHeader(const platform::Rect& frame) : BaseView_UI(frame) { buildElements(); }

void ServerListItemHeader::buildElements() {
  const platform::Rect b = platform::ViewFrame::bounds(this);
  const double w = b.width, h = b.height;
  AddImageViewToView({0, 0, w, h}, GlobalFunctions::GetImage("server_list_bg"), 0, this);
  const double lineH = headerImageSize("serverlist_header_line").height;
  // The line's frame is fixed here from the image's height, but it starts without an image;
  // SetItemSelectState supplies or removes it.
  m_selectLine = AddImageViewToView({0, h - lineH, w, lineH}, nullptr, 0, this);
  m_title = AddLableToView({h, 0, w - 2 * h, h}, QString(), 0, this);
  if (m_title) {
    m_title->setFont(platform::Fonts::boldSystemFont(1.3));
    m_title->setTextColor(QColor::fromRgbF(0.28f, 0.27f, 0.25f));
  }
  // Centres the check in a square of side h at the right end: with h = 30, c is 4 and the button
  // starts at w - 26.
  const double c = (h - kCheckSize) / 2;
  m_deleteButton = AddButtonToView({w - h + c, c, kCheckSize, kCheckSize}, QString(), GlobalFunctions::GetImage("checkoff"),
                                   GlobalFunctions::GetImage("checkon"), 0, this);
  if (m_deleteButton) {
    m_deleteButton->hide();
    connect(m_deleteButton, &BaseNSButton::clicked, this, [this] { DeleteChooseReponse(); });
  }
  const platform::Size online = headerImageSize("device_online");
  m_stateView = AddImageViewToView({w - online.width - 5, (h - online.height) / 2, online.width, online.height},
                                   nullptr, 0, this);
}

void ServerListItemHeader::SetItemSelectState(bool selected) {
  if (m_selectLine) m_selectLine->setImage(selected ? GlobalFunctions::GetImage("serverlist_header_line") : nullptr);
}

// Slides the title from where it is now to its place for the new state. In a 200 by 30 header it
// goes to x 15, width 185 for editing, and to x 30, width 170 otherwise.
void ServerListItemHeader::setEditState(bool editing) {
  if (m_deleteButton) m_deleteButton->setVisible(editing);
  if (m_stateView) m_stateView->setVisible(!editing);
  // Entering edit state folds the header; leaving it does not unfold it again.
  if (editing) m_extend = false;
  if (!m_title) return;
  const platform::Rect b = platform::ViewFrame::bounds(this);
  const platform::Rect now = platform::ViewFrame::frame(m_title);
  const double x = editing ? kTitleEditX : b.height;
  const platform::Rect to{x, now.y, b.width - x, now.height};
  ShowAnimation(now, to, kMoveTime, m_title);
}

void ServerListItemHeader::setHeaderCanExtend(bool canExtend) {
  m_canExtend = canExtend;
  if (!canExtend) m_extend = false;
}

// The flag flips before the delegate is called, because ServerListView answers by counting the
// headers whose flag is set.
void ServerListItemHeader::DeleteChooseReponse() {
  m_bDeleteOn = !m_bDeleteOn;
  if (m_deleteButton) m_deleteButton->setImage(GlobalFunctions::GetImage(m_bDeleteOn ? "checkon" : "checkoff"));
  if (m_delegate) m_delegate->ServerListItemHeaderDelegate_Delete_Clicked();
}
