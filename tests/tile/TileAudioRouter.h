#pragma once

#include "device/ConnectAtomProtocol.h"
#include "device/TalkChannel.h"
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
  // The sound's router takes no video.
  void OnVideoFrame(const device::VideoFrame&) override {}
  void OnVideoFormat(const device::VideoFormat&) override {}
  void OnAudioFormat(const device::AudioFormat& format) override {
    if (format.Channel() != device::TalkChannel) ++channelFormats;
    if (Player_UI* tile = TileFor(format.Channel())) tile->OnAudioFormat(format);
  }
  void OnAudioBlock(const device::AudioBlock& block) override {
    (block.Channel() == device::TalkChannel ? talkBlocks : channelBlocks)++;
    if (Player_UI* tile = TileFor(block.Channel())) tile->OnAudioBlock(block);
  }

 private:
  Player_UI* TileFor(int channel) const {
    if (channel == device::TalkChannel) return talking && talking->GetTalkState() ? talking : nullptr;
    return listening && listening->GetAudioState() ? listening : nullptr;
  }
};

}  // namespace soundtest
