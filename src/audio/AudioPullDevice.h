#pragma once

#include <QByteArray>
#include <QIODevice>
#include <atomic>
#include <deque>
#include <functional>

namespace audio {

// The device an output sink pulls from. It holds a fixed number of filled
// output buffers; whenever the sink has used one up, the fill function is
// asked for the next, so the sink never runs dry. The sink reads on the
// owner's thread, but Qt's sound backend asks how much is available from its
// own thread: that count is kept apart, in an atomic.
class AudioPullDevice : public QIODevice {
  Q_OBJECT
 public:
  using Fill = std::function<QByteArray()>;

  explicit AudioPullDevice(Fill fill);

  // Fills count buffers before the sink starts.
  void Prime(int count);
  int PendingBuffers() const { return static_cast<int>(m_buffers.size()); }
  qint64 BytesServed() const { return m_served; }

  bool isSequential() const override { return true; }
  qint64 bytesAvailable() const override;

 protected:
  qint64 readData(char* data, qint64 maxSize) override;
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  Fill m_fill;
  std::deque<QByteArray> m_buffers;
  qsizetype m_offset = 0;
  qint64 m_served = 0;
  std::atomic<qint64> m_available{0};  // bytes left in m_buffers past m_offset
};

}  // namespace audio
