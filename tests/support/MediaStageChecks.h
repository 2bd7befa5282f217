#pragma once

// Whether a stage of the media route must take every media call: the stage
// with all of them taken but one is still abstract, for each one left out,
// and the stage that says it takes none (device::IgnoresMedia) is not.
#include "device/IgnoresMedia.h"
#include "device/MediaEvents.h"

#include <type_traits>

namespace mediatest {

enum class MediaCall { Frame, Format, AudioFormat, AudioBlock };

template <class Stage, MediaCall Left>
class AllMediaBut;

template <class Stage>
class AllMediaBut<Stage, MediaCall::Frame> : public Stage {
 public:
  void OnVideoFormat(const device::VideoFormat&) override {}
  void OnAudioFormat(const device::AudioFormat&) override {}
  void OnAudioBlock(const device::AudioBlock&) override {}
};

template <class Stage>
class AllMediaBut<Stage, MediaCall::Format> : public Stage {
 public:
  void OnVideoFrame(const device::VideoFrame&) override {}
  void OnAudioFormat(const device::AudioFormat&) override {}
  void OnAudioBlock(const device::AudioBlock&) override {}
};

template <class Stage>
class AllMediaBut<Stage, MediaCall::AudioFormat> : public Stage {
 public:
  void OnVideoFrame(const device::VideoFrame&) override {}
  void OnVideoFormat(const device::VideoFormat&) override {}
  void OnAudioBlock(const device::AudioBlock&) override {}
};

template <class Stage>
class AllMediaBut<Stage, MediaCall::AudioBlock> : public Stage {
 public:
  void OnVideoFrame(const device::VideoFrame&) override {}
  void OnVideoFormat(const device::VideoFormat&) override {}
  void OnAudioFormat(const device::AudioFormat&) override {}
};

template <class Stage>
constexpr bool MustTakeEveryMediaCall =
    std::is_abstract_v<AllMediaBut<Stage, MediaCall::Frame>> &&
    std::is_abstract_v<AllMediaBut<Stage, MediaCall::Format>> &&
    std::is_abstract_v<AllMediaBut<Stage, MediaCall::AudioFormat>> &&
    std::is_abstract_v<AllMediaBut<Stage, MediaCall::AudioBlock>> && !std::is_abstract_v<device::IgnoresMedia<Stage>>;

}  // namespace mediatest
