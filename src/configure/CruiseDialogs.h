#pragma once

#include <QPointer>
#include <QString>

#include "configure/records/CruiseWorkingList.h"
#include "device/CruiseAtom.h"
#include "ui/TableDataSource.h"

class CruiseDialogHost;
class CruiseEditorDialog;
class CruiseListDialog;
class CruisePreviewDialog;
class QWidget;

// The cruise dialogs of one channel, on the PTZ page: the cruise list with
// its working copy of the channel's cruises, the cruise editor above it and
// the cruise preview above that, each covering the page. The list's Save
// writes the copy into the frame's cruise list; the device gets it only with
// the page's Save. The preview goes to the device at once: its record, then
// the run command once the device accepts it, and the stop command on
// Return. Main thread only.
class CruiseDialogs : public TableDataSource {
 public:
  // Channels from here on have no cruise dialogs.
  static constexpr int kChannelLimit = 32;
  static constexpr int kRunCruise = 22;
  static constexpr int kStopCruise = 23;

  explicit CruiseDialogs(CruiseDialogHost& host);
  ~CruiseDialogs() override;
  CruiseDialogs(const CruiseDialogs&) = delete;
  CruiseDialogs& operator=(const CruiseDialogs&) = delete;

  // The cruise list.
  void InitCruiseUI(int channel);
  void SaveCruiseSet();
  void CancelCruiseSet();
  void CruiseAddResponse();
  void CruiseModifyResponse();
  void CruiseDeleteResponse();

  // The editor.
  void InitCrusieOperationUI(bool modify, int row);
  // tag: the row the editor modifies, -1 when it adds.
  void CruiseItemSave(int tag);
  void CruiseItemCancel();
  // The cruise the editor shows now; an empty cruise without an editor.
  device::CruiseAtom GetNewCruiseAtom() const;

  // The preview.
  void CruisePreview();
  void OnRequesetPreviewResult(bool result);
  void CruisePreviewOK();

  // Ends every open dialog as its own Return or Cancel does, the topmost
  // first: a running preview sends its stop command and gives the tile back.
  void CloseAll();

  // The cruise table's rows: the working list's names.
  int numberOfRowsInTableView() const override;
  QString objectValueForRow(int row) const override;

  int m_iPresetSetChannel() const { return m_channel; }
  bool m_bCrusieModify() const { return m_modify; }
  const configure::CruiseWorkingList& m_pChannelCuriseArray() const { return m_working; }
  // Out of line: the dialogs' classes are only declared here.
  CruiseListDialog* m_pAdvaceBaseView() const;
  CruiseEditorDialog* m_pCrusieSetView() const;
  CruisePreviewDialog* m_pPtzVideoView() const;

 private:
  void SendCrusiePreview();
  void closeList();
  void closeEditor();
  void closePreview();
  void sendPtz(int command, int index);

  CruiseDialogHost& m_host;
  int m_channel = 0;
  bool m_modify = false;
  int m_editRow = -1;
  configure::CruiseWorkingList m_working;
  QPointer<CruiseListDialog> m_list;
  QPointer<CruiseEditorDialog> m_editor;
  QPointer<CruisePreviewDialog> m_preview;
};
