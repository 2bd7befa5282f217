/*
 * Runs listening and talk for one tile. A format header builds a player and its queue, blocks
 * collect until m_startBytes is reached, and then the player starts; talk runs separately, through
 * a recorder that delivers to the talk receiver. The player and its queue are set together and
 * detached together, and a detached pair goes through Retire to be freed later.
 */
#include "audio/TileAudio.h"

#include "audio/AudioLog.h"
#include "audio/AudioPlayQueue.h"
#include "audio/AudioPlayUnit.h"
#include "audio/AudioRecordUnit.h"
#include "audio/AudioTeardown.h"

namespace audio {

TileAudio::TileAudio(AudioBlockAccumulator::Deliver talkReceiver, FailureListener failed)
    : m_talkReceiver(std::move(talkReceiver)), m_failed(std::move(failed)) {}

TileAudio::~TileAudio() { ReleaseAll(); }

bool TileAudio::SixteenBitsForByteRate(int64_t averageBytesPerSecond) {
  return averageBytesPerSecond == 4000 || averageBytesPerSecond == 16000;
}

void TileAudio::OnAudioFormat(int64_t averageBytesPerSecond) {
  qCDebug(lcAudio) << "audio format, average bytes per second:" << averageBytesPerSecond;
  InitAudioPlay(SixteenBitsForByteRate(averageBytesPerSecond));
}

// For 16 bits and 200 ms this is 8000 * 2 * 200 / 1000 = 3200 bytes; for 8 bits and 1000 ms it is
// 8000. The division comes last, so durations under a second don't round down to zero.
int TileAudio::BytesForDuration(int bits, int ms) { return 8000 * (bits / 8) * ms / 1000; }

void TileAudio::InitAudioPlay(bool sixteenBits) {
  const int bits = sixteenBits ? 16 : 8;
  qCDebug(lcAudio) << "InitAudioPlay" << bits << "bit";
  // Making a sink runs no event loop (freeing one does: Retire).
  auto unit = std::make_unique<AudioPlayUnit>(BytesForDuration(bits, kQueueMs));
  auto player = std::make_unique<AudioPlayQueue>();
  // When this fails no sink has been made yet, so the local player can be freed at the end of this
  // method without running an event loop.
  const bool ready = player->SetAudioPlayParams(unit.get(), 8000, bits, 1);
  if (!ready) qCInfo(lcAudio) << "Set Audio Play para failed";
  // The old output goes even when the new one failed; both pointers are then empty and listening
  // is off.
  Output old = DetachOutput();
  m_bAudioStart = ready;  // a format header switches listening on, where it can play
  if (ready) {
    m_AudioPlay = std::move(unit);
    m_AudioUnitHandle = std::move(player);
    m_startBytes = BytesForDuration(bits, kStartMs);
  }
  Retire(std::move(old));
  // Told last, so the listener finds listening already off.
  if (!ready) Tell(Failure::Output);
}

void TileAudio::OnAudioBlock(const QByteArray& pcm) {
  if (pcm.isEmpty() || !m_AudioPlay || !m_AudioUnitHandle) return;
  m_AudioPlay->PushAudioFrame(pcm);
  // In 16-bit mode this waits for 3200 bytes in two or more blocks. Once playing, a queue that
  // runs low does not stop the player; it plays silence meanwhile.
  if (m_bAudioPlaying || !m_AudioPlay->HoldsAtLeast(m_startBytes)) return;
  if (m_AudioUnitHandle->StartAudioPlay()) {
    m_bAudioPlaying = true;
    return;
  }
  m_bAudioStart = false;
  // With the pointers emptied, later blocks are ignored until InitAudioPlay builds a new output.
  Retire(DetachOutput());
  Tell(Failure::Output);
}

void TileAudio::Tell(Failure failure) const {
  if (m_failed) m_failed(failure);
}

void TileAudio::ReleaseAudioPlay() {
  Retire(DetachOutput());
}

TileAudio::Output TileAudio::DetachOutput() {
  m_bAudioPlaying = false;
  return Output{std::move(m_AudioUnitHandle), std::move(m_AudioPlay)};
}

void TileAudio::Retire(Output output) {
  if (output.player) output.player->StopOutput();
  if (output.unit && output.unit->DroppedBlocks() > 0)
    qCInfo(lcAudio) << "audio output closed; its queue dropped" << output.unit->DroppedBlocks()
                    << "blocks the output did not take in time";
  // Does nothing when both pointers are empty, so a second release has no effect.
  AudioTeardown::Later(std::move(output.player), std::move(output.unit));
}

bool TileAudio::HasAudioOutput() const { return m_AudioUnitHandle != nullptr; }

bool TileAudio::StartAudio() {
  // Switching off also closes the output. Blocks alone don't build a new one, so after switching
  // on again sound waits for a format header.
  if (m_bAudioStart) {
    m_bAudioStart = false;
    ReleaseAudioPlay();
    return true;
  }
  if (!AudioPlayQueue::OutputDeviceExists()) {
    qCInfo(lcAudio) << "no audio output device: listening stays off";
    return false;
  }
  m_bAudioStart = true;  // the output opens when the format header arrives
  return true;
}

void TileAudio::StopAudio() {
  m_bAudioStart = false;
  ReleaseAudioPlay();
}

void TileAudio::StartTalk(int talkType) {
  if (m_bTalkPlaying) {
    m_bTalkPlaying = false;
    ReleaseTalkPlay();
  } else {
    // Set before the capture is tried, because InitTalkPlay clears it again on failure.
    m_bTalkPlaying = true;
    InitTalkPlay(talkType);
  }
}

void TileAudio::InitTalkPlay(int talkType) {
  DiscardRecorder();
  m_RecordUnitHandle = std::make_unique<AudioRecordUnit>(m_talkReceiver);
  m_RecordUnitHandle->SetTalkAudioType(talkType);
  if (!m_RecordUnitHandle->SetAudioRecoderParams(8000, 8, 1)) {
    qCInfo(lcAudio) << "Set recoder paras failed";
  } else if (!m_RecordUnitHandle->PlayAudioRecoder()) {
    qCInfo(lcAudio) << "Start recoder paras failed";
  } else {
    return;
  }
  // No talk without a microphone: the capture goes, and talk is off again.
  DiscardRecorder();
  m_bTalkPlaying = false;
  Tell(Failure::Capture);
}

void TileAudio::DiscardRecorder() {
  if (!m_RecordUnitHandle) return;
  // The owner goes first, so bytes that still come in during the release are not delivered.
  m_RecordUnitHandle->DropOwner();
  m_RecordUnitHandle->ReleaseAudioRecordUnit();
  // May run inside the unit's own delivery: free it from the event loop.
  m_RecordUnitHandle.release()->deleteLater();
}

void TileAudio::ReleaseTalkPlay() {
  DiscardRecorder();
  // Ending talk closes the listening output too; the next format header builds a new one.
  ReleaseAudioPlay();  // the listening flag stays as it is
  m_bTalkPlaying = false;
}

void TileAudio::ReleaseAll() {
  if (m_bAudioStart) StopAudio();
  ReleaseAudioPlay();
  // A recorder can exist while the talk flag is off, since InitTalkPlay does not set the flag
  // itself.
  if (m_bTalkPlaying || m_RecordUnitHandle) ReleaseTalkPlay();
}

int TileAudio::QueuedFrames() const { return m_AudioPlay ? m_AudioPlay->GetAudioFrameCount() : 0; }

}  // namespace audio
