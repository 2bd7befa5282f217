/*
 * Runs three stacked dialogs over one working copy of a channel's cruises. Opening the list fills
 * the copy, the editor's Save appends to it or replaces a row, and the list's Save writes it into
 * the frame's lists. A preview sends the editor's present values as a record, and the run command
 * waits for the device's answer. Closing goes from the top down, because the preview's stop
 * command takes its cruise index from the editor beneath it. The host's end callbacks and the
 * dialogs' own buttons lead to the same methods, which do nothing once their dialog is closed.
 */
#include "configure/CruiseDialogs.h"

#include "configure/ConfigureFrameInterface.h"
#include "configure/CruiseDialogHost.h"
#include "configure/CruiseEditorDialog.h"
#include "configure/CruiseListDialog.h"
#include "configure/CruisePreviewDialog.h"
#include "configure/records/ConfigureLog.h"
#include "configure/records/CruiseEditorRows.h"
#include "configure/records/CruisePreviewRecord.h"
#include "configure/records/DeviceCapabilities.h"
#include "configure/records/PtzLists.h"
#include "pages/MainViewInterface.h"
#include "platform/ViewFrame.h"
#include "ui/BaseNSButton.h"
#include "ui/GlobalFunctions.h"

using configure::CruiseEditorRows;

using Layer = CruiseDialogHost::Layer;

namespace {
// The dialog is the connection's context object, so the connection ends with the dialog and a
// lambda holding the controller cannot fire for a dialog already destroyed. A button that was not
// created is skipped.
template <typename Dialog, typename Action>
void onClick(BaseNSButton* button, Dialog* dialog, Action action) {
  if (button) QObject::connect(button, &BaseNSButton::clicked, dialog, action);
}
}  // namespace

CruiseDialogs::CruiseDialogs(CruiseDialogHost& host) : m_host(host) {}

CruiseListDialog* CruiseDialogs::m_pAdvaceBaseView() const { return m_list; }
CruiseEditorDialog* CruiseDialogs::m_pCrusieSetView() const { return m_editor; }
CruisePreviewDialog* CruiseDialogs::m_pPtzVideoView() const { return m_preview; }

CruiseDialogs::~CruiseDialogs() {
  // The list was built with this object as its row source and may outlive it, so the link is cut
  // here.
  if (m_list) m_list->detachSource();
}

void CruiseDialogs::InitCruiseUI(int channel) {
  if (channel < 0 || channel >= kChannelLimit) {
    qCWarning(lcConfigure) << "no cruise list for channel" << channel;
    return;
  }
  ConfigureFrameInterface* frame = m_host.cruiseFrame();
  QWidget* page = m_host.cruiseDialogParent();
  if (!frame || !page) return;
  // Must come before m_channel changes: a preview still running gets its stop command through
  // sendPtz, which addresses whatever channel m_channel holds at that moment.
  CloseAll();
  m_channel = channel;
  // From here the dialogs edit this copy, so Cancel only has to close the list; the next opening
  // fills the copy anew.
  m_working.open(channel, frame->ptzLists());
  auto* list = new CruiseListDialog(platform::ViewFrame::bounds(page), channel, this);
  m_list = list;
  onClick(list->saveButton(), list, [this] { SaveCruiseSet(); });
  onClick(list->cancelButton(), list, [this] { CancelCruiseSet(); });
  onClick(list->addButton(), list, [this] { CruiseAddResponse(); });
  onClick(list->modifyButton(), list, [this] { CruiseModifyResponse(); });
  onClick(list->deleteButton(), list, [this] { CruiseDeleteResponse(); });
  m_host.ShowCruiseDialog(Layer::List, list, [this] { CancelCruiseSet(); });
  list->reload();
}

void CruiseDialogs::SaveCruiseSet() {
  if (!m_list) return;
  // Without a frame nothing is written, yet the list still closes.
  if (ConfigureFrameInterface* frame = m_host.cruiseFrame()) m_working.saveInto(frame->ptzLists());
  closeList();
}

void CruiseDialogs::CancelCruiseSet() { closeList(); }

void CruiseDialogs::CruiseAddResponse() { InitCrusieOperationUI(false, 0); }

void CruiseDialogs::CruiseModifyResponse() {
  const int row = m_list ? m_list->selectedRow() : -1;
  // No list or no selection gives a row outside the copy, and Modify then does nothing.
  if (row >= 0 && row < m_working.count()) InitCrusieOperationUI(true, row);
}

void CruiseDialogs::CruiseDeleteResponse() {
  const int row = m_list ? m_list->selectedRow() : -1;
  if (m_working.remove(row)) m_list->reload();
}

void CruiseDialogs::InitCrusieOperationUI(bool modify, int row) {
  ConfigureFrameInterface* frame = m_host.cruiseFrame();
  QWidget* page = m_host.cruiseDialogParent();
  if (!m_list || !frame || !page) return;
  m_modify = modify;
  // The device's limit holds back additions only; modifying a row leaves the count as it is and
  // stays possible when the channel is full.
  if (!modify && !m_working.canAdd(frame->capabilities().m_lMaxCruiseNumPerChannel())) {
    GlobalFunctions::ShowMessageAlert(GlobalFunctions::GetLocalString(QStringLiteral("Configure_PTZ_Advanced_Cruise_MaxCount")));
    return;
  }
  const device::CruiseAtom* listed = modify ? m_working.at(row) : nullptr;
  if (modify && !listed) return;
  // Ends an editor already open, along with its preview. The working copy is not touched, so the
  // pointer in listed stays valid for the name and starting rows below.
  closeEditor();
  m_editRow = modify ? row : -1;
  const ComboItemArray presets = frame->GetChannelPresetArray(m_channel);
  std::vector<int> presetNumbers;
  for (const auto& item : presets) presetNumbers.push_back(item->m_iItemINTValue);
  const int rowCount = CruiseEditorRows::rowCount(frame->capabilities().m_lMaxPresetNumPerCruise());
  const QString name = listed ? QString::fromStdString(listed->m_strCrusieName())
                              : GlobalFunctions::GetLocalString(QStringLiteral("Configure_PTZ_Advanced_Cruise_Name_Def"));
  auto* editor = new CruiseEditorDialog(platform::ViewFrame::bounds(page), name, presets,
                                        CruiseEditorRows::startingRows(rowCount, listed, presetNumbers));
  m_editor = editor;
  // Captured by value, so this editor's Save keeps the row it was opened for. Modifying row 2
  // gives tag 2 and replaces that row; adding gives -1 and appends.
  const int tag = m_editRow;
  if (editor->saveButton()) editor->saveButton()->setTag(tag);
  onClick(editor->saveButton(), editor, [this, tag] { CruiseItemSave(tag); });
  onClick(editor->cancelButton(), editor, [this] { CruiseItemCancel(); });
  onClick(editor->previewButton(), editor, [this] { CruisePreview(); });
  m_host.ShowCruiseDialog(Layer::Editor, editor, [this] { CruiseItemCancel(); });
}

void CruiseDialogs::CruiseItemSave(int tag) {
  if (!m_editor) return;
  // Read while the editor is still open, since the values live in its controls until this point.
  device::CruiseAtom cruise = GetNewCruiseAtom();
  if (tag == -1) {
    m_working.append(std::move(cruise));
  } else if (!m_working.replace(tag, std::move(cruise))) {
    // The edit is dropped here, and the editor closes all the same.
    qCWarning(lcConfigure) << "cruise editor saved to a row that is gone:" << tag;
  }
  if (m_list) m_list->reload();
  closeEditor();
}

void CruiseDialogs::CruiseItemCancel() { closeEditor(); }

device::CruiseAtom CruiseDialogs::GetNewCruiseAtom() const {
  if (!m_editor) return {};
  ConfigureFrameInterface* frame = m_host.cruiseFrame();
  const int framesCount = frame ? static_cast<int>(frame->GetChannelCruiseArray(m_channel).size()) : 0;
  return CruiseEditorRows::build(m_channel, m_editor->name().toStdString(), m_editor->rows(),
                                 CruiseEditorRows::cruiseNumber(m_modify, m_editRow, framesCount));
}

void CruiseDialogs::CruisePreview() {
  QWidget* page = m_host.cruiseDialogParent();
  if (!m_editor || !page) return;
  // Stops and closes a preview already on show, so the device gets a stop command for it before
  // the next record goes out.
  CruisePreviewOK();
  auto* preview = new CruisePreviewDialog(platform::ViewFrame::bounds(page));
  m_preview = preview;
  onClick(preview->returnButton(), preview, [this] { CruisePreviewOK(); });
  m_host.ShowCruiseDialog(Layer::Preview, preview, [this] { CruisePreviewOK(); });
  m_host.ShowCruisePreviewTile(preview->tileContainer(), m_channel);
  // Sends only the record. The cruise starts moving later, when OnRequesetPreviewResult gets an
  // acceptance.
  SendCrusiePreview();
}

void CruiseDialogs::SendCrusiePreview() {
  ConfigureFrameInterface* frame = m_host.cruiseFrame();
  MainViewInterface* main = frame ? frame->m_Parent() : nullptr;
  if (!main) return;
  // Encodes what the editor shows now rather than the working copy, so a cruise can be tried
  // before it is saved.
  const std::vector<uint8_t> record = configure::CruisePreviewRecord::encode(m_channel, GetNewCruiseAtom());
  main->RequestCruisePreview(frame->m_strDeviceUUID(), m_channel, record.data(), static_cast<int>(record.size()));
}

void CruiseDialogs::OnRequesetPreviewResult(bool result) {
  // The answer belongs to the preview on show; once its Return has stopped
  // the cruise, a late acceptance must not start it again.
  if (!m_editor || !m_preview) {
    qCInfo(lcConfigure) << "cruise preview answer without an open preview dropped";
    return;
  }
  if (result) {
    // The run command carries just the cruise's index; its steps went ahead in the record.
    sendPtz(kRunCruise, GetNewCruiseAtom().m_iCruiseIndex());
  } else {
    GlobalFunctions::ShowMessageAlert(
        GlobalFunctions::GetLocalString(QStringLiteral("Configure_PTZ_Advanced_Cruise_Preview_Failed")));
  }
}

void CruiseDialogs::CruisePreviewOK() {
  if (!m_preview) return;
  // Sent before anything closes, because GetNewCruiseAtom returns an empty cruise once the editor
  // is gone and the index would no longer be this cruise's. It goes out even if the device has not
  // answered the preview request yet.
  sendPtz(kStopCruise, GetNewCruiseAtom().m_iCruiseIndex());
  closePreview();
}

void CruiseDialogs::CloseAll() { closeList(); }

int CruiseDialogs::numberOfRowsInTableView() const { return m_working.count(); }

QString CruiseDialogs::objectValueForRow(int row) const { return QString::fromStdString(m_working.nameAt(row)); }

void CruiseDialogs::closeList() {
  // Comes before the check on the list, so an editor or preview is ended even when no list is
  // open.
  closeEditor();
  if (!m_list) return;
  // Detached first, so the list asks this object for no more rows while the host takes it down.
  m_list->detachSource();
  m_host.CloseCruiseDialog(Layer::List);
  m_list = nullptr;
}

void CruiseDialogs::closeEditor() {
  // The preview goes first, while the editor can still supply the index for its stop command.
  CruisePreviewOK();
  if (m_editor) m_host.CloseCruiseDialog(Layer::Editor);
  // A QPointer clears itself only when its dialog is destroyed. Clearing it here makes the editor
  // count as closed at once, however long the widget lives.
  m_editor = nullptr;
}

void CruiseDialogs::closePreview() {
  if (!m_preview) return;
  // The tile sits in a container inside the preview dialog, so it is released before that dialog
  // is taken away.
  m_host.ReleaseCruisePreviewTile();
  m_host.CloseCruiseDialog(Layer::Preview);
  m_preview = nullptr;
}

void CruiseDialogs::sendPtz(int command, int index) {
  ConfigureFrameInterface* frame = m_host.cruiseFrame();
  // With no frame or no main view the command is dropped silently.
  if (MainViewInterface* main = frame ? frame->m_Parent() : nullptr) {
    main->RequestPTZ(frame->m_strDeviceUUID(), m_channel, command, index);
  }
}
