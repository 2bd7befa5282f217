#pragma once

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "configure/ConfigureItemBaseView.h"
#include "configure/CruiseDialogHost.h"
#include "configure/PtzAdvancedTable.h"
#include "configure/PtzPageHost.h"
#include "configure/PtzPresetListDialog.h"
#include "configure/PtzPresetSetDialog.h"
#include "configure/PtzPreviewTile.h"
#include "configure/PtzSerialPortTable.h"
#include "configure/PtzTableParts.h"
#include "device/MediaEvents.h"
#include "configure/PtzTrackDialog.h"
#include "configure/records/PtzSerialTable.h"
#include "tile/Player_UI.h"
#include "ui/BaseActionButton.h"
#include "ui/BUTTONACTION.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSCheckBox.h"
#include "ui/BaseNSComboBox.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseNSLimitText.h"
#include "ui/BaseSkinBgView.h"
#include "ui/CHECKBOXNOTIFY.h"
#include "ui/COMBOBOXNOTIFY.h"

class CruiseDialogs;
class MainViewInterface;

// The PTZ page, one object for both entries of the PTZ group: the serial
// lines of the channels' cameras (tag 26) and the advanced page (tag 27), a
// table of the channels with the set buttons of their presets, cruises and
// track. The page hosts the two tables and the dialogs, each a class of its
// own; it holds what they read and write and sends the pad's commands.
// The advanced page's dialogs lie in three layers over the table, bottom
// to top: a list dialog (the preset list, the cruise list), the cruise
// editor, and a preview dialog with the live tile (the preset-set dialog,
// the cruise preview, the track dialog). Opening a dialog replaces the one
// of its layer; each dialog is ended by its own cancel or return, which a
// rebuild or a change of sub-page runs for it.
class ROV3PTZItemView : public ConfigureItemBaseView,
                        public device::MediaEvents,
                        public CHECKBOXNOTIFY,
                        public COMBOBOXNOTIFY,
                        public BUTTONACTION,
                        public CruiseDialogHost,
                        public PtzPageHost {
  Q_OBJECT
 public:
  static constexpr int kChooseAllTag = 1002;
  static constexpr int kSetButtonBase = PtzAdvancedTable::kSetButtonBase;
  static constexpr int kPresetChannelTag = PtzPresetSetDialog::kChannelTag;
  static constexpr int kPresetIndexTag = PtzPresetSetDialog::kIndexTag;
  static constexpr int kTrackChannelTag = PtzTrackDialog::kChannelTag;
  static constexpr int kPresetSetViewTag = PtzPresetSetDialog::kViewTag;
  static constexpr int kCruisePreviewViewTag = 1301;
  static constexpr int kTrackViewTag = PtzTrackDialog::kViewTag;
  // The advanced table and its dialogs serve channels 0 to 31.
  static constexpr int kMaxAdvancedChannels = PtzAdvancedTable::kMaxChannels;
  static constexpr int kMaxPresetRows = PtzPresetListDialog::kMaxRows;
  static constexpr double kRowSpacing = PtzTableParts::kRowSpacing;

  explicit ROV3PTZItemView(const platform::Rect& frame);
  ~ROV3PTZItemView() override;

  // Page hooks.
  void InitUI() override;
  void ShowSubItem(int tag) override;
  void QueryConfigureItem(bool defaults) override;
  void OnConfigureCommand(int item, const uint8_t* data, int length, int number) override;
  void SetupUI() override;
  void UpdateUI() override;
  PageSaveBlock SaveBlock() override;
  std::vector<int> neededCapabilities() const override;
  void DefaultResponse() override;
  void DoCloseWork() override;
  // The device's media, for the preview tile.
  void OnVideoFrame(const device::VideoFrame& frame) override;
  void OnVideoFormat(const device::VideoFormat& format) override;
  void OnAudioFormat(const device::AudioFormat& format) override;
  void OnAudioBlock(const device::AudioBlock& block) override;
  void OnRequesetPreviewResult(bool result) override;
  void UpdatePlayerChannel(int state) override;
  void CloseDelegate(int tag);

  // Control notifications.
  void CheckBoxNotify(int32_t tag) override;
  void ComboBoxNotify(int32_t tag) override;
  void button_MouseDown(BaseActionButton* button) override;
  void button_MouseUp(BaseActionButton* button) override;

  // The serial-port sub-page.
  void SetupSerialPortUI();
  void UpdateSerialPortUI();
  PageSaveBlock SaveSerialPort();

  // The advanced sub-page and its dialogs; the set buttons carry 1100 + channel.
  void SetupAdvancedUI();
  PageSaveBlock SaveAdvance();
  void PresetResponse(int tag) override;
  void CruiseResponse(int tag) override;
  void TrackResponse(int tag) override;
  void InitPresetUI(int channel);
  void SavePreset();
  void CancelPreset();
  void PresetSetResponse(int presetIndex);
  void SavePresetVideoSet();
  void CancelPresetVideoSet();
  void InitTrackUI(int channel);
  void TrackSave();
  void TrackCancel();
  // The cruise list of a channel, its editor and preview (ROV3PTZItemViewCruise.cpp).
  void InitCruiseUI(int channel);
  CruiseDialogs& cruiseDialogs() { return *m_cruise; }

  // CruiseDialogHost: the cruise dialogs in the page's layers.
  ConfigureFrameInterface* cruiseFrame() override { return m_Parent(); }
  QWidget* cruiseDialogParent() override { return this; }
  void ShowCruiseDialog(CruiseDialogHost::Layer layer, BaseSkinBgView* dialog, std::function<void()> onEnd) override;
  void CloseCruiseDialog(CruiseDialogHost::Layer layer) override;
  void ShowCruisePreviewTile(QWidget* container, int channel) override;
  void ReleaseCruisePreviewTile() override;

  // The pad: a key's command on press, command 0 on release.
  void PTZOperation(int tag);
  void PTZOperationRelease(int tag);

  // The dialog layers. A new dialog replaces the one on show in its layer
  // (which is removed without its end action); onEnd is what ends it as its
  // own cancel or return does, run by EndOpenDialogs and CloseDelegate.
  // Inset dialogs keep 30 points from the page's left and right edges, the
  // others cover it whole.
  platform::Rect dialogFrame(bool inset);
  void CloseListDialog();
  void CloseEditorDialog();
  void ClosePreviewDialog();
  // Ends the open dialogs, the preview first, then the editor and the list.
  void EndOpenDialogs();
  // The preview tile in a container of the frame in the parent, with the pad
  // when asked; it requests live video of m_iPresetSetChannel.
  void InitPlayerUI(const platform::Rect& frame, bool showPtz, QWidget* parent);
  // Stops live video and ends the tile, if there is one.
  void ReleasePlayer();
  // Moves the tile (if any) and live video to channel c.
  void SwitchPlayerChannel(int channel);

  // PtzPageHost: the device's live video.
  MainViewInterface* mainView() const override;
  QString deviceUuid() const override;
  long channelCount() const;
  // The channels the advanced table and its dialogs serve.
  int advancedChannelCount() const;

  // State and controls, for the dialogs and tests.
  int m_iPresetSetChannel = 0;
  bool m_bPresetSetView = false;
  bool m_bRecording = false;
  const configure::PtzSerialTable& serialTable() const { return m_serial; }
  BaseNSLable* m_pTitleLable() const { return m_title; }
  QWidget* m_pBaseView() const { return m_content; }
  QWidget* m_pAdvanceScorllView() const { return m_advanced.scroll(); }
  BaseSkinBgView* m_pAdvaceBaseView() const { return m_list.dialog; }
  BaseSkinBgView* m_pCrusieSetView() const { return m_editor.dialog; }
  BaseSkinBgView* m_pPtzVideoView() const { return m_preview.dialog; }
  Player_UI* m_Player() const { return m_tile.player(); }
  BaseNSCheckBox* m_pSerialEnable(int channel) const { return m_serialPorts.enable(channel); }
  BaseNSLimitText* m_pSerialAddress(int channel) const { return m_serialPorts.address(channel); }
  BaseNSComboBox* m_pSerialBaud(int channel) const { return m_serialPorts.baud(channel); }
  BaseNSComboBox* m_pSerialProtocol(int channel) const { return m_serialPorts.protocol(channel); }
  BaseNSCheckBox* m_pSerialChooseAll() const { return m_serialPorts.chooseAll(); }
  BaseNSCheckBox* m_pSerialEnableAll() const { return m_serialPorts.enableAll(); }
  BaseNSLimitText* m_pSerialAddressAll() const { return m_serialPorts.addressAll(); }
  BaseNSComboBox* m_pSerialBaudAll() const { return m_serialPorts.baudAll(); }
  BaseNSComboBox* m_pSerialProtocolAll() const { return m_serialPorts.protocolAll(); }
  BaseNSButton* setButton(int column, int channel) const { return m_advanced.setButton(column, channel); }
  BaseNSCheckBox* m_pPresetEnable(int row) const;
  BaseNSLimitText* m_pPresetName(int row) const;
  BaseNSButton* presetSetButton(int row) const;
  BaseNSComboBox* m_pPresetChannelCombo() const;
  BaseNSComboBox* m_pSetItemIndex() const;
  BaseNSComboBox* m_pSetChannelCombo() const;
  BaseNSButton* m_pTrackSaveBtn() const;
  BaseActionButton* padButton(int tag) const { return m_tile.padKey(tag); }

 private:
  struct Layer {
    QPointer<BaseSkinBgView> dialog;
    std::function<void()> onEnd;
    // The dialog is one of the cruise dialogs'.
    bool cruise = false;
  };

  void placeDialog(Layer& layer, BaseSkinBgView* dialog, std::function<void()> onEnd);
  // A preview dialog: the tile of the one on show goes with it.
  void placePreviewDialog(BaseSkinBgView* dialog, std::function<void()> onEnd);
  Layer& layerOf(CruiseDialogHost::Layer layer);
  void closeLayer(Layer& layer);
  void endLayer(Layer& layer);
  void stackLayers();
  // The page's own dialogs on show, if they are.
  PtzPresetListDialog* presetList() const;
  PtzPresetSetDialog* presetSetDialog() const;
  PtzTrackDialog* trackDialog() const;
  ComboItemArray channelItems() const;
  ComboItemArray protocolItems() const;
  void sendPtz(int channel, int command, int index);
  int padChannel() const;

  configure::PtzSerialTable m_serial;
  PtzSerialPortTable m_serialPorts;
  PtzAdvancedTable m_advanced;
  PtzPreviewTile m_tile{*this};

  QPointer<BaseNSLable> m_title;
  QPointer<QWidget> m_content;

  Layer m_list;
  Layer m_editor;
  Layer m_preview;

  // The cruise dialogs themselves are children of the page.
  std::unique_ptr<CruiseDialogs> m_cruise;
  // Dialogs taken off the page, until their deferred deletion.
  std::vector<QPointer<QWidget>> m_retired;
};
