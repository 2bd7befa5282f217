/*
 * Connects to one device in two stages and relays what its session reports. An HTTP download first
 * learns the ports and server type from the address; that answer selects a session engine, which
 * logs in with the account stored by the first call. Session callbacks then pass through here to
 * the delegate, mostly with the device's UUID added, and are dropped while no delegate is set. One
 * session is held at a time, and a refused login closes it later from the event loop, with a flag
 * silencing the network error that may follow.
 */
#include "device/ConnectAtom.h"

#include "device/ConnectAtomProtocol.h"
#include "device/DeviceLog.h"
#include "device/Family.h"
#include "device/HttpDownload.h"
#include "device/ServerBase.h"
#include "device/SessionFactory.h"
#include "platform/Localizable.h"
#include "platform/TextFormat.h"

#include <QPointer>
#include <QTimer>

namespace device {

// The order matters: with the delegate cleared first, nothing the disconnect reports can reach an
// owner that is closing or already being destroyed. deleteLater leaves the object alive until
// control returns to the event loop, so a session can be closed from within one of its own
// callbacks.
void ServerBaseCloser::operator()(ServerBase* session) const {
  if (!session) return;
  session->setDelegate(nullptr);
  session->DisConnectServer();
  session->deleteLater();
}

namespace {
bool validPort(int port) { return port >= 1 && port <= 65535; }
}  // namespace

ConnectAtom::ConnectAtom(const QString& deviceUUID, QObject* parent)
    : QObject(parent), m_pDownload(std::make_unique<device::HttpDownload>()), m_strAtomGUID(deviceUUID) {}

// Both helpers hold this object as their delegate, so they are detached here, while its members
// still exist.
ConnectAtom::~ConnectAtom() {
  ReleaseDownload();
  m_camera.reset();
}

// The address and login are kept because discovery answers later, through Download_Succeed, which
// needs them to open the session. The return value tells only what Download returned, not whether
// the login worked.
bool ConnectAtom::ConnectServer(const QString& address, int httpPort, const QString& account,
                                const QString& password) {
  m_strAddress = address;
  m_strAccount = account;
  m_strPassword = password;
  return HttpDownload(address, httpPort);
}

// Returns false once ReleaseDownload has dropped the downloader. The delegate is set before the
// download starts, so even an immediate result has a receiver.
bool ConnectAtom::HttpDownload(const QString& address, int port) {
  if (!m_pDownload) return false;
  m_pDownload->setDelegate(this);
  return m_pDownload->Download(address, port);
}

void ConnectAtom::Download_Failed() { sendMessageCode(MessageCode::kDiscoveryFailed); }

// Told apart from other discovery failures, so that the operator learns
// that the address itself is wrong.
void ConnectAtom::Download_HostNotFound() { sendMessageCode(MessageCode::kHostNotFound); }

void ConnectAtom::Download_Succeed(int dataPort, int cmdPort, int serverType) {
  const bool known = Family::known(serverType);
  // Only the port that the family connects through has to be usable: the command port for the
  // PC-DVR family, the data port for the others. A data port of 0 therefore does not stop a PC-DVR
  // connection. An unknown type skips the check and is turned down in ConnectServer.
  const int port = serverType == Family::kPcDvr ? cmdPort : dataPort;
  if (known && !validPort(port)) {
    qCWarning(lcDeviceLink) << "port discovery gave an unusable port" << port;
    sendMessageCode(MessageCode::kDiscoveryFailed);
    return;
  }
  ConnectServer(m_strAddress, dataPort, cmdPort, serverType);
}

bool ConnectAtom::ConnectServer(const QString& address, int dataPort, int cmdPort, int serverType) {
  // The previous session is closed before the new type is even examined, so a false return for an
  // unknown type or a missing engine leaves no session, and the getters give their fallbacks.
  // Clearing the refusal flag lets network errors be reported again.
  m_camera.reset();
  m_bLoginRefused = false;
  m_iServerType = serverType;
  if (!Family::known(serverType)) {
    qCWarning(lcDeviceLink) << "Unknown server type" << serverType;
    return false;
  }
  ServerBase* session = SessionFactory::create(serverType);
  if (!session) {
    qCWarning(lcDeviceLink) << "no session engine for server type" << serverType;
    return false;
  }
  // Ownership and delegate are settled before connecting, so a callback made during ConnectServer
  // finds the session in m_camera and is relayed.
  m_camera.reset(session);
  session->setDelegate(this);
  return session->ConnectServer(address, dataPort, cmdPort, m_strAccount, m_strPassword,
                                serverType == Family::kPcDvr);
}

void ConnectAtom::DisConnectServer() { m_camera.reset(); }

void ConnectAtom::ReleaseDownload() {
  // Detached before it is destroyed, so the downloader cannot call back into this object on its
  // way out.
  if (m_pDownload) m_pDownload->setDelegate(nullptr);
  m_pDownload.reset();
}

void ConnectAtom::sendMessageCode(int code) {
  if (m_delegate) m_delegate->ConnectAtom_MessageCode(m_strAtomGUID, code);
}

void ConnectAtom::ServerBase_LoginSucceed() { sendMessageCode(MessageCode::kLoginSucceeded); }

// The code goes out before the close is scheduled, so the delegate hears of the refusal while the
// session still exists.
void ConnectAtom::ServerBase_LoginFailed() {
  sendMessageCode(MessageCode::kLoginFailed);
  closeRefusedSession();
}

void ConnectAtom::ServerBase_LoginFailedNoAuthority() {
  sendMessageCode(MessageCode::kLoginNoRight);
  closeRefusedSession();
}

void ConnectAtom::closeRefusedSession() {
  // Closed out of the parse callback; from now on the link ending is expected
  // and no retry follows it.
  m_bLoginRefused = true;
  // By the time the timer fires, a new ConnectServer may have replaced the session. The QPointer
  // turns null if the refused one was deleted, and the comparison leaves a newer session alone.
  // Passing this as the timer's context drops the call if the ConnectAtom is destroyed first.
  QPointer<ServerBase> refused = m_camera.get();
  QTimer::singleShot(0, this, [this, refused] {
    if (refused && refused == m_camera.get()) m_camera.reset();
  });
}

void ConnectAtom::OnNetworkError() {
  if (m_bLoginRefused) return;
  sendMessageCode(MessageCode::kNetworkError);
}

// Announces a channel whose bit is set now but was not known before, and marks it known even
// without a delegate. With known 0b001 and now 0b101, channel 0 stays quiet and channel 2 is
// announced as 3, since operators count from 1. The channel must be below 64 for the shift to be
// defined.
void ConnectAtom::announceRisingBits(uint64_t now, uint64_t& known, int channel, const char* formatKey) {
  const uint64_t bit = uint64_t{1} << channel;
  if (!(now & bit) || (known & bit)) return;
  known |= bit;
  if (!m_delegate) return;
  const QString format = platform::Localizable::text(QString::fromLatin1(formatKey));
  m_delegate->ConnectAtom_AlarmInfo(m_strAtomGUID, platform::TextFormat::fill(format, {channel + 1}));
}

void ConnectAtom::OnUpdateChannelLight(const ChannelLights& lights) {
  for (int i = 0; i < kMaxAlarmChannels && i < lights.videoChannelCount; ++i) {
    announceRisingBits(lights.videoLoss, m_lVideoLossState, i, "Application_Alarm_VideoLoss_Format");
    announceRisingBits(lights.sensor, m_lSensorState, i, "Application_Alarm_Sensor_Format");
    announceRisingBits(lights.motion, m_lMotionState, i, "Application_Alarm_Motion_Format");
  }
  // Taking over the whole masks also drops the bits that have cleared, so an alarm that ends and
  // returns is announced again; the loop by itself only adds bits.
  m_lVideoLossState = lights.videoLoss;
  m_lSensorState = lights.sensor;
  m_lMotionState = lights.motion;
}

// Passes on a copy that carries this device's UUID, by which a delegate serving several devices
// can tell their frames apart. The format and audio handlers below do the same.
void ConnectAtom::OnVideoFrame(const VideoFrame& frame) {
  if (m_delegate) m_delegate->OnVideoFrame(frame.OfDevice(m_strAtomGUID));
}

void ConnectAtom::OnVideoFormat(const VideoFormat& format) {
  if (m_delegate) m_delegate->OnVideoFormat(format.OfDevice(m_strAtomGUID));
}

void ConnectAtom::OnAudioFormat(const AudioFormat& format) {
  if (m_delegate) m_delegate->OnAudioFormat(format.OfDevice(m_strAtomGUID));
}

void ConnectAtom::OnAudioBlock(const AudioBlock& block) {
  if (m_delegate) m_delegate->OnAudioBlock(block.OfDevice(m_strAtomGUID));
}

void ConnectAtom::OnChannelColor(int channel, uint32_t color) {
  if (m_delegate) m_delegate->ConnectAtom_ChannelColor(m_strAtomGUID, channel, color);
}

// The data pointer is handed on without a copy, so the delegate gets no longer a lifetime for the
// bytes than the session gives them.
void ConnectAtom::OnConfigureCommand(int item, const uint8_t* data, int length, int number, int elementLength,
                                     bool end) {
  if (m_delegate) {
    m_delegate->ConnectAtom_ConfigureCommand(m_strAtomGUID, item, data, length, number, elementLength, end);
  }
}

void ConnectAtom::OnEnterConfigureResult(bool result) {
  if (m_delegate) m_delegate->ConnectAtom_EnterConfigureResult(m_strAtomGUID, result);
}

void ConnectAtom::OnSaveConfigureResult(bool result) {
  if (m_delegate) m_delegate->ConnectAtom_SaveConfigureResult(m_strAtomGUID, result);
}

void ConnectAtom::OnConfigureRequestUnanswered(bool save) {
  if (m_delegate) m_delegate->ConnectAtom_ConfigureRequestUnanswered(m_strAtomGUID, save);
}

void ConnectAtom::OnConfigureAnswerNotKnown(bool save) {
  if (m_delegate) m_delegate->ConnectAtom_ConfigureAnswerNotKnown(m_strAtomGUID, save);
}

void ConnectAtom::OnConfigureReplyArriving() {
  if (m_delegate) m_delegate->ConnectAtom_ConfigureReplyArriving(m_strAtomGUID);
}

void ConnectAtom::OnCheckEmailResult(bool result) {
  if (m_delegate) m_delegate->ConnectAtom_CheckEmailResult(m_strAtomGUID, result);
}

void ConnectAtom::OnRequesetPreviewResult(bool result) {
  if (m_delegate) m_delegate->ConnectAtom_OnRequesetPreviewResult(m_strAtomGUID, result);
}

void ConnectAtom::OnPtzResult(int channel, int count) {
  if (m_delegate) m_delegate->ConnectAtom_OnRequesetPtzResult(channel, count);
}

void ConnectAtom::OnQuertyLastError(int32_t errorCode) {
  if (m_delegate) m_delegate->ConnectAtom_QuertyLastError(m_strAtomGUID, errorCode);
}

void ConnectAtom::OnTalkRequestFailed() {
  if (m_delegate) m_delegate->ConnectAtom_OnTalkRequestFailed();
}

void ConnectAtom::SearchTimeResult(int channel, int64_t start, int64_t end, bool endFlag) {
  if (m_delegate) m_delegate->ConnectAtom_SearchTimeResult(m_strAtomGUID, channel, start, end, endFlag);
}

void ConnectAtom::SearchEventResult(int channel, int64_t start, int64_t end, int eventType, bool endFlag) {
  if (m_delegate) m_delegate->ConnectAtom_SearchEventResult(m_strAtomGUID, channel, start, end, eventType, endFlag);
}

void ConnectAtom::SearchFileResult(int channel, int64_t start, int64_t end, int eventType, bool endFlag) {
  if (m_delegate) m_delegate->ConnectAtom_SearchFileResult(m_strAtomGUID, channel, start, end, eventType, endFlag);
}

void ConnectAtom::SearchNoDataResult() {
  if (m_delegate) m_delegate->ConnectAtom_SearchNoDataResult(m_strAtomGUID);
}

void ConnectAtom::OnGetNetworkInformation(const uint8_t* data, int length) {
  if (m_delegate) m_delegate->ConnectAtom_GetNetworkInformation(m_strAtomGUID, data, length);
}

void ConnectAtom::OnGetOnlineClientInformation(const uint8_t* data, int length) {
  if (m_delegate) m_delegate->ConnectAtom_OnlineClientInformation(m_strAtomGUID, data, length);
}

// Getters: the session's answers, neutral ones without a session.
#define CMS_FORWARD(type, name, fallback) \
  type ConnectAtom::name() const { return m_camera ? m_camera->name() : fallback; }
// Each line defines one const getter. The fallback applies before the first connection, after
// DisConnectServer and once a refused session has been closed, so callers need no check for a
// session.
CMS_FORWARD(QString, GetDeviceName, QString())
CMS_FORWARD(QString, GetDeviceID, QString())
CMS_FORWARD(QString, GetDeviceMAC, QString())
CMS_FORWARD(QString, GetDeviceSoftwareVersion, QString())
CMS_FORWARD(QString, GetDeviceBuildDate, QString())
CMS_FORWARD(QString, GetDeviceHardVersion, QString())
CMS_FORWARD(QString, GetDeviceMCUVersion, QString())
CMS_FORWARD(QString, GetDeviceKernelVersion, QString())
CMS_FORWARD(uint32_t, GetUserAuthority, 0)
CMS_FORWARD(uint64_t, GetPlaybackAuthority, 0)
CMS_FORWARD(uint64_t, GetPtzAuthority, 0)
CMS_FORWARD(uint64_t, GetLiveAuthority, 0)
CMS_FORWARD(int, GetVideoChannelCount, 0)
CMS_FORWARD(int, GetAudioChannelCount, 0)
CMS_FORWARD(int, GetAlarmOutCount, 0)
CMS_FORWARD(int, GetSensorOutCount, 0)
CMS_FORWARD(int, GetPresetNumber, 0)
CMS_FORWARD(int, GetCruiseNumber, 0)
CMS_FORWARD(bool, GetAudioEnable, false)
CMS_FORWARD(bool, GetTalkEnable, false)
CMS_FORWARD(bool, GetPTZEnable, false)
CMS_FORWARD(bool, GetColorSetEnable, false)
#undef CMS_FORWARD

uint64_t ConnectAtom::GetChannelState(int selector) const {
  // Written out by hand because the macro covers only getters without arguments; 0 reads as no
  // channel having the state.
  return m_camera ? m_camera->GetChannelState(selector) : 0;
}

}  // namespace device
