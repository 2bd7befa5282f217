/*
 * Runs the device panel over one DeviceList, shown either as a tree of devices and channels or as
 * a flat list of names. The constructor sets the file's handlers, builds the views and then reads
 * the list; after that the tree and the table pull their rows from this class through callbacks.
 * Tree items are plain strings, so rows are traced back to a device or channel by name and parent.
 * Choosing or dragging a channel row, or choosing a flat row, ends in a call to the delegate.
 * Changes elsewhere come in through RefreshServerListTable, which gathers them into one rebuild.
 */
#include "devices/ServerListView.h"

#include "devices/AppLog.h"
#include "devices/DeviceItem.h"
#include "devices/DeviceStateCell.h"
#include "devices/ServerListView_Delegate.h"
#include "device/ConnectAtom.h"
#include "platform/CredentialStore.h"
#include "platform/Cursor.h"
#include "platform/Fonts.h"
#include "platform/ImageView.h"
#include "platform/QueuedCall.h"
#include "platform/TextFormat.h"
#include "platform/ViewFrame.h"
#include "platform/ViewPoint.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseNSLimitText.h"
#include "ui/BaseNSScrollView.h"
#include "ui/GlobalFunctions.h"
#include "ui/NSMyOutLineView.h"
#include "ui/NewTableView.h"
#include "ui/PreferencesSaveAlert.h"
#include "ui/TableSourceModel.h"

#include <QItemSelectionModel>

using platform::Rect;
using platform::ViewFrame;

namespace {
// Height of the bottom and top bands. The y axis runs upwards here: the bottom band sits at y 0
// and the top one at the view's height less 51.
constexpr double kBand = 51;
// Bits of m_state, handed to the header of a newly added device.
constexpr int32_t kEditStateBit = 64;
constexpr int32_t kCanExtendBit = 1;

// For an inner view of 220 by 600 this gives x 8, y 51, width 204, height 503: the list starts
// right above the bottom band and ends at 554, 5 units over the lower edge of the top band.
Rect listFrameOf(const Rect& inner) { return {8, kBand, inner.width - 16, inner.height - 97}; }

platform::Size listImageSize(const QString& name) {
  const auto image = GlobalFunctions::GetImage(name);
  return image ? platform::Size{image->naturalSize().width(), image->naturalSize().height()} : platform::Size{};
}

// Places a skin image view and draws its image over the whole frame.
void placeImage(platform::ImageView* view, const Rect& frame) {
  if (!view) return;
  ViewFrame::setFrame(view, frame);
  view->setImageSize(QSizeF(frame.width, frame.height));
  view->update();
}

// The Window colour of a palette is painted only when the widget fills its own background, so both
// settings are needed.
void brownList(QWidget* view) {
  view->setAutoFillBackground(true);
  QPalette p = view->palette();
  p.setColor(QPalette::Window, QColor::fromRgbF(0.5f, 0.45f, 0.38f));
  view->setPalette(p);
}

// Makes a label that lets mouse events through, so that a press on the text of a row reaches the
// view beneath it. Gives null if no label could be made.
BaseNSLable* plainLabel(const Rect& frame, const QString& title, QWidget* parent) {
  BaseNSLable* label = BaseView_UI::AddLableToView(frame, title, 0, parent);
  if (!label) return nullptr;
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}
// The tree's rows are the list's brown or, selected, light grey: black reads
// on both.
void treeLabel(BaseNSLable* label) {
  if (label) label->setTextColor(Qt::black);
}
}  // namespace

// The order matters: the handlers are set before the file is read, so that nothing the read
// reports is lost, and the panel is built before it, because reading ends with a reload of the
// tree.
ServerListView::ServerListView(const Rect& frame) : BaseView_UI(frame) {
  // An outage met while the panel is not visible is only noted; showEvent tells it later.
  m_file.setPasswordNotKeptHandler([this] {
    if (isVisible()) return tellPasswordNotKept();
    m_notKeptWhileHidden = true;
  });
  m_file.setSaveFailedHandler(
      [this] { PreferencesSaveAlert::tell(DeviceListFile::path(), m_file.leftInPlace()); });
  // Read while the window is being made: told once it is up, so that the
  // alert opens above it.
  m_file.setUnreadableHandler([this](const QString& keptAt) {
    platform::PostQueued(this, [keptAt] {
      GlobalFunctions::ShowMessageAlert(
          platform::TextFormat::fill(GlobalFunctions::GetLocalString("ServerList_File_Unreadable"), {keptAt}));
    });
  });
  // The delegate is looked up when a password arrives, not now: none is set yet during
  // construction.
  m_file.setPasswordReadHandler([this](DeviceItem& item) {
    if (m_delegate) m_delegate->ServerListView_Delegate_Password_Read(&item);
  });
  buildPanel();
  ReadDeviceListFromFile();
  if (m_countLabel)
    m_countLabel->setStringValue(
        platform::TextFormat::fill(GlobalFunctions::GetLocalString("ServerList_Device_Count"), {m_list.count()}));
  // The first device read starts out as the selected one.
  if (m_list.count() > 0) SetHeaderSelected(m_list.at(0));
}

ServerListView::~ServerListView() = default;

// A keyring that ran out of time is told as one that does not answer; an
// outage already told (at the login) is not told again.
void ServerListView::tellPasswordNotKept() {
  if (!platform::CredentialStore::tellOperatorOnce()) return;
  GlobalFunctions::ShowMessageAlert(GlobalFunctions::GetLocalString(
      platform::CredentialStore::outOfTime() ? "ServerList_Keyring_No_Answer" : "ServerList_Password_Not_Remembered"));
}

void ServerListView::showEvent(QShowEvent* event) {
  BaseView_UI::showEvent(event);
  // The flag is cleared before the alert opens, so another show event during the alert does not
  // tell the outage twice.
  if (std::exchange(m_notKeptWhileHidden, false)) tellPasswordNotKept();
}

// The editor keeps its own pointer to the delegate, so both have to change together.
void ServerListView::setDelegate(ServerListView_Delegate* d) {
  m_delegate = d;
  m_editor.setDelegate(d);
}

// ---- layout

void ServerListView::buildPanel() {
  // The inner view starts 20 units in from the left edge, and everything else in the panel is
  // placed in the inner view's coordinates.
  const Rect b = ViewFrame::bounds(this);
  m_inner = new BaseView_UI({kHiddenStrip, 0, b.width - kHiddenStrip, b.height});
  ViewFrame::addSubview(this, m_inner);
  const Rect in = ViewFrame::bounds(m_inner);
  // The lines, the top band and the title are made with empty frames; layOutTop gives them their
  // places, both here and when UpdateUI runs.
  m_leftLine = AddImageViewToView({}, GlobalFunctions::GetImage("serverlist_left_line"), 0, m_inner);
  m_rightLine = AddImageViewToView({}, GlobalFunctions::GetImage("serverlist_right_line"), 0, m_inner);
  m_topBand = AddImageViewToView({}, GlobalFunctions::GetImage("serverlist_top_header"), 0, m_inner);
  m_title = plainLabel({}, GlobalFunctions::GetLocalString("ServerList_Title"), m_inner);
  if (m_title) {
    m_title->setFont(platform::Fonts::boldSystemFont(1.4));
    // Names QLabel outright, so the call goes to Qt's own setAlignment whatever the label class
    // declares.
    m_title->QLabel::setAlignment(Qt::AlignCenter);
    m_title->setTextColor(QColor::fromRgbF(0.92f, 0.91f, 0.90f));
  }
  layOutTop();
  const Rect listFrame = listFrameOf(in);
  m_treeScroll = AddBaseScrollViewToView(listFrame, 0, m_inner);
  m_tree = new NSMyOutLineView({0, 0, listFrame.width, listFrame.height});
  m_tree->setRowHeight(kRowHeight);
  m_tree->setDelegate(this);
  // The tree stacks its rows from the top: it opens at its first device,
  // and rows coming or going keep the ones in sight where they are.
  m_treeScroll->setDocumentView(m_tree, true);
  brownList(m_treeScroll);

  m_flatScroll = AddBaseScrollViewToView(listFrame, 0, m_inner);
  m_flat = new NewTableView({0, 0, listFrame.width, listFrame.height});
  m_flatModel = new TableSourceModel(this, m_flat);
  m_flat->setModel(m_flatModel);
  // The cell asks for its image by row each time, so it follows the device's present state. A row
  // without a device gets the off-line image.
  m_flat->setItemDelegate(new DeviceStateCell(
      [this](int row) {
        const DeviceItem* item = m_list.at(row);
        return GlobalFunctions::GetImage(item && item->m_bConnected() ? "device_online" : "device_offline");
      },
      m_flat));
  m_flatScroll->setDocumentView(m_flat);
  // Setting a model on a Qt item view gives it a new selection model, so this connection has to
  // come after setModel; made earlier it would listen to the old one.
  connect(m_flat->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { flatSelectionChanged(); });
  // The panel opens as a tree; ShowSerVerListTable switches between the two lists.
  m_flatScroll->hide();

  AddImageViewToView({0, 0, in.width, kBand}, GlobalFunctions::GetImage("serverlist_bottom_header"), 0, m_inner);
  buildButtons(in);
  m_countLabel = plainLabel({10, 10, in.width - 20, 31}, QString(), m_inner);
  if (m_countLabel) m_countLabel->hide();
}

// Places the parts that depend on the inner view's height. It reads the bounds afresh, so the
// inner view must have its new frame before this is called.
void ServerListView::layOutTop() {
  const Rect in = ViewFrame::bounds(m_inner);
  const double w = in.width, h = in.height;
  const platform::Size left = listImageSize("serverlist_left_line"), right = listImageSize("serverlist_right_line");
  placeImage(m_leftLine, {0, 14, left.width, h - 28});
  placeImage(m_rightLine, {w - 0.52 - right.width, 14, right.width, h - 28});
  placeImage(m_topBand, {0, h - kBand, w, kBand});
  if (m_title) ViewFrame::setFrame(m_title, {0, h - 61, w, kBand});
}

// The inner view is resized first, since the later steps measure it. The tree's frame is taken
// before that and put back after, so the resize cannot shift it.
void ServerListView::UpdateUI(bool) {
  const Rect b = ViewFrame::bounds(this);
  const Rect tree = ViewFrame::frame(m_treeScroll);
  ViewFrame::setFrame(m_inner, {kHiddenStrip, 0, b.width - kHiddenStrip, b.height});
  ViewFrame::setFrame(m_treeScroll, tree);
  layOutTop();
  const Rect list = listFrameOf(ViewFrame::bounds(m_inner));
  ViewFrame::setFrame(m_flatScroll, list);
  ViewFrame::setFrameSize(m_flat, {list.width, list.height});
}

// Shares the width, less 10 at each end, among three buttons: an inner width of 320 gives 100
// each, at x 10, 110 and 210.
void ServerListView::buildButtons(const Rect& inner) {
  const double width = (inner.width - 20) / 3;
  const auto back = GlobalFunctions::GetImage("serverlist_edit_btn_back");
  const auto make = [&](int i, const char* key, void (ServerListView::*action)()) {
    BaseNSButton* button =
        AddButtonToView({10 + i * width, 10, width, 31}, GlobalFunctions::GetLocalString(key), back, back, 0, m_inner);
    button->setFont(platform::Fonts::boldSystemFont());
    button->setTextColor(QColor::fromRgbF(0.855f, 0.855f, 0.855f));
    // The action is copied into the connection, because it is a parameter of the helper and is
    // gone by the time of a click. The other captures by reference are used only while building.
    connect(button, &BaseNSButton::clicked, this, [this, action] { (this->*action)(); });
    return button;
  };
  m_addButton = make(0, "ServerList_Edit_Add", &ServerListView::AddResponse);
  m_deleteButton = make(1, "ServerList_Edit_Delete", &ServerListView::DeleteResponse);
  m_modifyButton = make(2, "ServerList_Edit_Modify", &ServerListView::ModifyReponse);
}

// ---- what the main view calls

void ServerListView::ShowSerVerListTable(bool tree) {
  // Shows one list and hides the other, the edit buttons going with the tree. The list coming into
  // view is rebuilt each time, as refreshNow only rebuilds the one that is shown.
  m_treeScroll->setVisible(tree);
  for (BaseNSButton* button : {m_addButton.data(), m_deleteButton.data(), m_modifyButton.data()}) button->setVisible(tree);
  m_flatScroll->setVisible(!tree);
  if (tree) {
    ReloadData();
    return;
  }
  // The old row number is dropped before the reload, as it may mean another device or none
  // afterwards; then the first row is chosen, if there is one.
  m_flat->selectRowSilently(-1);
  m_flatModel->reload();
  if (m_list.count() > 0) m_flat->selectRowSilently(0);
}

// Goes through the whole list, so that at most the given device keeps its line. Null, or a device
// not in the list, clears the line on every header. It also makes this panel the delegate of each
// header, which the count of delete marks relies on.
void ServerListView::SetHeaderSelected(DeviceItem* selected) {
  for (int i = 0; i < m_list.count(); ++i) {
    DeviceItem* item = m_list.at(i);
    ServerListItemHeader* header = item->GetServerListItemHeader({});
    header->setDelegate(this);
    header->SetItemSelectState(item == selected);
  }
}

// The first request posts the rebuild and later ones return at once while it is waiting. Ten calls
// before the next pass of the event loop give one rebuild.
void ServerListView::RefreshServerListTable() {
  if (m_refreshPending) return;
  m_refreshPending = true;
  platform::PostQueued(this, [this] {
    // Cleared before the rebuild, so that a request made during it posts another one and is not
    // lost.
    m_refreshPending = false;
    refreshNow();
  });
}

void ServerListView::refreshNow() {
  // isHidden tells whether the tree itself was hidden, not whether a parent is, so the right list
  // is picked even while the whole panel is out of sight.
  if (!m_treeScroll->isHidden()) {
    m_tree->reloadData();
    return;
  }
  // The chosen row is carried over the reload by its number, not by its device.
  const int selected = m_flat->selectedRow();
  m_flatModel->reload();
  m_flat->selectRowSilently(selected);
}

void ServerListView::ReloadData() { m_tree->reloadData(); }

void ServerListView::SaveDeviceListToFile() { m_file.SaveDeviceListToFile(m_list); }

void ServerListView::ReadDeviceListFromFile() {
  // The window does not wait for the keyring: the devices connect as their
  // passwords come.
  m_file.ReadDeviceListInBackground(m_list);
  ReloadData();
}

// ---- the tree

DeviceItem* ServerListView::connectedByName(const QString& name) const {
  for (int i = 0; i < m_list.count(); ++i) {
    DeviceItem* item = m_list.at(i);
    if (item->m_bConnected() && item->m_strDeviceName() == name) return item;
  }
  return nullptr;
}

// Channels count from 0 in the code and from 1 on screen: channel 0 is titled with a 1.
QString ServerListView::channelTitle(int channel) const {
  return platform::TextFormat::fill(GlobalFunctions::GetLocalString("ServerList_Channel_Format"), {channel + 1});
}

// Number of children. A null item stands for the root, whose children are the devices; a connected
// device has its video channels; an off-line device has none.
int32_t ServerListView::myOutlineView(NSMyOutLineView*, const QString& item) {
  if (item.isNull()) return m_list.count();
  const DeviceItem* device = connectedByName(item);
  return device ? device->m_pDeviceAtom()->GetVideoChannelCount() : 0;
}

// Names a child row. For a channel it also records the device name, title and number in the list,
// and channelOfRow later finds the channel through that record. Dropping the call as a mere side
// effect would break playing and dragging.
QString ServerListView::myOutlineView(NSMyOutLineView*, int32_t child, const QString& ofItem) {
  if (ofItem.isNull()) {
    const DeviceItem* item = m_list.at(child);
    return item ? item->m_strDeviceName() : QString();
  }
  const QString title = channelTitle(child);
  m_list.channelRecord(ofItem, title, child);
  return title;
}

// A name found in the device list gets a device row, and any other item is taken for a channel.
QWidget* ServerListView::myOutlineView(NSMyOutLineView*, const void*, const QString& item) {
  return m_list.findByName(item) ? deviceRowView(item) : channelRowView(item);
}

QWidget* ServerListView::deviceRowView(const QString& name) {
  const double w = ViewFrame::frame(m_tree).width, h = kRowHeight;
  auto* cell = new BaseView_UI({0, 0, w, h});
  // A device opened before it went off line keeps its opening for when it
  // is back, but shows no channels now and so is drawn closed.
  const bool open = m_tree->isExtended(name) && myOutlineView(m_tree, name) > 0;
  const char* arrowName = open ? "serverlist_arrow_bottom" : "serverlist_arrow";
  const platform::Size arrow = listImageSize(arrowName);
  AddImageViewToView({5, (h - arrow.height) / 2, arrow.width, arrow.height}, GlobalFunctions::GetImage(arrowName), 0, cell);
  const DeviceItem* item = m_list.findByName(name);
  if (item) cell->setToolTip(offlineTip(*item));
  const char* stateName = item && item->m_bConnected() ? "device_online" : "device_offline";
  const platform::Size state = listImageSize(stateName);
  // The name begins after the arrow with 5 units on either side of it: an arrow 10 wide puts it at
  // x 20.
  const double nameX = 5 + arrow.width + 5;
  treeLabel(plainLabel({nameX, (h - 30) / 2, w - 2 * state.width - arrow.width - 5, 30}, name, cell));
  // Set in by twice its own width, which leaves a gap as wide as the image at the right edge.
  AddImageViewToView({w - 2 * state.width, (h - state.height) / 2, state.width, state.height},
                     GlobalFunctions::GetImage(stateName), 0, cell);
  return cell;
}

// Why an off-line device is off line, where the operator can mend it.
QString ServerListView::offlineTip(const DeviceItem& item) {
  // A device with no known reason, such as one that is on line, falls through to an empty tip.
  switch (item.offlineReason()) {
    case DeviceItem::OfflineReason::AddressNotFound: return GlobalFunctions::GetLocalString("ServerList_Address_Not_Found_Tip");
    case DeviceItem::OfflineReason::LoginRefused: return GlobalFunctions::GetLocalString("ServerList_Login_Refused_Tip");
    case DeviceItem::OfflineReason::NoRight: return GlobalFunctions::GetLocalString("ServerList_Login_No_Right_Tip");
    case DeviceItem::OfflineReason::None: break;
  }
  return QString();
}

// The row is indented by a sixth of the tree's width: in a tree 204 wide it starts at x 34 and is
// 170 wide.
QWidget* ServerListView::channelRowView(const QString& title) {
  const double w = ViewFrame::frame(m_tree).width;
  auto* cell = new BaseView_UI({w / 6, 0, w - w / 6, kRowHeight});
  treeLabel(plainLabel({0, (kRowHeight - 28) / 2, 100, 28}, title, cell));
  return cell;
}

// A row with no parent is a device or no row at all, and gives false. The device and channel are
// written only on success, so callers must not use them after false.
bool ServerListView::channelOfRow(int row, DeviceItem** device, int* channel) {
  const QString item = m_tree->itemAtRow(row);
  const QString parent = item.isNull() ? QString() : m_tree->parentForItem(item);
  if (parent.isEmpty()) return false;
  const ChannelInfo* record = m_list.findChannel(parent, item);
  DeviceItem* owner = m_list.findByName(parent);
  if (!record || !owner) return false;
  *device = owner;
  *channel = record->m_ChannelID();
  return true;
}

// Choosing a channel row starts its video at once. The row number is kept even when it is -1 or a
// device row, which start nothing.
void ServerListView::myOutlineViewSelectionDidChange() {
  m_selectedRowCommon = m_tree->selectedRow();
  if (m_selectedRowCommon == -1) {
    qCDebug(lcDevices) << "name = (null)";
    return;
  }
  DeviceItem* device = nullptr;
  int channel = -1;
  if (!m_delegate || !channelOfRow(m_selectedRowCommon, &device, &channel)) return;
  // A channel already playing is not opened a second time; the operator is told so instead.
  if (m_delegate->IsDevicePlaying(device->m_strDeviceUUID(), channel)) {
    alert(QStringLiteral("Play_channel_opened"));
    return;
  }
  m_delegate->ServerListView_Delegate_PlayChannel(device, channel);
}

// Only notes where the press was, and that nothing has moved yet. The open hand shows over channel
// rows alone, since devices cannot be dropped on a tile.
void ServerListView::myOutlineView_Delegate_Item_Drag_Begin(const platform::Point& windowPoint) {
  m_mouseDragged = false;
  m_dragStart = windowPoint;
  const QString item = m_tree->itemAtRow(m_tree->rowAtPoint(windowPoint));
  if (!item.isNull() && !m_tree->parentForItem(item).isEmpty()) platform::Cursor::set(platform::Cursor::Shape::OpenHand);
}

void ServerListView::myOutlineView_Delegate_Item_Drag_Move(const platform::Point&) {
  // This is what tells a drag from a plain press: without a move, the end of the drag starts
  // nothing.
  m_mouseDragged = true;
  platform::Cursor::set(platform::Cursor::Shape::ClosedHand);
}

// Ends a drag. The channel is the one under the starting point; the end point only says where it
// was dropped and is passed on in the main view's coordinates.
void ServerListView::myOutlineView_Delegate_Item_Drag_End(const platform::Point& windowPoint) {
  // Worked out before the flag is reset on the next line; the other way round no drop would ever
  // count.
  const bool dropped = m_mouseDragged && m_delegate;
  m_mouseDragged = false;
  DeviceItem* device = nullptr;
  int channel = -1;
  if (dropped && channelOfRow(m_tree->rowAtPoint(m_dragStart), &device, &channel)) {
    if (m_delegate->IsDevicePlaying(device->m_strDeviceUUID(), channel)) {
      alert(QStringLiteral("Play_channel_opened"));
    } else {
      m_delegate->ServerListView_Delegate_Item_Drag_End(device, channel, toMainView(windowPoint));
    }
  }
  // Reached on every path, so the hand cursor does not stay after a press without a move or a
  // refused drop.
  platform::Cursor::set(platform::Cursor::Shape::Arrow);
}

// Without a parent the point is returned unchanged.
platform::Point ServerListView::toMainView(const platform::Point& windowPoint) const {
  // The main view holds the panel; without a holder the window is the frame.
  return parentWidget() ? platform::ViewPoint::convertPoint(windowPoint, nullptr, parentWidget()) : windowPoint;
}

// ---- buttons and the editor

void ServerListView::AddResponse() { m_editorView.open(m_addButton, m_editor.OpenForAdd()); }

// Opens the editor on the chosen device. The editor is told separately whether a row is chosen and
// which device it is, so a channel row (a row, but no device) can be told from no choice at all.
// If it gives back no fields, nothing opens.
void ServerListView::ModifyReponse() {
  const int row = m_tree->selectedRow();
  DeviceItem* chosen = nullptr;
  if (row >= 0) {
    const QString item = m_tree->itemAtRow(row);
    if (!item.isNull() && m_tree->parentForItem(item).isEmpty()) chosen = m_list.findByName(item);
  }
  const std::optional<DeviceEditInput> fields = m_editor.OpenForModify(row >= 0, chosen);
  if (fields) m_editorView.open(m_modifyButton, *fields);
}

// Removes the chosen device. A channel row gives no device and removes nothing, but the list is
// saved and the choice cleared all the same.
void ServerListView::DeleteResponse() {
  const int row = m_tree->selectedRow();
  if (row >= 0) {
    const QString item = m_tree->itemAtRow(row);
    DeviceItem* device = !item.isNull() && m_tree->parentForItem(item).isEmpty() ? m_list.findByName(item) : nullptr;
    if (device) {
      // The delegate hears of it first, while the pointer is still good; after the removal the
      // device must not be touched.
      if (m_delegate) m_delegate->ServerListView_Delegate_Device_Delete(device);
      m_list.remove(device);
    }
  }
  SaveDeviceListToFile();
  // The row chosen is gone or was no device: nothing stays chosen, so a
  // second press removes nothing until the operator chooses again.
  m_tree->deselectAll();
  ReloadData();
  // The editor keeps a row number of its own, which would otherwise still point at the old place
  // in the list.
  m_editor.setM_selectedRow(-1);
}

// Passes what was typed to the editor and acts on its answer: a refusal is told and the editor
// stays open, an ignored save changes nothing here, and otherwise the tree is brought up to date
// and the editor closes.
void ServerListView::SaveEditResponse() {
  const DeviceEditor::SaveResult result = m_editor.SaveEditResponse(m_editorView.typed());
  if (result.outcome == DeviceEditor::Outcome::Refused) {
    // The editor stays with what was typed; once the alert is answered the
    // keyboard comes back to it, in the field at fault, its text selected.
    if (LimitedLineEdit* field = m_editorView.field(result.field)) {
      field->setFocus(Qt::OtherFocusReason);
      field->selectAll();
    }
    alert(result.alertKey);
    return;
  }
  if (result.outcome == DeviceEditor::Outcome::Ignored) return;
  if (result.added) {
    // A new device needs its header tied to this panel and brought to the present state. With
    // m_state at its starting value of 1, the edit bit 64 is off and the extend bit 1 is on.
    ServerListItemHeader* header = result.added->GetServerListItemHeader({});
    header->setDelegate(this);
    header->setEditState(m_state & kEditStateBit);
    header->setHeaderCanExtend(m_state & kCanExtendBit);
  }
  // A change that does not show in the tree skips the rebuild.
  if (result.added || result.treeChanged) ReloadData();
  m_editorView.close();
}

void ServerListView::alert(const QString& key) { showAlertWindow(GlobalFunctions::GetLocalString(key)); }

// Counts the marks afresh on each click, so the number cannot drift from the headers' own flags.
// Devices without a header are passed over. With two of three checks on, the button's title is
// filled with 2.
void ServerListView::ServerListItemHeaderDelegate_Delete_Clicked() {
  int marked = 0;
  for (int i = 0; i < m_list.count(); ++i) {
    const ServerListItemHeader* header = m_list.at(i)->m_pServerListItemHeader();
    if (header && header->GetDeleteState()) ++marked;
  }
  m_deleteButton->setTitle(
      platform::TextFormat::fill(GlobalFunctions::GetLocalString("ServerList_Edit_Delete_Format"), {marked}));
}

// ---- the flat list

QString ServerListView::objectValueForRow(int row) const {
  const DeviceItem* item = m_list.at(row);
  return item ? item->m_strDeviceName() : QString();
}

QString ServerListView::toolTipForRow(int row) const {
  const DeviceItem* item = m_list.at(row);
  return item ? offlineTip(*item) : QString();
}

// Tells the main view which device was chosen. A selection that leads to no device, as when it was
// just cleared, is not passed on.
void ServerListView::flatSelectionChanged() {
  DeviceItem* item = m_list.at(m_flat->selectedRow());
  if (item && m_delegate) m_delegate->ServerListView_Delegate_List_Header_Click(item);
}
