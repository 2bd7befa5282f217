#pragma once

#include "ui/NewTableView.h"
#include "ui/BaseView_UI.h"
#include "ui/TableDataSource.h"

#include <QPointer>
#include <QStringList>

#include <cstdint>

class DeviceItem;
class LivePanelHost;
class TableSourceModel;

// The talk panel: the connected devices that can talk, the one being
// talked to checked. Talk runs with one device at a time through the
// page's hidden talk tile, and never while a tile of the visible grid
// listens. The list keeps device UUIDs, so a device deleted meanwhile is
// simply no longer found.
class LiveTalkPanel : public BaseView_UI, public TableDataSource {
  Q_OBJECT
 public:
  static constexpr double kWidth = 300;
  static constexpr double kHeight = 400;

  explicit LiveTalkPanel(LivePanelHost& host);
  ~LiveTalkPanel() override;

  void ShowTalkUI(QWidget* anchor);
  // True when talk has started.
  bool StartTalk(const QString& uuid, int32_t serverType);
  void ReleaseTalk();
  // A row of the list was clicked.
  void RowClicked(int row);
  // The device refused the talk request.
  void OnTalkRefused();
  void OnGetAudioRecordData(const uint8_t* data, int32_t length);
  const QString& talkingUUID() const { return m_strTableDeviceUUID; }
  bool IsTalking() const { return !m_strTableDeviceUUID.isEmpty(); }

  // TableDataSource
  int numberOfRowsInTableView() const override { return int(m_pTalkTableArray.size()); }
  QString objectValueForRow(int row) const override;
  bool rowChecked(int row) const;
  NewTableView* table() const { return m_pTalkTable; }
  void reload();

 private:
  DeviceItem* Item(const QString& uuid) const;
  void RefillList();

  LivePanelHost& m_host;
  QStringList m_pTalkTableArray;
  QString m_strTableDeviceUUID;
  QPointer<NewTableView> m_pTalkTable;
  TableSourceModel* m_model = nullptr;
};
