#pragma once

#include "devices/DeviceEditor.h"
#include "devices/DeviceEditorView.h"
#include "devices/DeviceList.h"
#include "devices/DeviceListFile.h"
#include "pages/HubDevicePanel.h"
#include "devices/ServerListItemHeader.h"
#include "platform/Geometry.h"
#include "platform/Popover.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSLimitText.h"
#include "ui/BaseNSPasswordEdit.h"
#include "ui/BaseNSScrollView.h"
#include "ui/NSColorView.h"
#include "ui/NSMyOutLineView.h"
#include "ui/NewTableView.h"
#include "ui/BaseView_UI.h"
#include "ui/OUTLINE_VIEW_PROTOCOL.h"
#include "ui/TableDataSource.h"

#include <QPointer>

#include <memory>

class ServerListView_Delegate;
class TableSourceModel;

// The device panel: the device list with its file, shown on the live page as
// a tree of devices and, under each connected device, its channels (with the
// Add, Delete and Modify buttons and the editor), and on the other pages as
// a flat list of names in which a choice tells the main view. A click on a
// channel row or a drag of it onto a tile starts live video.
class ServerListView : public BaseView_UI,
                       public OUTLINE_VIEW_PROTOCOL,
                       public HubDevicePanel,
                       public ServerListItemHeaderDelegate,
                       public TableDataSource {
  Q_OBJECT

 public:
  static constexpr int kRowHeight = 38;
  static constexpr int kHiddenStrip = 20;

  explicit ServerListView(const platform::Rect& frame);
  ~ServerListView() override;

  DeviceList& m_pServerListArray() { return m_list; }
  // The list's file, which the hub asks for passwords the keyring held back.
  DeviceListFile& deviceListFile() { return m_file; }
  const std::vector<ChannelInfo>& m_pChannelInfoArray() const { return m_list.m_pChannelInfoArray(); }
  DeviceItem* FindDeviceItem(const QString& uuid) const { return m_list.FindDeviceItem(uuid); }
  ServerListView_Delegate* delegate() const { return m_delegate; }
  void setDelegate(ServerListView_Delegate* d);

  void ShowSerVerListTable(bool tree);
  void SetHeaderSelected(DeviceItem* item);
  // Rebuilds the shown list at the next pass of the event loop, once for
  // every device that changed meanwhile (64 logins at the start rebuild it
  // once, not 64 times, and no link waits for the rebuilds).
  void RefreshServerListTable() override;
  void ReloadData() override;
  void SaveDeviceListToFile();
  void ReadDeviceListFromFile();
  // Lays the panel out again for its current size: inner view, edge lines,
  // top band and title, and the flat list; the tree, the bottom band and the
  // buttons keep their frames.
  void UpdateUI(bool unused = false);

  // The buttons' actions and the editor.
  void AddResponse();
  void DeleteResponse();
  void ModifyReponse();
  void SaveEditResponse();
  platform::Popover* myPopover() const { return m_editorView.popover(); }
  int m_selectedRow() const { return m_editor.m_selectedRow(); }
  int m_selectedRow_Common() const { return m_selectedRowCommon; }
  int m_iServerListState() const { return m_state; }

  NSMyOutLineView* m_pServerListTable() const { return m_tree; }
  NewTableView* m_pServerListTable_NoExpand() const { return m_flat; }
  BaseNSScrollView* m_pscrollView() const { return m_treeScroll; }
  BaseNSScrollView* m_pscrollView_NoExpand() const { return m_flatScroll; }
  BaseNSButton* m_pAddBtn() const { return m_addButton; }
  BaseNSButton* m_pDeleteBtn() const { return m_deleteButton; }
  BaseNSButton* m_pModifyBtn() const { return m_modifyButton; }
  NSColorView* m_pEditView() const { return m_editorView.face(); }
  BaseNSLimitText* m_pEditTitle() const { return m_editorView.title(); }
  BaseNSLimitText* m_pEditAddress() const { return m_editorView.address(); }
  BaseNSLimitText* m_pEditPort() const { return m_editorView.port(); }
  BaseNSLimitText* m_pEditAccount() const { return m_editorView.account(); }
  BaseNSPasswordEdit* m_pEditPass() const { return m_editorView.password(); }

  // OUTLINE_VIEW_PROTOCOL
  int32_t myOutlineView(NSMyOutLineView* view, const QString& numberOfChildrenOfItem) override;
  QString myOutlineView(NSMyOutLineView* view, int32_t child, const QString& ofItem) override;
  QWidget* myOutlineView(NSMyOutLineView* view, const void* viewForTableColumn, const QString& item) override;
  void myOutlineViewSelectionDidChange() override;
  void myOutlineView_Delegate_Item_Drag_Begin(const platform::Point& windowPoint) override;
  void myOutlineView_Delegate_Item_Drag_Move(const platform::Point& windowPoint) override;
  void myOutlineView_Delegate_Item_Drag_End(const platform::Point& windowPoint) override;

  // ServerListItemHeaderDelegate
  void ServerListItemHeaderDelegate_Delete_Clicked() override;

  // TableDataSource (the flat list)
  int numberOfRowsInTableView() const override { return m_list.count(); }
  QString objectValueForRow(int row) const override;
  QString toolTipForRow(int row) const override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void buildPanel();
  void tellPasswordNotKept();
  void layOutTop();
  void buildButtons(const platform::Rect& inner);
  void alert(const QString& key);
  QWidget* deviceRowView(const QString& name);
  QWidget* channelRowView(const QString& title);
  static QString offlineTip(const DeviceItem& item);
  QString channelTitle(int channel) const;
  DeviceItem* connectedByName(const QString& name) const;
  // The device and channel of a channel row, or false.
  bool channelOfRow(int row, DeviceItem** device, int* channel);
  void flatSelectionChanged();
  void refreshNow();
  platform::Point toMainView(const platform::Point& windowPoint) const;

  DeviceList m_list;
  DeviceListFile m_file;
  DeviceEditor m_editor{m_list, m_file};
  ServerListView_Delegate* m_delegate = nullptr;
  int32_t m_state = 1;
  int32_t m_selectedRowCommon = -1;
  bool m_mouseDragged = false;
  bool m_refreshPending = false;
  // A keyring outage met while the panel was hidden (behind the login): told
  // when it shows, unless the operator was told of it meanwhile.
  bool m_notKeptWhileHidden = false;
  platform::Point m_dragStart;

  QPointer<BaseView_UI> m_inner;
  QPointer<platform::ImageView> m_leftLine;
  QPointer<platform::ImageView> m_rightLine;
  QPointer<platform::ImageView> m_topBand;
  QPointer<BaseNSLable> m_title;
  QPointer<NSMyOutLineView> m_tree;
  QPointer<BaseNSScrollView> m_treeScroll;
  QPointer<NewTableView> m_flat;
  QPointer<BaseNSScrollView> m_flatScroll;
  QPointer<TableSourceModel> m_flatModel;
  QPointer<BaseNSButton> m_addButton;
  QPointer<BaseNSButton> m_deleteButton;
  QPointer<BaseNSButton> m_modifyButton;
  QPointer<BaseNSLable> m_countLabel;

  DeviceEditorView m_editorView{[this] { SaveEditResponse(); }};
};
