#pragma once

// The live page with the hub and its device list, connected over loopback to
// one simulated device of the family Sim; the live page's own clock is a
// manual one, so that dwell periods pass at the test's word.
#include "HubFakes.h"
#include "LinkTestSupport.h"
#include "SimClip.h"
#include "TestEnvironment.h"
#include "ProcessStateGuard.h"
#include "devices/DeviceEditor.h"
#include "devices/DeviceHub.h"
#include "devices/DeviceItem.h"
#include "devices/DeviceList.h"
#include "devices/DeviceListFile.h"
#include "live/LiveView.h"
#include "live/VideoViewManager.h"
#include "device/LinkTimings.h"
#include "platform/AlertService.h"
#include "platform/CredentialStore.h"
#include "platform/LocalSettings.h"
#include "platform/ManualScheduler.h"
#include "platform/Paths.h"
#include "platform/RecordingAlertPresenter.h"
#include "tile/Player_UI.h"
#include "tile/PictureView.h"
#include "ui/GlobalFunctions.h"

#include <gtest/gtest.h>

#include <memory>

namespace livetest {

template <typename Sim>
class LivePageAgainst : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString clipPath = sim::SimClip::generate(testenv::scratchDir("live-e2e-clip"), 50, 160, 96);
    ASSERT_FALSE(clipPath.isEmpty()) << "ffmpeg could not make the test clip";
    sim.setClip(sim::SimClip::load(clipPath));
    sim.config().autoStream = true;
    ConfigureDevice();
    ASSERT_TRUE(sim.start());
    editor.setDelegate(&hub);
    hub.setDevicePanel(&panel);
    hub.setPageShell(&shell);
    live = std::make_unique<LiveView>(platform::Rect{0, 0, 1200, 800});
    live->setM_pParent(&hub);
    hub.setLivePage(live.get());
    live->show();
  }
  void TearDown() override {
    hub.setLivePage(nullptr);
    if (live) live->ReleaseAllResource();
    live.reset();
    hub.DestroyAllConnect();
    linktest::flushDeferredDeletes();
    GlobalFunctions::ClearAlarmInfo();
  }
  // The simulated device's settings before it starts.
  virtual void ConfigureDevice() {}

  DeviceItem* Online(const QString& name = "Sim") {
    editor.OpenForAdd();
    const auto r = editor.SaveEditResponse({name, "127.0.0.1", QString::number(sim.httpPort()), "admin", "secret"});
    EXPECT_EQ(r.outcome, DeviceEditor::Outcome::Saved);
    EXPECT_TRUE(r.added && linktest::spinUntil([&] { return r.added->m_bConnected(); }));
    return r.added;
  }
  Player_UI* Tile(int32_t page, int32_t place) { return live->videoManager(page)->player(place); }
  // The channel in the selected tile of the visible page, as a click in the device tree does.
  void Play(DeviceItem* item, int channel) { hub.ServerListView_Delegate_PlayChannel(item, channel); }
  bool Shows(Player_UI* tile) {
    return linktest::spinUntil([&] { return tile->imageView() && tile->imageView()->hasPicture(); }, 8000);
  }
  QList<QByteArray> Sent(uint32_t command) { return sim.packetsWith(command); }
  void Select(int32_t place) {
    TileGrid& grid = live->visibleGrid()->grid();
    for (int32_t p = 0; p < TileGrid::kPlaces; ++p)
      if (GridTile* t = grid.tile(p)) t->SetSeleted(p == place);
  }

  ProcessStateGuard state{{.root = "live-e2e"}};
  const QString root = state.root();
  platform::ManualScheduler& clock = state.clock();
  platform::RecordingAlertPresenter* alerts = state.alerts();
  Sim sim;
  DeviceList list;
  DeviceListFile file;
  DeviceEditor editor{list, file};
  DeviceHub hub{list};
  hubtest::FakePanel panel;
  hubtest::FakeShell shell;
  std::unique_ptr<LiveView> live;
};

}  // namespace livetest
