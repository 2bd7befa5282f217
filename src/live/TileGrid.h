#pragma once

#include "live/GridTile.h"
#include "live/TileRecord.h"
#include "platform/Geometry.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class BaseNSButton;
class GridTileHost;
class MainViewInterface;
class VideoViewManagerDelegate;

// The decisions of one live grid, without widgets: up to 16 tile places, the
// display mode and its layout, busy tiles kept across mode changes, single
// view and back, swapping by drag, the fan-out of media to the tiles of a
// channel and the actions on the selected tile. A tile made for place i
// keeps the tag i for its whole life. Main thread only.
class TileGrid {
 public:
  static constexpr int32_t kPlaces = 16;

  explicit TileGrid(GridTileHost& host);
  ~TileGrid();
  TileGrid(const TileGrid&) = delete;
  TileGrid& operator=(const TileGrid&) = delete;

  void setDelegate(VideoViewManagerDelegate* delegate) { m_delegate = delegate; }
  VideoViewManagerDelegate* delegate() const { return m_delegate; }
  void setMainView(MainViewInterface* mainView) { m_mainView = mainView; }
  // Whether the live page's dwell tour runs (no for a grid without main view).
  bool GetDwellState() const;
  void setSize(const platform::Size& size) { m_size = size; }

  // Layout and modes.
  void DisModeChange(int32_t mode, const std::vector<int32_t>& order);
  void DisModeChange_Extend(int32_t mode);
  void ResizeUI() { DisModeChange_Extend(m_iDisplayMode); }
  int32_t GetDisplayMode() const { return m_iDisplayMode; }
  int32_t returnMode() const { return m_iOldClickDisplayMode; }
  const std::vector<SingleViewRecord>& singleViewRecords() const { return m_pDoubleClickArray; }

  // Tiles and questions.
  GridTile* tile(int32_t place) const;
  int32_t GetFreePlayerIndex() const;
  GridTile* GetFreePlayer() const;
  GridTile* GetPlayerInPosition(const platform::Point& point) const;
  int32_t GetSelectedPlayerIndex() const;
  GridTile* GetSelectedPlayer() const;
  std::vector<GridTile*> GetPlayerArray() const;
  ChannelPairs GetPlayerChannelArray() const;
  ChannelPairs GetPlayerChannelArray(const QString& uuid) const;
  std::vector<TileRecord> GetPlayerChannelContentNull() const;
  bool IsDevicePlaying(const QString& uuid, int32_t channel) const;
  bool GetAudioInPlay() const;

  // Media and states for the tiles showing a device channel.
  // Audio only for the tiles that listen.
  void OnVideoFrame(const device::VideoFrame& frame);
  void OnVideoFormat(const device::VideoFormat& format);
  void OnAudioFormat(const device::AudioFormat& format);
  void OnAudioBlock(const device::AudioBlock& block);
  void OnChannelState(const QString& uuid, int32_t channel, int32_t state);

  // Actions on the selected tile.
  void CaptureResponse();
  void RecordResponse();
  void AudioResponse();
  // Switches listening off on every tile but the one at spare (-1: none).
  void CloseAudioAndTalk(int32_t spare);

  // Page life.
  void PageChangeResponse();
  void ReleaseAllResource();

  // From the tiles, by place.
  void SingleClick(int32_t place);
  void DoubleClick(int32_t place);
  void DeleteChannel(int32_t place);
  void ChoosePlayChannel(int32_t place, BaseNSButton* sender);
  // The tile's listening went off for want of a sound output: its device
  // stops sending the audio.
  void AudioOutputFailed(int32_t place);
  // A drag ended at the point (grid points): swaps the selected tile with the
  // tile there. True when two tiles swapped.
  bool DropAt(const platform::Point& point);

 private:
  template <typename F>
  void ForEachTileOf(const QString& uuid, int32_t channel, F&& action) const;
  GridTile* MakeTile(int32_t place, const platform::Rect& frame);
  void DropTile(int32_t place);
  void CancelAndDrop(int32_t place);
  void SelectOnly(int32_t place);
  void EnterSingleView(int32_t place);
  void LeaveSingleView(int32_t place);
  void RequestAudio(const QString& uuid, int32_t channel);

  GridTileHost& m_host;
  int32_t m_iDisplayMode = 0;
  std::array<std::unique_ptr<GridTile>, kPlaces> m_pPlayer;
  std::vector<SingleViewRecord> m_pDoubleClickArray;
  int32_t m_iOldClickDisplayMode = 0;
  VideoViewManagerDelegate* m_delegate = nullptr;
  MainViewInterface* m_mainView = nullptr;
  platform::Size m_size;
};
