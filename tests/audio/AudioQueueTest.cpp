// Queue, buffer and block logic of the audio units, without a sound device.
#include "audio/AudioBlockAccumulator.h"
#include "audio/AudioPlayQueue.h"
#include "audio/AudioPlayUnit.h"
#include "audio/AudioPullDevice.h"
#include "audio/TileAudio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace audio;

namespace {

QByteArray Block(int size, char value) { return QByteArray(size, value); }

}  // namespace

TEST(AudioPlayUnit, OneBlockAlwaysStaysQueued) {
  AudioPlayUnit unit;
  QByteArray out;
  unit.PushAudioFrame(Block(320, 1));
  // The only block is refused; a second one has to arrive before the first is handed out.
  EXPECT_FALSE(unit.TakeFront(8192, out));
  EXPECT_EQ(unit.GetAudioFrameCount(), 1);
  unit.PushAudioFrame(Block(320, 2));
  ASSERT_TRUE(unit.TakeFront(8192, out));
  EXPECT_EQ(out, Block(320, 1));
  EXPECT_EQ(unit.GetAudioFrameCount(), 1);
}

TEST(AudioPlayUnit, LongBlockIsHandedOutOverSeveralBuffers) {
  AudioPlayUnit unit(100000);
  QByteArray big(20000, 0);
  for (int i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  unit.PushAudioFrame(big);
  unit.PushAudioFrame(Block(10, 3));
  QByteArray joined, part;
  std::vector<qsizetype> sizes;
  // Stops when only the 10-byte block is left, since that one is not handed out.
  while (unit.GetAudioFrameCount() > 1 && unit.TakeFront(8192, part)) {
    sizes.push_back(part.size());
    joined += part;
  }
  // 20000 - 2 * 8192 leaves 3616, and the next block is not used to fill up that last part.
  EXPECT_EQ(sizes, (std::vector<qsizetype>{8192, 8192, 3616}));
  EXPECT_EQ(joined, big);
}

TEST(AudioPlayUnit, BoundDropsTheOldestBlocks) {
  AudioPlayUnit unit(1000);
  // Three blocks make 900 bytes and a fourth would make 1200, over the bound of 1000. So from the
  // fourth push on each push drops one block: 0 to 6 go, 7 to 9 stay.
  for (int i = 0; i < 10; ++i) unit.PushAudioFrame(Block(300, static_cast<char>(i)));
  EXPECT_EQ(unit.GetAudioFrameCount(), 3);
  EXPECT_EQ(unit.DroppedBlocks(), 7u) << "every block the bound dropped is counted";
  EXPECT_LE(unit.QueuedBytes(), 1000);
  QByteArray out;
  ASSERT_TRUE(unit.TakeFront(8192, out));
  EXPECT_EQ(out, Block(300, 7));  // the newest three survive
}

TEST(AudioPlayUnit, TheBlockBeforeTheNewestAlwaysStays) {
  AudioPlayUnit unit(1000);
  unit.PushAudioFrame(Block(800, 1));
  unit.PushAudioFrame(Block(900, 2));
  EXPECT_EQ(unit.GetAudioFrameCount(), 2) << "two blocks longer than the bound still fit";
  // 800 + 900 + 700 is 2400 bytes. Dropping the oldest leaves 1600, still over 1000, but dropping
  // stops at two blocks, so the 900-byte block is now in front.
  unit.PushAudioFrame(Block(700, 3));
  EXPECT_EQ(unit.GetAudioFrameCount(), 2);
  QByteArray out;
  ASSERT_TRUE(unit.TakeFront(8192, out));
  EXPECT_EQ(out, Block(900, 2));
}

// The start amount of queued audio is reached inside the bound for every
// block size, in both sample widths.
TEST(AudioPlayUnit, StartAmountFitsTheBoundForEveryBlockSize) {
  for (int bits : {8, 16}) {
    // For 16 bits the bound is 16000 bytes and the start amount 3200; for 8 bits they are 8000 and
    // 1600.
    const int bound = TileAudio::BytesForDuration(bits, TileAudio::kQueueMs);
    const int start = TileAudio::BytesForDuration(bits, TileAudio::kStartMs);
    EXPECT_EQ(bound, 8000 * bits / 8);
    EXPECT_EQ(start, bound / 5);
    for (int block : {2, 240, 320, 640, 1024, 1280, 2048, 3200, 4000, 5000, 8192, 20000}) {
      AudioPlayUnit unit(bound);
      int pushed = 0;
      // The push limit ends the loop if the start amount is never reached, so the test fails
      // instead of hanging.
      while (!unit.HoldsAtLeast(start) && pushed < 100000) {
        unit.PushAudioFrame(Block(block, 0));
        ++pushed;
      }
      EXPECT_TRUE(unit.HoldsAtLeast(start)) << bits << " bit, blocks of " << block;
      // The start amount divided by the block size, rounded up, but at least two blocks. At 16
      // bits, blocks of 240 need (3200 + 239) / 240 = 14; one block of 20000 would be enough by
      // size, yet two are needed.
      EXPECT_EQ(pushed, std::max(2, (start + block - 1) / block)) << bits << " bit, blocks of " << block;
      // Two blocks of 20000 bytes exceed the bound by themselves, hence the larger of the two
      // limits.
      EXPECT_LE(unit.QueuedBytes(), std::max(bound, 2 * block));
    }
  }
}

TEST(AudioPlayQueue, UnderrunPlaysSilenceOfTheFormat) {
  // Unsigned 8-bit samples rest at their midpoint 0x80, signed 16-bit samples at zero; zero bytes
  // in 8-bit sound would be full deflection.
  struct Case { int bits; char silence; };
  for (const Case c : {Case{8, '\x80'}, Case{16, '\x00'}}) {
    AudioPlayUnit unit;
    AudioPlayQueue player;
    player.SetAudioPlayParams(&unit, 8000, c.bits, 1);  // may fail without a device
    unit.PushAudioFrame(Block(320, 5));
    // The output callback works on its own, device or not.
    const QByteArray fill = player.AudioPlayOutputCallback();
    EXPECT_EQ(fill.size(), AudioPlayQueue::kSilenceBytes) << c.bits;
    EXPECT_EQ(fill.count(c.silence), AudioPlayQueue::kSilenceBytes) << c.bits;
    EXPECT_EQ(unit.GetAudioFrameCount(), 1) << "the single block is kept";
  }
}

TEST(AudioPullDevice, UsedBuffersAreRefilledOneAtATime) {
  int fills = 0;
  // Each buffer is filled with its own number, so the bytes read later tell which fill they came
  // from.
  AudioPullDevice device([&] { ++fills; return QByteArray(100, static_cast<char>(fills)); });
  device.Prime(3);
  // Unbuffered keeps QIODevice from reading ahead, which would use up more buffers than the test
  // asks for.
  device.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  EXPECT_EQ(fills, 3);
  EXPECT_EQ(device.bytesAvailable(), 300);
  char buf[250];
  // 250 bytes use up fills 1 and 2 and half of fill 3. Fills 4 and 5 replace the first two, so
  // three buffers are pending again, one of them partly read.
  EXPECT_EQ(device.read(buf, 250), 250);
  EXPECT_EQ(fills, 5);  // two buffers used up, two refilled
  EXPECT_EQ(buf[0], 1);
  EXPECT_EQ(buf[100], 2);
  EXPECT_EQ(buf[200], 3);
  EXPECT_EQ(device.PendingBuffers(), 3);
}

TEST(AudioBlockAccumulator, BlockSizesByTalkType) {
  struct Case { int type; int capture; int delivered; };
  // Types 5 and 4 deliver half the captured bytes, as 16-bit samples become 8-bit ones; 0 and 99
  // fall back to the sizes of type 4.
  for (const Case c : {Case{7, 640, 640}, Case{6, 3200, 3200}, Case{5, 2048, 1024}, Case{4, 480, 240},
                       Case{0, 480, 240}, Case{99, 480, 240}}) {
    AudioBlockAccumulator acc;
    acc.SetTalkType(c.type);
    EXPECT_EQ(acc.BlockBytes(), c.capture);
    std::vector<int> sizes;
    // Three full blocks and 17 bytes more; the rest must not come out as a short block.
    const QByteArray pcm(c.capture * 3 + 17, 0);
    // Fed in odd pieces, as an input hands them over.
    for (qsizetype off = 0; off < pcm.size(); off += 333)
      acc.Push(pcm.constData() + off, std::min<qsizetype>(333, pcm.size() - off),
               [&](const uint8_t*, int len) { sizes.push_back(len); });
    EXPECT_EQ(sizes, std::vector<int>(3, c.delivered)) << c.type;
  }
}

TEST(AudioBlockAccumulator, EightBitSamplesAreHighBytePlus128) {
  // Little-endian samples 0, 32767, -32768, -1 and 0x1234. Their high bytes 00, 7F, 80, FF and 12
  // plus 128, modulo 256, give 80, FF, 00, 7F and 92.
  const unsigned char le[] = {0x00, 0x00, 0xFF, 0x7F, 0x00, 0x80, 0xFF, 0xFF, 0x34, 0x12};
  const QByteArray eight = AudioBlockAccumulator::ToEightBit(reinterpret_cast<const char*>(le), sizeof le);
  EXPECT_EQ(eight, QByteArray::fromHex("80ff007f92"));
}

TEST(AudioBlockAccumulator, ReceiverMayDropTheAccumulator) {
  auto acc = std::make_unique<AudioBlockAccumulator>();
  acc->SetTalkType(7);
  int blocks = 0;
  const QByteArray pcm(640 * 2, 0);
  // The first call destroys the accumulator while Push() is still running, and the second block
  // must arrive all the same. Push() therefore may not touch its members once it has called the
  // receiver.
  acc->Push(pcm.constData(), pcm.size(), [&](const uint8_t*, int) { ++blocks; acc.reset(); });
  EXPECT_EQ(blocks, 2);
}
