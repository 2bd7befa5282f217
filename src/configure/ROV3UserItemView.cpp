#include "configure/ROV3UserItemView.h"

#include "configure/ConfigureFrameInterface.h"
#include "configure/records/ConfigureLog.h"
#include "configure/records/DeviceCapabilities.h"
#include "configure/records/UserChecks.h"
#include "configure/records/UserTable.h"
#include "device/UserGroup.h"
#include "pages/MainViewInterface.h"
#include "platform/AlertService.h"
#include "platform/Fonts.h"
#include "platform/ViewFrame.h"
#include "ui/BaseNSScrollView.h"
#include "ui/BaseView_UI.h"
#include "ui/ComboItem.h"
#include "ui/GlobalFunctions.h"
#include "ui/TableHeaderItem.h"

#include <QHeaderView>
#include <QStandardItemModel>

#include <algorithm>

using configure::Account;
using configure::UserChecks;
using configure::UserRights;
using configure::UserTable;

namespace {
constexpr double kUserLeft = 40;
constexpr double kUserRowHeight = 30;
constexpr double kUserRowSpacing = 40;
constexpr int kGridColumns = 8;
constexpr uint32_t kAdministrator = static_cast<uint32_t>(device::UserGroup::kAdministrator);

int32_t limitOf(uint32_t max) { return static_cast<int32_t>(std::min<uint32_t>(max, 0x7FFFFFFF)); }

const char* const kGeneralKeys[UserRights::kGeneralCount] = {
    "Configure_Account_User_LogSearch",      "Configure_Account_User_System",
    "Configure_Account_User_ShutDown",       "Configure_Account_User_FileManagement",
    "Configure_Account_User_Diskmanagement", "Configure_Account_User_RemoteLogin",
    "Configure_Account_User_TwowayAudio",    "Configure_Account_User_DigitalDevice"};
const char* const kChannelRightKeys[UserRights::kChannelRightCount] = {
    "Configure_Account_User_ManualRecord", "Configure_Account_User_Playback",
    "Configure_Account_User_Backup",       "Configure_Account_User_Liveview",
    "Configure_Account_User_RemoteLiveview", "Configure_Account_User_PTZ"};
}  // namespace

ROV3UserItemView::ROV3UserItemView(const platform::Rect& frame) : ConfigureItemBaseView(frame) {
  m_bTellSaveBeforeReply = true;
}

ROV3UserItemView::~ROV3UserItemView() { qCInfo(lcConfigure) << "User dealloc"; }

long ROV3UserItemView::channelCount() const { return m_Parent() ? m_Parent()->m_lVideoChannelCount() : 0; }

int ROV3UserItemView::gridChannels() const {
  return static_cast<int>(std::clamp<long>(channelCount(), 0, UserRights::kGridChannels));
}

bool ROV3UserItemView::nvr() const { return m_Parent() && m_Parent()->m_bNVRDevice(); }

void ROV3UserItemView::alert(const QString& key) { GlobalFunctions::ShowMessageAlert(GlobalFunctions::GetLocalString(key)); }

// ---- hooks

void ROV3UserItemView::QueryConfigureItem(bool defaults) {
  if (m_Parent()) m_Parent()->QuertyConfigureItem({UserTable::kItem}, defaults);
}

void ROV3UserItemView::OnConfigureCommand(int item, const uint8_t* data, int length, int /*number*/) {
  if (item != UserTable::kItem) return;
  const size_t size = data && length > 0 ? static_cast<size_t>(length) : 0;
  m_accounts = UserTable::read({data, size});
  // Only a table that lists an account is the recorder's own: one that
  // lists none would empty every slot, the administrator's included.
  m_tableRead = !m_accounts.empty();
  m_ids.clear();
  for (size_t i = 0; i < m_accounts.size(); ++i) m_ids.push_back(m_nextId++);
  reloadTable();
}

int ROV3UserItemView::currentAccount() const {
  MainViewInterface* main = m_Parent() ? m_Parent()->m_Parent() : nullptr;
  if (!main) return -1;
  return UserTable::indexOfName(m_accounts, main->GetUserName(m_Parent()->m_strDeviceUUID()).toUtf8());
}

void ROV3UserItemView::SetupUI() {
  if (m_built) return;
  m_built = true;
  if (m_pBaseViewDefaultBtn()) m_pBaseViewDefaultBtn()->hide();
  const platform::Rect bounds = platform::ViewFrame::bounds(this);
  const double w = bounds.width - 2 * kUserLeft;
  double y = bounds.height - m_fTopPosition - 10 - kUserRowHeight;
  AddTitleLableToView({kUserLeft, y, w / 2, kUserRowHeight},
                      GlobalFunctions::GetLocalString("Configure_Account_UI_UserList"), 1, this);
  AddSperatorLineToView({kUserLeft, y - 4, w, 2}, this);

  y -= kUserRowHeight + 15;
  const int current = currentAccount();
  const bool admin = current >= 0 && m_accounts[static_cast<size_t>(current)].group() == kAdministrator;
  struct Button {
    const char* key;
    void (ROV3UserItemView::*action)();
  };
  std::vector<Button> buttons;
  if (admin) {
    buttons = {{"Configure_Account_UI_Add", &ROV3UserItemView::AddUserResponse},
               {"Configure_Account_UI_Delete", &ROV3UserItemView::DeleteUserResponse},
               {"Configure_Account_UI_Setup", &ROV3UserItemView::SetupUserResponse}};
  }
  buttons.push_back({"Configure_Account_UI_ChangePassword", &ROV3UserItemView::ChangeUserPasswordResponse});
  double x = kUserLeft + w;
  for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
    x -= 150;
    BaseNSButton* b =
        AddButtonToView({x, y, 140, 31}, GlobalFunctions::GetLocalString(it->key),
                        GlobalFunctions::GetImage(QStringLiteral("serverlist_edit_btn_back")), nullptr, 0, this);
    if (!b) continue;
    b->setTextColor(QColor::fromRgbF(0.855f, 0.855f, 0.855f));
    b->setFont(platform::Fonts::boldSystemFont());
    const auto action = it->action;
    connect(b, &BaseNSButton::clicked, this, [this, action] { (this->*action)(); });
    m_buttons.insert(m_buttons.begin(), b);
  }

  y -= kUserRowHeight + 10;
  AddTableHeaderToView(
      {kUserLeft, y, w, kUserRowHeight},
      {TableHeaderItem{GlobalFunctions::GetLocalString("Configure_Account_UI_Username"), static_cast<float>(w * 0.3)},
       TableHeaderItem{GlobalFunctions::GetLocalString("Configure_Account_UI_UserType"), static_cast<float>(w * 0.35)},
       TableHeaderItem{GlobalFunctions::GetLocalString("Configure_Account_UI_UserMac"), static_cast<float>(w * 0.35)}},
      this);
  const double tableHeight = std::max(0.0, y - 20);
  m_table = new NewTableView({kUserLeft, 20, w, tableHeight});
  platform::ViewFrame::addSubview(this, m_table);
  m_model = new QStandardItemModel(0, 3, m_table);
  m_table->setModel(m_model);
  m_table->horizontalHeader()->hide();
  m_table->verticalHeader()->hide();
  m_table->setShowGrid(true);
  m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_table->setSelectionMode(QAbstractItemView::SingleSelection);
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_table->setStyleSheet(QStringLiteral("QTableView { background: white; }"));
  m_table->setColumnWidth(0, static_cast<int>(w * 0.3));
  m_table->setColumnWidth(1, static_cast<int>(w * 0.35));
  m_table->horizontalHeader()->setStretchLastSection(true);
  reloadTable();
}

void ROV3UserItemView::reloadTable() {
  if (!m_model) return;
  m_model->setRowCount(0);
  for (const Account& account : m_accounts) {
    const QString group = UserTable::groupLabelKey(account.group());
    QList<QStandardItem*> row{new QStandardItem(account.name()),
                              new QStandardItem(group.isEmpty() ? QString() : GlobalFunctions::GetLocalString(group)),
                              new QStandardItem(UserTable::macText(account))};
    for (QStandardItem* cell : row) {
      cell->setTextAlignment(Qt::AlignCenter);
      cell->setEditable(false);
    }
    m_model->appendRow(row);
  }
}

QString ROV3UserItemView::cellText(int row, int column) const {
  if (!m_model || row < 0 || row >= m_model->rowCount() || column < 0 || column > 2) return QString();
  return m_model->item(row, column)->text();
}

BaseNSButton* ROV3UserItemView::pageButton(int index) const {
  return index >= 0 && index < static_cast<int>(m_buttons.size()) ? m_buttons[static_cast<size_t>(index)].data()
                                                                   : nullptr;
}

void ROV3UserItemView::DefaultResponse() { QueryConfigureItem(true); }

void ROV3UserItemView::SaveResponse() {
  if (!m_Parent()) return;
  if (!m_tableRead) {
    qCInfo(lcConfigure) << "user table save without a read table listing an account, refused";
    m_Parent()->SaveConfigureFailed();
    return;
  }
  const std::vector<uint8_t> block = UserTable::saveBlock(m_accounts);
  m_Parent()->SaveConfigureItem(block.data(), static_cast<int>(block.size()));
}

void ROV3UserItemView::DoCloseWork() {
  if (m_dialog && m_dialog->tag() == kUserDialogTag) CancelUserResponse();
}

// ---- page buttons

void ROV3UserItemView::AddUserResponse() {
  if (m_dialog) return;
  if (const QString refused = UserChecks::canAdd(m_accounts); !refused.isEmpty()) {
    alert(refused);
    return;
  }
  InitUserUI(false);
}

void ROV3UserItemView::DeleteUserResponse() {
  const int row = m_table ? m_table->selectedRow() : -1;
  if (row < 0 || row >= static_cast<int>(m_accounts.size())) {
    alert(QStringLiteral("Configure_Account_Select_Alert"));
    return;
  }
  platform::AlertRequest request;
  request.message = GlobalFunctions::GetLocalString("Configure_Account_Delete_Alert");
  request.defaultButton = GlobalFunctions::GetLocalString("Configure_Account_Delete_Alert_OK");
  request.alternateButton = GlobalFunctions::GetLocalString("Configure_Account_Delete_Alert_Cancel");
  const int id = m_ids[static_cast<size_t>(row)];
  platform::AlertService::show(request, platform::AlertReply(this, [this, id](int answer) { deleteAnswered(answer, id); }));
}

void ROV3UserItemView::deleteAnswered(int answer, int id) {
  qCInfo(lcConfigure) << "user delete answered" << answer;
  if (answer != platform::kAlertDefault) return;
  const auto found = std::find(m_ids.begin(), m_ids.end(), id);
  if (found == m_ids.end()) return;
  const size_t index = static_cast<size_t>(found - m_ids.begin());
  if (m_accounts[index].group() == kAdministrator) {
    alert(QStringLiteral("Configure_Account_Delete_Admin"));
    return;
  }
  m_accounts.erase(m_accounts.begin() + static_cast<std::ptrdiff_t>(index));
  m_ids.erase(found);
  reloadTable();
}

void ROV3UserItemView::SetupUserResponse() {
  if (m_dialog) return;
  const int row = m_table ? m_table->selectedRow() : -1;
  if (row < 0 || row >= static_cast<int>(m_accounts.size())) {
    alert(QStringLiteral("Configure_Account_Select_Alert"));
    return;
  }
  if (m_accounts[static_cast<size_t>(row)].group() == kAdministrator) {
    alert(QStringLiteral("Configure_Account_Change_Admin"));
    return;
  }
  m_editedRow = row;
  InitUserUI(true);
}

void ROV3UserItemView::ChangeUserPasswordResponse() {
  if (m_dialog) return;
  InitPasswordUI();
}

// ---- dialogs

BaseView_UI* ROV3UserItemView::openDialog(int tag, const char* saveKey, const char* cancelKey, double bodyHeight) {
  const platform::Rect bounds = platform::ViewFrame::bounds(this);
  m_dialog = new BaseView_UI({0, 0, bounds.width, bounds.height});
  m_dialog->setTag(tag);
  m_dialog->setBackgroundColor(0.93f, 0.91f, 0.88f);
  m_dialog->setAutoFillBackground(true);
  platform::ViewFrame::addSubview(this, m_dialog);
  const double w = bounds.width;
  const double h = bounds.height;
  AddImageViewToView({30, h - 55, w - 60, 50}, GlobalFunctions::GetImage(QStringLiteral("serverlist_edit_title")), 0,
                     m_dialog);
  auto button = [&](double x, const char* key, int buttonTag) {
    BaseNSButton* b = AddButtonToView({x, h - 50, 90, 31}, GlobalFunctions::GetLocalString(key),
                                      GlobalFunctions::GetImage(QStringLiteral("serverlist_edit_btn_back")), nullptr,
                                      buttonTag, m_dialog);
    if (b) {
      b->setTextColor(QColor::fromRgbF(0.855f, 0.855f, 0.855f));
      b->setFont(platform::Fonts::boldSystemFont());
    }
    return b;
  };
  BaseNSButton* save = button(w - 235, saveKey, m_editedRow >= 0 ? 1 : 0);
  BaseNSButton* cancel = button(w - 135, cancelKey, 0);
  if (tag == kUserDialogTag) {
    const bool editing = m_editedRow >= 0;
    if (save) connect(save, &BaseNSButton::clicked, this, [this, editing] { SaveUserResponse(editing); });
    if (cancel) connect(cancel, &BaseNSButton::clicked, this, [this] { CancelUserResponse(); });
  } else {
    if (save) connect(save, &BaseNSButton::clicked, this, [this] { SaveUserPassword(); });
    if (cancel) connect(cancel, &BaseNSButton::clicked, this, [this] { CancelUserPassword(); });
  }
  const double visible = h - 75;
  BaseNSScrollView* scroll = AddBaseScrollViewToView({20, 10, w - 40, visible}, 0, false, m_dialog);
  const double contentHeight = std::max(visible, bodyHeight);
  m_dialogBody = new BaseView_UI({0, 0, w - 55, contentHeight});
  if (scroll) {
    scroll->setDocumentView(m_dialogBody);
    scroll->scrollPoint({0, contentHeight});
  }
  return m_dialogBody;
}

void ROV3UserItemView::InitUserUI(bool editing) {
  if (!editing) m_editedRow = -1;
  const int channels = gridChannels();
  const int gridRows = (channels + kGridColumns - 1) / kGridColumns;
  const int rows = 6 + (editing ? 0 : 2) + 4 + UserRights::kChannelRightCount * (1 + gridRows);
  BaseView_UI* body = openDialog(kUserDialogTag, "Configure_Account_User_Save", "Configure_Account_User_Cancel",
                                 kUserRowSpacing * rows + 40);
  const double w = platform::ViewFrame::bounds(body).width;
  const double top = platform::ViewFrame::bounds(body).height;
  int row = 0;
  auto y = [&](int r) { return top - 10 - kUserRowSpacing * (r + 1); };
  auto title = [&](const char* key) {
    AddTitleLableToView({10, y(row), w / 2, kUserRowHeight}, GlobalFunctions::GetLocalString(key), 1, body);
    AddSperatorLineToView({10, y(row) - 4, w - 20, 2}, body);
    ++row;
  };
  auto label = [&](const char* key) {
    AddLableToView({30, y(row), w / 3, kUserRowHeight}, GlobalFunctions::GetLocalString(key), 1, body);
  };
  const configure::DeviceCapabilities* caps = m_Parent() ? &m_Parent()->capabilities() : nullptr;
  const int32_t nameMax = limitOf(caps ? caps->m_lDeviceUserNameMaxLen() : 0);
  const int32_t passwordMax = limitOf(caps ? caps->m_lDevicePasswordMaxLen() : 0);

  title("Configure_Account_User_Information");
  label("Configure_Account_User_Name");
  m_nameEdit = AddSpecialEditToView({w / 2, y(row++), 200, kUserRowHeight}, QStringLiteral(""), QString(), 1, body);
  if (m_nameEdit) m_nameEdit->SetupLengthLimit(0, nameMax);
  if (!editing) {
    label("Configure_Account_User_Password");
    m_passwordEdit = AddLimitPasswordEditToView({w / 2, y(row++), 200, kUserRowHeight}, QStringLiteral(""), QString(), 1, body);
    if (m_passwordEdit) m_passwordEdit->SetupLengthLimit(0, passwordMax);
    label("Configure_Account_User_ConfirmPassword");
    m_confirmEdit = AddLimitPasswordEditToView({w / 2, y(row++), 200, kUserRowHeight}, QStringLiteral(""), QString(), 1, body);
    if (m_confirmEdit) m_confirmEdit->SetupLengthLimit(0, passwordMax);
  }
  label("Configure_Account_User_Type");
  ComboItemArray groups{
      ComboItem::make(GlobalFunctions::GetLocalString("Configure_Account_User_Group_Normal"), 4, 4, 4),
      ComboItem::make(GlobalFunctions::GetLocalString("Configure_Account_User_Group_Advance"), 2, 2, 2)};
  m_groupCombo = AddComboToView({w / 2, y(row++), 200, kUserRowHeight}, groups, 0, 1, body);
  if (m_groupCombo) m_groupCombo->setDelegate(this);
  label("Configure_Account_User_BindMac");
  m_bindMac = AddBaseUISwitchToView({w / 2, y(row++), 80, kUserRowHeight}, false, 1, body);
  if (m_bindMac) m_bindMac->setDeleagte(this);
  label("Configure_Account_User_MAC");
  m_macEdit = new BaseUIMacEdit({w / 2, y(row++), 240, kUserRowHeight});
  platform::ViewFrame::addSubview(body, m_macEdit);
  for (int i = 0; i < 6; ++i) m_macEdit->SetMacAddress(i, 0);
  m_macEdit->SetViewEnable(false);

  title("Configure_Account_User_General");
  const UserRights::Form defaults = UserRights::newAccount();
  for (int g = 0; g < UserRights::kGeneralCount; ++g) {
    m_general[static_cast<size_t>(g)] = nullptr;
    if (g == UserRights::DigitalDevice && !nvr()) continue;
    const int column = g % 3;
    m_general[static_cast<size_t>(g)] =
        AddCheckBoxToView({30 + column * (w - 40) / 3, y(row), (w - 60) / 3, kUserRowHeight},
                          GlobalFunctions::GetLocalString(kGeneralKeys[g]), defaults.general[g], 1, body);
    if (column == 2) ++row;
  }
  ++row;
  for (int r = 0; r < UserRights::kChannelRightCount; ++r) {
    m_channelRight[static_cast<size_t>(r)] = AddCheckBoxToView(
        {30, y(row), w / 2, kUserRowHeight}, GlobalFunctions::GetLocalString(kChannelRightKeys[r]), true, 1, body);
    AddSperatorLineToView({10, y(row) - 4, w - 20, 1}, body);
    ++row;
    for (int c = 0; c < UserRights::kGridChannels; ++c) m_channels[static_cast<size_t>(r)][static_cast<size_t>(c)] = nullptr;
    for (int c = 0; c < channels; ++c) {
      const int column = c % kGridColumns;
      m_channels[static_cast<size_t>(r)][static_cast<size_t>(c)] =
          AddCheckBoxToView({50 + column * (w - 60) / kGridColumns, y(row), (w - 60) / kGridColumns, kUserRowHeight},
                            QString::asprintf("%d", c + 1), true, 1, body);
      if (column == kGridColumns - 1 || c + 1 == channels) ++row;
    }
  }

  if (!editing) return;
  const Account& account = m_accounts[static_cast<size_t>(m_editedRow)];
  if (m_nameEdit) {
    m_nameEdit->setText(account.name());
    m_nameEdit->setEnabled(false);
  }
  if (m_groupCombo) m_groupCombo->SetLongValue(static_cast<int32_t>(account.group()));
  if (m_bindMac) m_bindMac->setOn(account.bindMac() != 0);
  for (int i = 0; i < 6; ++i) m_macEdit->SetMacAddress(i, account.GetMacAddress(i));
  m_macEdit->SetViewEnable(account.bindMac() != 0);
  showForm(UserRights::of(account, nvr()));
}

void ROV3UserItemView::InitPasswordUI() {
  m_editedRow = -1;
  BaseView_UI* body = openDialog(kPasswordDialogTag, "Configure_Account_Password_Save",
                                 "Configure_Account_Password_Cancel", kUserRowSpacing * 6);
  const double w = platform::ViewFrame::bounds(body).width;
  const double top = platform::ViewFrame::bounds(body).height;
  auto y = [&](int r) { return top - 10 - kUserRowSpacing * (r + 1); };
  AddTitleLableToView({10, y(0), w / 2, kUserRowHeight},
                      GlobalFunctions::GetLocalString("Configure_Account_Password_Change"), 1, body);
  AddSperatorLineToView({10, y(0) - 4, w - 20, 2}, body);
  const int current = currentAccount();
  if (current < 0) return;
  const int32_t passwordMax = limitOf(m_Parent() ? m_Parent()->capabilities().m_lDevicePasswordMaxLen() : 0);
  AddLableToView({30, y(1), w / 3, kUserRowHeight},
                 GlobalFunctions::GetLocalString("Configure_Account_Password_Username"), 1, body);
  m_nameEdit = AddSpecialEditToView({w / 2, y(1), 200, kUserRowHeight}, m_accounts[static_cast<size_t>(current)].name(),
                                    QString(), 1, body);
  if (m_nameEdit) m_nameEdit->setEnabled(false);
  const char* const keys[3] = {"Configure_Account_Password_OldPassword", "Configure_Account_Password_NewPassword",
                               "Configure_Account_Password_Confirm"};
  QPointer<BaseNSPasswordEdit>* fields[3] = {&m_oldPasswordEdit, &m_passwordEdit, &m_confirmEdit};
  for (int i = 0; i < 3; ++i) {
    AddLableToView({30, y(2 + i), w / 3, kUserRowHeight}, GlobalFunctions::GetLocalString(keys[i]), 1, body);
    *fields[i] = AddLimitPasswordEditToView({w / 2, y(2 + i), 200, kUserRowHeight}, QStringLiteral(""), QString(), 1, body);
    if (*fields[i]) (*fields[i])->SetupLengthLimit(0, passwordMax);
  }
}

void ROV3UserItemView::closeDialog() {
  // Typed passwords do not outlive the dialog.
  for (BaseNSPasswordEdit* field : {m_passwordEdit.data(), m_confirmEdit.data(), m_oldPasswordEdit.data()}) {
    if (field) field->setText(QStringLiteral(""));
  }
  if (m_groupCombo) m_groupCombo->setDelegate(nullptr);
  if (m_bindMac) m_bindMac->setDeleagte(nullptr);
  if (m_dialog) platform::ViewFrame::removeFromSuperview(m_dialog);
  m_dialog = nullptr;
  m_dialogBody = nullptr;
  m_nameEdit = nullptr;
  m_passwordEdit = nullptr;
  m_confirmEdit = nullptr;
  m_oldPasswordEdit = nullptr;
  m_groupCombo = nullptr;
  m_bindMac = nullptr;
  m_macEdit = nullptr;
  m_general.fill(nullptr);
  m_channelRight.fill(nullptr);
  for (auto& grid : m_channels) grid.fill(nullptr);
  m_editedRow = -1;
}

void ROV3UserItemView::CancelUserResponse() { closeDialog(); }

void ROV3UserItemView::CancelUserPassword() { closeDialog(); }

BaseNSCheckBox* ROV3UserItemView::generalBox(UserRights::General which) const {
  return which >= 0 && which < UserRights::kGeneralCount ? m_general[static_cast<size_t>(which)].data() : nullptr;
}

BaseNSCheckBox* ROV3UserItemView::channelRightBox(UserRights::ChannelRight which) const {
  return which >= 0 && which < UserRights::kChannelRightCount ? m_channelRight[static_cast<size_t>(which)].data()
                                                              : nullptr;
}

BaseNSCheckBox* ROV3UserItemView::channelBox(UserRights::ChannelRight which, int channel) const {
  if (!channelRightBox(which) || channel < 0 || channel >= UserRights::kGridChannels) return nullptr;
  return m_channels[static_cast<size_t>(which)][static_cast<size_t>(channel)].data();
}

UserRights::Form ROV3UserItemView::formFromBoxes() const {
  UserRights::Form form;
  for (int g = 0; g < UserRights::kGeneralCount; ++g) {
    const auto* box = m_general[static_cast<size_t>(g)].data();
    form.general[g] = box && box->GetCheckState();
  }
  for (int r = 0; r < UserRights::kChannelRightCount; ++r) {
    const auto* box = m_channelRight[static_cast<size_t>(r)].data();
    form.channelRight[r] = box && box->GetCheckState();
    for (int c = 0; c < UserRights::kGridChannels; ++c) {
      const auto* channel = m_channels[static_cast<size_t>(r)][static_cast<size_t>(c)].data();
      form.channels[r][c] = channel && channel->GetCheckState();
    }
  }
  return form;
}

void ROV3UserItemView::showForm(const UserRights::Form& form) {
  for (int g = 0; g < UserRights::kGeneralCount; ++g) {
    if (auto* box = m_general[static_cast<size_t>(g)].data()) box->SetCheckState(form.general[g]);
  }
  for (int r = 0; r < UserRights::kChannelRightCount; ++r) {
    if (auto* box = m_channelRight[static_cast<size_t>(r)].data()) box->SetCheckState(form.channelRight[r]);
    for (int c = 0; c < UserRights::kGridChannels; ++c) {
      if (auto* box = m_channels[static_cast<size_t>(r)][static_cast<size_t>(c)].data()) {
        box->SetCheckState(form.channels[r][c]);
      }
    }
  }
}

void ROV3UserItemView::ComboBoxNotify(int32_t /*tag*/) {
  if (!m_groupCombo) return;
  UserRights::Form form = formFromBoxes();
  UserRights::applyGroupPreset(static_cast<uint32_t>(m_groupCombo->GetLongValue()), form);
  showForm(form);
}

void ROV3UserItemView::BaseUISwitchDelegate_StateChange() {
  if (m_bindMac && m_macEdit) m_macEdit->SetViewEnable(m_bindMac->isOn());
}

void ROV3UserItemView::SaveUserResponse(bool editing) {
  if (!m_dialog || m_dialog->tag() != kUserDialogTag) return;
  if (editing && (m_editedRow < 0 || m_editedRow >= static_cast<int>(m_accounts.size()))) return;
  Account account;
  if (editing) {
    account = m_accounts[static_cast<size_t>(m_editedRow)];
  } else {
    const configure::DeviceCapabilities* caps = m_Parent() ? &m_Parent()->capabilities() : nullptr;
    const QString name = m_nameEdit ? m_nameEdit->getText() : QString();
    const QString password = m_passwordEdit ? m_passwordEdit->getText() : QString();
    const QString confirm = m_confirmEdit ? m_confirmEdit->getText() : QString();
    const QString refused = UserChecks::add(m_accounts, name, password, confirm, caps ? caps->m_lDeviceUserNameMaxLen() : 0,
                                            caps ? caps->m_lDevicePasswordMaxLen() : 0);
    if (!refused.isEmpty()) {
      alert(refused);
      return;
    }
    account.setName(name);
    account.setPassword(password);
  }
  account.setGroup(m_groupCombo ? static_cast<uint32_t>(m_groupCombo->GetLongValue()) : 4);
  account.setBindMac(m_bindMac && m_bindMac->isOn() ? 1 : 0);
  for (int i = 0; i < 6; ++i) account.SetMacAddress(m_macEdit ? m_macEdit->GetMacAddress(i) : 0, i);
  UserRights::apply(formFromBoxes(), nvr(), static_cast<int>(channelCount()), !editing, account);
  if (editing) {
    m_accounts[static_cast<size_t>(m_editedRow)] = account;
  } else {
    m_accounts.push_back(account);
    m_ids.push_back(m_nextId++);
  }
  reloadTable();
  closeDialog();
}

void ROV3UserItemView::SaveUserPassword() {
  if (!m_dialog || m_dialog->tag() != kPasswordDialogTag) return;
  const int current = currentAccount();
  if (current < 0) return;
  Account& account = m_accounts[static_cast<size_t>(current)];
  const QString newPassword = m_passwordEdit ? m_passwordEdit->getText() : QString();
  const QString refused = UserChecks::changePassword(
      account, m_oldPasswordEdit ? m_oldPasswordEdit->getText() : QString(), newPassword,
      m_confirmEdit ? m_confirmEdit->getText() : QString(),
      m_Parent() ? m_Parent()->capabilities().m_lDevicePasswordMaxLen() : 0);
  if (!refused.isEmpty()) {
    alert(refused);
    return;
  }
  account.setPassword(newPassword);
  closeDialog();
}
