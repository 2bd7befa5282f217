#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace soundtest {

// What this process plays on the sound server of the test services: the
// stream it has open on the null sink, a recording of that stream alone
// (other test programs play on the same sink), and whether a tone is in it.
class SoundProbe {
 public:
  static constexpr const char* kNullSink = "cms_null";

  // The newest stream this process plays on the null sink, if any.
  static std::optional<int> StreamOnNullSink();
  // Records the stream (8 kHz mono 16-bit) until ms of audio are in, while
  // the event loop runs; empty if the recorder did not start.
  static QByteArray Record(int stream, int ms);
  // Of the 20 ms windows with sound, the share whose energy lies at hertz;
  // loudWindows gets their number.
  static double ToneShare(const QByteArray& s16, double hertz, int* loudWindows);

 private:
  static QString Run(const QString& program, const QStringList& args);
};

}  // namespace soundtest
