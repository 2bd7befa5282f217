#include "tile/Player_UI.h"

#include "audio/TileAudio.h"
#include "platform/Fonts.h"
#include "platform/ImageRegistry.h"
#include "platform/ImageView.h"
#include "platform/Layer.h"
#include "platform/QueuedCall.h"
#include "platform/TextFormat.h"
#include "platform/ViewFrame.h"
#include "platform/ViewTag.h"
#include "tile/DecodeEngine.h"
#include "tile/PictureView.h"
#include "tile/TileCaptionLabel.h"
#include "tile/TileLog.h"
#include "tile/TilePaths.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSLable.h"
#include "ui/GlobalFunctions.h"
#include "ui/TileState.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <algorithm>

using platform::Rect;
using platform::ViewFrame;

namespace {

int g_flashMs = 500;

constexpr int32_t kControlTag = 1;
// Between the end of the channel name and the state's first mark.
constexpr double kCaptionGap = 6;

}  // namespace

void Player_UI::SetTimerPeriods(int recordCheckMs, int flashMs) {
  TileRecording::SetCheckPeriod(recordCheckMs);
  g_flashMs = std::max(1, flashMs);
}

void Player_UI::SetFreeSpaceSource(std::function<int64_t(const QString& folder)> source) {
  TileRecording::SetFreeSpaceSource(std::move(source));
}

Player_UI::Player_UI(const Rect& frame, int32_t tag, const QString&, std::shared_ptr<tile::EngineClock> clock)
    : BaseView_UI(frame),
      m_engine(std::make_unique<tile::DecodeEngine>(std::move(clock))),
      m_recording(*m_engine, [this] {
        if (m_pStateLable) UpdateInforLable();
      }),
      m_pictureWatch([this] { OnPicturesStalled(); }, [this] { return isVisible(); }) {
  m_audio = std::make_unique<audio::TileAudio>(
      [this](const uint8_t* data, int length) { OnGetAudioRecordData(data, length); },
      [this](audio::TileAudio::Failure failure) { OnSoundFailed(failure == audio::TileAudio::Failure::Output); });
  setTag(tag);
  touchBeforeRect = frame;
  setAutoFillBackground(false);
  m_flashTimer.setSingleShot(true);
  connect(&m_flashTimer, &QTimer::timeout, this, &Player_UI::CloseFlashLightEffect);
  // A clip is always finished, also when the application quits.
  connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &Player_UI::StopRecord);

  // What the decode thread hands over waits in the engine; the main
  // thread's wake-up takes it here, for all tiles due at once. A tile that
  // goes away is told no more.
  tile::TileWakeup::Main().Register(this);
  tile::DecodeEngine::Sinks sinks;
  sinks.handOff = [this] { tile::TileWakeup::Main().Due(this); };
  sinks.recordFailed = [this](const tile::DiskFailure& failure) {
    platform::PostQueued(this, [this, failure] { m_recording.OnWriteFailed(failure); });
  };
  sinks.snapshotFailed = [this](const tile::DiskFailure& failure) {
    platform::PostQueued(this, [failure] { TellSnapshotFailure(failure); });
  };
  m_engine->SetSinks(std::move(sinks));
  BuildSubviews();
}

Player_UI::Player_UI(const Rect& frame, int32_t tag, const QString& mac, bool area) : Player_UI(frame, tag, mac) {
  supportMouse = true;
  m_bAreaSet = area;
}

Player_UI::~Player_UI() {
  // The decode thread is joined before anything it reports to goes away.
  ReleaseAllResouse();
  tile::TileWakeup::Main().Unregister(this);
}

// ---- layout

void Player_UI::BuildSubviews() {
  m_pImageView = new PictureView;
  ViewFrame::addSubview(this, m_pImageView);
  LayoutImageView();
  // Pictures are converted at the size they are shown.
  tile::DecodeEngine* engine = m_engine.get();
  m_pImageView->setSizeListener([engine](QSize size) { engine->SetViewSize(size); });

  m_pDeleteBtn = AddButtonToView({}, QString(), GlobalFunctions::GetImage("channel_delete"), nullptr, kControlTag, m_pImageView);
  m_pDeleteBtn->hide();
  connect(m_pDeleteBtn, &QAbstractButton::clicked, this, &Player_UI::DeleteChannelResponse);
  m_pPlayBtn = AddButtonToView({}, QString(), GlobalFunctions::GetImage("live_play"), nullptr, kControlTag, m_pImageView);
  m_pPlayBtn->hide();
  connect(m_pPlayBtn, &QAbstractButton::clicked, this, &Player_UI::ChooseChannelResponse);

  m_pChannelLable = AddCaption();
  m_pChannelLable->setFont(platform::Fonts::boldSystemFont());
  m_pChannelLable->setTextColor(Qt::white);
  m_pChannelLable->hide();
  m_pStateLable = AddCaption();
  m_pStateLable->setAlignment(1);
  m_pStateLable->setFont(platform::Fonts::boldSystemFont());
  m_pStateLable->setTextColor(Qt::red);
  m_pCenterInfoLable = AddTitleLableToView({}, QString(), kControlTag, this);
  m_pCenterInfoLable->setAlignment(2);
  m_pCenterInfoLable->setTextColor(Qt::white);
  m_pCenterInfoLable->hide();
  InitUI();
}

TileCaptionLabel* Player_UI::Caption(BaseNSLable* label) { return static_cast<TileCaptionLabel*>(label); }

BaseNSLable* Player_UI::AddCaption() {
  auto* label = new TileCaptionLabel;
  label->setTag(kControlTag);
  ViewFrame::addSubview(this, label);
  return label;
}

void Player_UI::LayoutImageView() {
  const Rect b = ViewFrame::bounds(this);
  const Rect image{kInset, kInset, std::max(0.0, b.width - 2 * kInset), std::max(0.0, b.height - 2 * kInset)};
  ViewFrame::setFrame(m_pImageView, image);
  if (m_pDeleteBtn) ViewFrame::setFrame(m_pDeleteBtn, {image.width - kButtonSide, 0, kButtonSide, kButtonSide});
  if (m_pPlayBtn) ViewFrame::setFrame(m_pPlayBtn, {image.width - 2 * kButtonSide, 0, kButtonSide, kButtonSide});
}

// The state keeps its whole text at the top right (its label widens past
// 100 points for a longer one); the channel name takes the room left of it
// and is shortened with an ellipsis where that is too narrow.
void Player_UI::LayoutLabels() {
  const Rect b = ViewFrame::bounds(this);
  const double w = b.width, h = b.height;
  const double stateText = m_pStateLable->stringValue().isEmpty() ? 0 : Caption(m_pStateLable)->fullTextWidth();
  const double stateWidth = std::clamp(stateText, 100.0, std::max(100.0, w - 4));
  ViewFrame::setFrame(m_pStateLable, {w - stateWidth, h - 26, stateWidth, 20});
  const double titleRight = stateText > 0 ? w - stateText - kCaptionGap : w - 2;
  ViewFrame::setFrame(m_pChannelLable, {2, h - 26, std::max(0.0, titleRight - 2), 20});
  const double centreHeight = std::max(0.0, std::min(30.0, h / 2 - 30));
  ViewFrame::setFrame(m_pCenterInfoLable, {1, h / 2 - centreHeight, std::max(0.0, w - 2), centreHeight});
}

void Player_UI::setNewFrame(const Rect& frame) {
  ViewFrame::setFrame(this, frame);
  touchBeforeRect = frame;
  InitUI();
}

void Player_UI::InitUI() {
  ClearPicture();
  LayoutImageView();
  UpdateInforLable();
}

void Player_UI::resizeEvent(QResizeEvent* event) {
  BaseView_UI::resizeEvent(event);
  LayoutImageView();
  UpdateInforLable();
}

void Player_UI::UpdateInforLable() {
  QString text;
  if (m_audio->GetAudioState()) text += GlobalFunctions::GetLocalString("MediaPlayer_Audio") + "  ";
  if (m_bRecording()) text += QStringLiteral("\u25CFREC  ");
  if (m_pictureWatch.Stalled()) text += GlobalFunctions::GetLocalString("MediaPlayer_No_Picture") + "  ";
  m_pStateLable->setStringValue(text);
  LayoutLabels();
}

void Player_UI::SetMoveBeforeRect() { touchBeforeRect = ViewFrame::frame(this); }

// ---- identity, states, selection

void Player_UI::SetPlayerChannel(int32_t channel, const QString& deviceName) {
  m_iPlayerChannel = channel;
  m_iPlayerDeviceName = deviceName;
  if (channel == -1) return;
  const QString title =
      platform::TextFormat::fill(GlobalFunctions::GetLocalString("MediaPlayer_CH"), {deviceName, channel + 1});
  // A narrow tile shortens the device's name and keeps what follows it (the
  // channel), so the tiles of one device stay told apart.
  const qsizetype nameAt = deviceName.isEmpty() ? -1 : title.indexOf(deviceName);
  Caption(m_pChannelLable)->setKeptTail(nameAt < 0 ? 0 : static_cast<int>(title.size() - nameAt - deviceName.size()));
  m_pChannelLable->setStringValue(title);
  m_pChannelLable->show();
}

void Player_UI::SetPlayerUUID(const QString& uuid) {
  m_iPlayerUUID = uuid;
  // The folders are made as the first snapshot or clip is written there.
  m_strCapturePath = tile::TilePaths::CapturePath(uuid);
  m_recording.SetFolder(tile::TilePaths::RecordPath(uuid, m_iPlayerChannel));
}

bool Player_UI::ShowsChannel() const { return m_iPlayerUUID != QLatin1String("nil") && m_iPlayerChannel != -1; }

void Player_UI::ClearPicture() {
  if (m_pImageView) m_pImageView->clearPicture();
}

void Player_UI::ShowStateMessage(const QString& key) {
  m_pictureWatch.Stop();  // the message says why no picture comes
  ClearPicture();
  m_pImageView->hide();
  m_pCenterInfoLable->setStringValue(GlobalFunctions::GetLocalString(key));
  m_pCenterInfoLable->show();
}

void Player_UI::OnPicturesStalled() {
  if (m_pictureWatch.Stalled())
    qCInfo(lcTile).noquote() << QStringLiteral("%1 channel %2: no picture for %3 s while the link is up")
                                    .arg(m_iPlayerDeviceName)
                                    .arg(m_iPlayerChannel + 1)
                                    .arg(tile::PictureWatch::kQuietMs / 1000);
  if (m_pStateLable) UpdateInforLable();
}

void Player_UI::UpdatePlayerState(int32_t state) {
  switch (state) {
    case TileState::kClear:
    case TileState::kClearAlso:
      m_pictureWatch.Stop();
      ReleaseAllResouse();
      m_pChannelLable->hide();
      m_pCenterInfoLable->hide();
      ClearPicture();
      m_pImageView->hide();
      m_iPlayerChannel = -1;
      m_iPlayerUUID = QStringLiteral("nil");
      m_iPlayerDeviceName.clear();
      UpdateInforLable();
      break;
    case TileState::kNoRight: ShowStateMessage("MediaPlayer_No_Authority"); break;
    case TileState::kAllowed:
      // Pictures are due on a live channel the link allows.
      if (!m_bPlayBack && ShowsChannel())
        m_pictureWatch.Watch();
      else
        m_pictureWatch.Stop();
      m_pImageView->show();
      m_pCenterInfoLable->hide();
      break;
    case TileState::kNetworkError:
      m_recording.Hold();
      ShowStateMessage("MediaPlayer_NetWork_Error");
      break;
    case TileState::kOffline:
      m_recording.Hold();
      ShowStateMessage("MediaPlayer_OffLine");
      break;
    case TileState::kNewName: UpdateInforLable(); break;
    // The device is away for a reason the operator can mend: said as such.
    case TileState::kAddressNotFound:
    case TileState::kLoginRefused:
    case TileState::kLoginNoRight:
      m_recording.Hold();
      ShowStateMessage(state == TileState::kAddressNotFound ? "MediaPlayer_Address_Not_Found"
                       : state == TileState::kLoginRefused  ? "MediaPlayer_Login_Refused"
                                                            : "MediaPlayer_Login_No_Right");
      break;
    default: break;  // kRequesting and unknown states change nothing
  }
}

void Player_UI::SetSeleted(bool selected) {
  m_bSelected = selected;
  if (selected)
    platform::Layer::setBorder(this, kSelectedBorderWidth, QColor::fromRgbF(1, 0, 0, 1));
  else
    platform::Layer::setBorder(this, kBorderWidth, QColor::fromRgbF(1, 1, 1, 1));
}

// ---- mouse and buttons

void Player_UI::mousePressEvent(QMouseEvent* event) {
  if (!supportMouse) {
    event->ignore();
    return;
  }
  if (ShowsChannel()) m_pDeleteBtn->show();
  SetSeleted(true);
  if (m_pDelegate) m_pDelegate->SingleClick(tag());
  const QPointF p = event->position();
  startPoint = {p.x(), height() - p.y()};
  touchBeforeRect = ViewFrame::frame(this);
  event->ignore();  // the holder behind the tile sees the press too (it drags tiles)
}

void Player_UI::mouseDoubleClickEvent(QMouseEvent* event) {
  event->ignore();
  if (!supportMouse) return;
  if (!m_pDelegate || m_pDelegate->GetDwellState()) return;
  m_pDelegate->DoubleClick(tag());
}

void Player_UI::mouseMoveEvent(QMouseEvent* event) { event->ignore(); }

void Player_UI::mouseReleaseEvent(QMouseEvent* event) { event->ignore(); }

// The close key belongs to the tile under the pointer: it goes with the pointer.
void Player_UI::leaveEvent(QEvent* event) {
  BaseView_UI::leaveEvent(event);
  if (m_pDeleteBtn) m_pDeleteBtn->hide();
}

void Player_UI::DeleteChannelResponse() {
  if (!supportMouse) return;
  if (m_pDelegate) m_pDelegate->DeleteChannel(tag());
  UpdatePlayerState(TileState::kClear);
  m_pDeleteBtn->hide();
}

void Player_UI::ChooseChannelResponse() {
  if (!supportMouse) return;
  if (m_pDelegate) m_pDelegate->ChoosePlayChannel(tag(), m_pPlayBtn);
}

// ---- video

void Player_UI::OnVideoFormat(const device::VideoFormat& format) { m_engine->OnVideoFormat(format); }

void Player_UI::OnVideoFrame(const device::VideoFrame& frame) {
  if (m_recording.Held() && frame.IsKey()) m_recording.Resume(frame.Data(), frame.Length());
  m_engine->OnVideoFrame(frame);
}

void Player_UI::TakeHandOff() {
  m_engine->TakeHandOff(m_handOff);
  const uint64_t generation = m_engine->Generation();
  // Only pictures and reports of the stream that runs now count.
  if (m_handOff.picture.generation == generation) ShowLiveImage(std::move(m_handOff.picture));
  for (const tile::TileReport& report : m_handOff.reports) {
    if (report.generation != generation || !m_pDelegate) continue;
    if (report.kind == tile::TileReport::Kind::Index) {
      m_pDelegate->PlayBackIndexFeedback(static_cast<int32_t>(report.value));
    } else if (m_pDelegate->RespondsToPlayBackTimeStampFeedback()) {
      m_pDelegate->PlayBackTimeStampFeedback(report.value);
    }
    if (generation != m_engine->Generation()) break;  // the holder stopped the stream
  }
}

void Player_UI::ShowLiveImage(tile::TilePicture picture) {
  m_pictureWatch.PictureShown();
  if (m_pImageView) m_pImageView->setPicture(std::move(picture));
}

void Player_UI::ReleaseAllResouse() {
  StopRecord();
  m_audio->ReleaseAll();  // listening off, output and talk capture closed
  UpdateInforLable();
  m_engine->ReleaseThread();
}

// ---- audio

void Player_UI::OnAudioFormat(const device::AudioFormat& format) {
  m_audio->OnAudioFormat(format.AverageBytesPerSecond());
  UpdateInforLable();
}

void Player_UI::OnAudioBlock(const device::AudioBlock& block) { m_audio->OnAudioBlock(block.Bytes()); }

void Player_UI::StartAudio() {
  if (!m_audio->StartAudio()) TellSoundFailure(true);
  UpdateInforLable();
}

void Player_UI::StopAudio() {
  m_audio->StopAudio();
  UpdateInforLable();
}

bool Player_UI::GetAudioState() const { return m_audio->GetAudioState(); }

void Player_UI::StartTalk(int32_t talkType) {
  m_audio->StartTalk(talkType);
  UpdateInforLable();
}

bool Player_UI::GetTalkState() const { return m_audio->GetTalkState(); }

void Player_UI::OnGetAudioRecordData(const uint8_t* data, int32_t length) {
  if (m_pDelegate) m_pDelegate->OnGetAudioRecordData(data, length);
}

// ---- snapshots

void Player_UI::CaptureBitmap() {
  if (m_strCapturePath.isEmpty()) {
    qCWarning(lcTile) << "no snapshot: the tile has no snapshot folder";
    return;
  }
  m_engine->CaptureBitmap(m_strCapturePath, m_iPlayerChannel);
  ShowFlashLightEffect();
}

// The flash came at the key press; a picture the disk did not take is told.
void Player_UI::TellSnapshotFailure(const tile::DiskFailure& failure) {
  GlobalFunctions::ShowMessageAlert(failure.Text("MediaPlayer_Snapshot_FolderNotMade",
                                                 "MediaPlayer_Snapshot_FolderNotWritable",
                                                 "MediaPlayer_Snapshot_NoDiskSpace", "MediaPlayer_Snapshot_WriteFailed"));
}

void Player_UI::ShowFlashLightEffect() {
  CloseFlashLightEffect();
  const Rect bounds = ViewFrame::bounds(this);
  m_FlashImage = AddImageViewToView(bounds, platform::ImageRegistry::freshNamed("flashlight", "png"), kControlTag, this);
  // The flash covers the whole tile, whatever the picture's own size.
  if (m_FlashImage) m_FlashImage->setImageSize({bounds.width, bounds.height});
  m_flashTimer.start(g_flashMs);
}

void Player_UI::CloseFlashLightEffect() {
  m_flashTimer.stop();
  if (m_FlashImage) ViewFrame::removeFromSuperview(m_FlashImage);
  m_FlashImage = nullptr;
}

// ---- recording

QString Player_UI::GetCapturePath() const {
  if (m_strCapturePath.isEmpty()) return {};
  const QString path = tile::TilePaths::SnapshotPath(m_strCapturePath, m_iPlayerChannel, tile::TilePaths::SecondsNow());
  qCDebug(lcTile) << "snapshot name" << path;
  return path;
}


void Player_UI::StartRecord() { m_recording.Toggle(); }

void Player_UI::StopRecord() { m_recording.Stop(); }

// Listening or talk has gone off again. The operator is told from the event
// loop: an output fails with the device's audio, inside its session's report.
void Player_UI::OnSoundFailed(bool output) {
  UpdateInforLable();
  platform::PostQueued(this, [this, output] {
    TellSoundFailure(output);
    if (output && m_pDelegate) m_pDelegate->AudioOutputFailed(tag());
  });
}

void Player_UI::TellSoundFailure(bool output) {
  GlobalFunctions::ShowMessageAlert(
      GlobalFunctions::GetLocalString(output ? "MediaPlayer_Audio_Failed" : "MediaPlayer_Talk_Failed"));
}

