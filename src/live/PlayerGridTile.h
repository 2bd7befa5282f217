/*
 * Adapts one Player_UI to the GridTile interface, so that a grid can drive its tiles without
 * knowing the widget. Grid calls arrive through the GridTile overrides, while code that needs the
 * widget itself takes it from player(). Copying is disabled because destroying the adapter deletes
 * the widget, and two adapters must not share one.
 */
#pragma once

#include "live/GridTile.h"

#include <QPointer>

class Player_UI;

// A grid's tile on screen: drives one Player_UI, a child of the grid's
// view. Destroying it takes the tile off the screen and deletes it.
class PlayerGridTile : public GridTile {
 public:
  explicit PlayerGridTile(Player_UI* player);
  ~PlayerGridTile() override;
  PlayerGridTile(const PlayerGridTile&) = delete;
  PlayerGridTile& operator=(const PlayerGridTile&) = delete;

  Player_UI* player() const { return m_player; }

  TileRecord Record() const override;
  void Assign(const TileRecord& record) override;
  void SetPlayerChannel(int32_t channel, const QString& deviceName) override;
  platform::Rect Frame() const override;
  void SetFrame(const platform::Rect& frame) override;
  void SetNewFrame(const platform::Rect& frame) override;
  platform::Rect GetMoveBeforeRect() const override;
  void SetMoveBeforeRect() override;
  void SetSeleted(bool selected) override;
  bool GetSeleted() const override;
  void UpdatePlayerState(int32_t state) override;
  bool GetAudioState() const override;
  void StartAudio() override;
  void StopAudio() override;
  bool IsRecording() const override;
  void StartRecord() override;
  void StopRecord() override;
  void CaptureBitmap() override;
  void ReleaseAllResouse() override;
  void ReleaseThread() override;
  void OnVideoFrame(const device::VideoFrame& frame) override;
  void OnVideoFormat(const device::VideoFormat& format) override;
  void OnAudioFormat(const device::AudioFormat& format) override;
  void OnAudioBlock(const device::AudioBlock& block) override;

 private:
  // QPointer turns null by itself when the widget is destroyed elsewhere, for instance together
  // with its parent view. player() can therefore return null.
  QPointer<Player_UI> m_player;
};
