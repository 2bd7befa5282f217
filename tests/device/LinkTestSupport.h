/*
 * Runs the Qt event loop for tests and writes down what the link reports, so that a test can act,
 * wait and then compare. The waiting helpers keep sockets and timers served on the test's own
 * thread until a condition holds or real time runs out. Two recorders take the callbacks, one at
 * the session's level and one at the connection object's, and turn most of them into short text
 * lines in order of arrival. Frames and sound are copied into buffers beside those lines, so their
 * bytes can be checked after the callback has returned.
 */
#pragma once

#include "ProcessStateGuard.h"
#include "device/ConnectAtomProtocol.h"
#include "device/ServerBaseProtocol.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QString>
#include <QStringList>
#include <QThread>

#include <functional>
#include <vector>

namespace linktest {

// The process-wide state of the link's tests: the real folders and the event
// loop's timers; the settings and the link's periods as the process started.
inline const ProcessStateGuard::Options kLinkState{.root = QString(), .manualClock = false, .recordAlerts = false};

// Runs the event loop until the condition holds or the time is up.
inline bool spinUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
  // QElapsedTimer measures real time, so the limit also works in tests that move a manual clock.
  // The condition is tested before the time on each round: one that already holds returns without
  // running any event, and one met by the last round still counts.
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > timeoutMs) return false;
    // The 5 ms bound and the short sleep let the condition be looked at often without keeping a
    // processor fully busy.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::usleep(200);
  }
  return true;
}

// Runs the event loop for a while (to show that something does not happen).
inline void spinFor(int ms) {
  // The condition never holds, so the time limit is what ends the loop, and the false it returns
  // is of no interest.
  spinUntil([] { return false; }, ms);
}

// Deletes what was handed to deleteLater.
inline void flushDeferredDeletes() {
  // processEvents leaves DeferredDelete events waiting when no outer event loop runs, as in these
  // tests, so spinning alone would not free the objects. The null receiver means the events of all
  // objects in this thread.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline QString yes(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }

// Makes a deep copy, so a recorded frame does not depend on the buffer the callback was given.
inline QByteArray bytes(const uint8_t* data, int length) {
  return QByteArray(reinterpret_cast<const char*>(data), length);
}

// Piece sequences of one frame split in three (a, b, c joined in order make
// it), built with the family's own piece maker piece(count, number, bytes),
// and whether the frame is delivered.
struct PieceOrderCase {
  const char* name;
  // The pieces of the case already joined into one stream, ready to be sent at once.
  QByteArray bytes;
  bool delivered;
};
template <typename PieceMaker>
std::vector<PieceOrderCase> pieceOrderCases(const PieceMaker& piece, const QByteArray& a, const QByteArray& b,
                                            const QByteArray& c) {
  // Apart from the repeated piece, the refused cases still carry all of a, b and c once, so it is
  // the numbering and not missing data that must stop the frame. In the last case the frame is
  // complete at piece 1 of 1, and the stray piece 2 must not take it back or add another.
  return {
      {"pieces in order", piece(3, 1, a) + piece(3, 2, b) + piece(3, 3, c), true},
      {"a skipped piece number", piece(3, 1, a + b) + piece(3, 3, c), false},
      {"a repeated piece number", piece(3, 1, a) + piece(3, 2, b) + piece(3, 2, b) + piece(3, 3, c), false},
      {"pieces without their first", piece(3, 2, a + b) + piece(3, 3, c), false},
      {"a piece count of 0", piece(0, 1, a + b) + piece(0, 0, c), false},
      {"a piece after the last", piece(1, 1, a + b + c) + piece(1, 2, c), true},
  };
}

// Writes every session event down as one line, frames with their bytes.
class SessionRecorder : public device::SERVER_BASE_PROTOCOL {
 public:
  QStringList events;
  std::vector<QByteArray> videoFrames;
  // The sound of all blocks end to end, whatever their channel; the block limits are found only in
  // the event lines.
  QByteArray pcm;
  std::vector<device::tWAVEFORMATEX> audioFormats;
  // Kept beside the log line, so the count survives when a test clears events between two steps.
  int networkErrors = 0;
  device::ChannelLights lights;  // the last state report's

  void log(const QString& line) { events << line; }
  void ServerBase_LoginSucceed() override { log("login ok"); }
  void ServerBase_LoginFailed() override { log("login failed"); }
  void ServerBase_LoginFailedNoAuthority() override { log("login no right"); }
  void OnNetworkError() override {
    ++networkErrors;
    log("network error");
  }
  void OnUpdateChannelLight(const device::ChannelLights& l) override {
    // The line says only that a report came; its content is read from lights, which the next
    // report overwrites.
    lights = l;
    log("states");
  }
  void OnVideoFormat(const device::VideoFormat& f) override {
    log(QString("video format %1 %2x%3").arg(f.Channel()).arg(f.Width()).arg(f.Height()));
  }
  void OnVideoFrame(const device::VideoFrame& f) override {
    const QByteArray data = bytes(f.Data(), f.Length());
    videoFrames.push_back(data);
    // The checksum puts the content into the line itself, so comparing lines also finds a frame
    // with the right length but wrong bytes.
    log(QString("video %1 len %2 ts %3 key %4 index %5 sum %6")
            .arg(f.Channel()).arg(f.Length()).arg(f.TimeStamp()).arg(yes(f.IsKey())).arg(f.Index()).arg(qChecksum(data)));
  }
  void OnAudioFormat(const device::AudioFormat& format) override {
    const device::tWAVEFORMATEX& f = format.Descriptor();
    audioFormats.push_back(f);
    log(QString("audio format %1 tag %2 avg %3 bits %4").arg(format.Channel()).arg(f.wFormatTag).arg(f.nAvgBytesPerSec).arg(f.wBitsPerSample));
  }
  void OnAudioBlock(const device::AudioBlock& b) override {
    pcm += b.Bytes();
    log(QString("audio %1 len %2 ts %3").arg(b.Channel()).arg(b.Length()).arg(b.TimeStamp()));
  }
  // The colour is written as eight hex digits filled with zeros, so 0xff00 reads 0000ff00.
  void OnChannelColor(int channel, uint32_t color) override { log(QString("colour %1 %2").arg(channel).arg(color, 8, 16, QChar('0'))); }
  // The item number is written in hex without a prefix, so 0x407 reads 407. The data bytes and the
  // unnamed argument before end are not recorded.
  void OnConfigureCommand(int item, const uint8_t*, int length, int number, int, bool end) override {
    log(QString("item %1 len %2 n %3 end %4").arg(item, 0, 16).arg(length).arg(number).arg(yes(end)));
  }
  void OnEnterConfigureResult(bool r) override { log(QString("configure %1").arg(yes(r))); }
  void OnSaveConfigureResult(bool r) override { log(QString("save %1").arg(yes(r))); }
  // The flag tells which request got no answer, a save or the entry into configure mode, and the
  // two lines keep them apart.
  void OnConfigureRequestUnanswered(bool save) override { log(save ? "save unanswered" : "configure unanswered"); }
  void OnConfigureAnswerNotKnown(bool save) override { log(save ? "save not known" : "configure not known"); }
  void OnCheckEmailResult(bool r) override { log(QString("email %1").arg(yes(r))); }
  void OnRequesetPreviewResult(bool r) override { log(QString("preview %1").arg(yes(r))); }
  void OnPtzResult(int channel, int count) override { log(QString("ptz %1 %2").arg(channel).arg(count)); }
  void OnQuertyLastError(int32_t code) override { log(QString("last error %1").arg(code)); }
  void OnTalkRequestFailed() override { log("talk refused"); }
  void SearchTimeResult(int channel, int64_t start, int64_t end, bool last) override {
    log(QString("time %1 %2 %3 %4").arg(channel).arg(start).arg(end).arg(yes(last)));
  }
  void SearchEventResult(int channel, int64_t start, int64_t end, int type, bool last) override {
    log(QString("event %1 %2 %3 %4 %5").arg(channel).arg(start).arg(end).arg(type).arg(yes(last)));
  }
  void SearchFileResult(int channel, int64_t start, int64_t end, int type, bool last) override {
    log(QString("file %1 %2 %3 %4 %5").arg(channel).arg(start).arg(end).arg(type).arg(yes(last)));
  }
  void SearchNoDataResult() override { log("no data"); }
  void OnGetNetworkInformation(const uint8_t*, int length) override { log(QString("network %1").arg(length)); }
  void OnGetOnlineClientInformation(const uint8_t*, int length) override { log(QString("users %1").arg(length)); }
};

// Writes the connection object's events down for the main view's side.
class AtomRecorder : public device::CONNECT_ATOM_PROTOCOL {
 public:
  // Codes stay in a list of their own in order of arrival, so a test can compare the whole
  // sequence without the other events in between.
  QList<int> codes;
  QStringList alarms;
  QStringList events;
  QStringList audioFormats;
  std::vector<QByteArray> videoFrames;
  QByteArray pcm;
  // Refusals are only counted and leave no line in events, unlike in the session's recorder.
  int talkRefusals = 0;

  void ConnectAtom_MessageCode(const QString&, int code) override { codes << code; }
  void OnVideoFrame(const device::VideoFrame& f) override {
    videoFrames.push_back(bytes(f.Data(), f.Length()));
  }
  // Video formats are dropped here; a test that needs them has to use the session's recorder.
  void OnVideoFormat(const device::VideoFormat&) override {}
  void OnAudioBlock(const device::AudioBlock& b) override { pcm += b.Bytes(); }
  void OnAudioFormat(const device::AudioFormat& format) override {
    const device::tWAVEFORMATEX& f = format.Descriptor();
    audioFormats << QString("%1 tag %2 avg %3 bits %4").arg(format.Channel()).arg(f.wFormatTag).arg(f.nAvgBytesPerSec).arg(f.wBitsPerSample);
  }
  void ConnectAtom_AlarmInfo(const QString&, const QString& message) override { alarms << message; }
  void ConnectAtom_OnTalkRequestFailed() override { ++talkRefusals; }
  void ConnectAtom_ChannelColor(const QString&, int channel, uint32_t color) override {
    events << QString("colour %1 %2").arg(channel).arg(color, 8, 16, QChar('0'));
  }
  // Unlike the session's line for an item, this one leaves out the length.
  void ConnectAtom_ConfigureCommand(const QString&, int item, const uint8_t*, int, int number, int,
                                    bool end) override {
    events << QString("item %1 n %2 end %3").arg(item, 0, 16).arg(number).arg(yes(end));
  }
  void ConnectAtom_EnterConfigureResult(const QString&, bool r) override { events << QString("configure %1").arg(yes(r)); }
  void ConnectAtom_SaveConfigureResult(const QString&, bool r) override { events << QString("save %1").arg(yes(r)); }
  void ConnectAtom_SearchTimeResult(const QString&, int ch, int64_t s, int64_t e, bool last) override {
    events << QString("time %1 %2 %3 %4").arg(ch).arg(s).arg(e).arg(yes(last));
  }
  void ConnectAtom_SearchEventResult(const QString&, int ch, int64_t s, int64_t e, int t, bool last) override {
    events << QString("event %1 %2 %3 %4 %5").arg(ch).arg(s).arg(e).arg(t).arg(yes(last));
  }
  void ConnectAtom_SearchFileResult(const QString&, int ch, int64_t s, int64_t e, int t, bool last) override {
    events << QString("file %1 %2 %3 %4 %5").arg(ch).arg(s).arg(e).arg(t).arg(yes(last));
  }
  void ConnectAtom_SearchNoDataResult(const QString&) override { events << "no data"; }
  void ConnectAtom_QuertyLastError(const QString&, int32_t code) override { events << QString("last error %1").arg(code); }
  void ConnectAtom_CheckEmailResult(const QString&, bool r) override { events << QString("email %1").arg(yes(r)); }
  void ConnectAtom_GetNetworkInformation(const QString&, const uint8_t*, int n) override { events << QString("network %1").arg(n); }
  void ConnectAtom_OnlineClientInformation(const QString&, const uint8_t*, int n) override { events << QString("users %1").arg(n); }
  void ConnectAtom_OnRequesetPreviewResult(const QString& uuid, bool r) override {
    // Here the first argument is written too. Passing both texts to one arg call replaces them in
    // a single pass, so a percent sign within the first cannot be taken for a place marker.
    events << QString("preview %1 %2").arg(uuid, yes(r));
  }
  void ConnectAtom_OnRequesetPtzResult(int ch, int n) override { events << QString("ptz %1 %2").arg(ch).arg(n); }
};

}  // namespace linktest
