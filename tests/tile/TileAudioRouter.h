#pragma once

#include "device/ConnectAtomProtocol.h"
#include "device/TalkChannel.h"
#include "device/tWAVEFORMATEX.h"
#include "tile/Player_UI.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace soundtest {

// Hands a connection's audio to the tiles as the live page does: the talk
// channel's to the talk tile while it talks, every other channel's to the
// listening tile while it listens.
class TileAudioRouter : public device::CONNECT_ATOM_PROTOCOL {
 public:
  Player_UI* listening = nullptr;
  Player_UI* talking = nullptr;
  QList<int> codes;
  int talkBlocks = 0;
  int channelBlocks = 0;
  int channelFormats = 0;

  void ConnectAtom_MessageCode(const QString&, int code) override { codes << code; }
  void ConnectAtom_AudioFormatHead(const QString&, int channel, const device::tWAVEFORMATEX& format) override {
    if (channel != device::TalkChannel) ++channelFormats;
    if (Player_UI* tile = TileFor(channel)) tile->OnAudioDateFormatHead(channel, format);
  }
  void ConnectAtom_AudioData(const QString&, int channel, const uint8_t* data, int length, int64_t ts) override {
    (channel == device::TalkChannel ? talkBlocks : channelBlocks)++;
    if (Player_UI* tile = TileFor(channel)) tile->OnAudioDate(channel, data, length, ts);
  }

 private:
  Player_UI* TileFor(int channel) const {
    if (channel == device::TalkChannel) return talking && talking->GetTalkState() ? talking : nullptr;
    return listening && listening->GetAudioState() ? listening : nullptr;
  }
};

}  // namespace soundtest
