// The configuration frame inside the real main view against the simulated
// recorder: the configuration operation opens the frame on the local page of
// the first device, the schedule entry enters configure mode and draws the
// recorder's schedule, the capability flag reaches the hub's current item,
// and going back to the live page leaves configure mode.
#include "LinkTestSupport.h"
#include "ShellFixture.h"
#include "SimClip.h"
#include "SimRov3Recorder.h"
#include "app/CMSMainView.h"
#include "app/LiveMainViewParts.h"
#include "configure/ConfigureView.h"
#include "configure/DVRLocalItemView.h"
#include "configure/ROV3ScheduleItemView.h"
#include "devices/DeviceItem.h"
#include "ui/BaseNSSchedule.h"
#include "ui/NSActionColorView.h"

#include <gtest/gtest.h>

using linktest::spinUntil;

namespace {

const QString kDevice = "202122232425";

class ConfigureShellTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    const QString clip = sim::SimClip::generate(testenv::scratchDir("configure-shell-clip"), 25, 160, 96);
    ASSERT_FALSE(clip.isEmpty());
    sim.setClip(sim::SimClip::load(clip));
    sim.config().password = "secret";
    ASSERT_TRUE(sim.start());
    shelltest::writeDeviceList({{"Sim", sim.httpPort(), kDevice}});
    platform::CredentialStore::store(kDevice, "secret");
  }
  void TearDown() override {
    main.reset();
    linktest::flushDeferredDeletes();
    ShellTest::TearDown();
  }
  ConfigureView* Frame() const { return qobject_cast<ConfigureView*>(main->currentPage()); }
  void Click(int tag) {
    ConfigureView* frame = Frame();
    ASSERT_TRUE(frame);
    frame->ViewDelegate_Click(frame->rowView(tag), tag);
  }

  std::unique_ptr<CMSMainView> main;
  sim::SimRov3Recorder sim;
};

TEST_F(ConfigureShellTest, TheScheduleEntryDrawsTheRecordersScheduleAndTheLivePageLeavesConfigureMode) {
  main = std::make_unique<CMSMainView>(platform::Rect{0, 0, 1280, 760}, std::make_shared<LiveMainViewParts>());
  main->show();
  platform::NotificationCenter::instance().post(QString::fromLatin1(platform::NotificationCenter::kShowLiveMessage));
  linktest::flushDeferredDeletes();
  ASSERT_TRUE(spinUntil([&] {
    DeviceItem* item = main->hub().FindDeviceItem(kDevice);
    return item && item->m_bConnected();
  }));

  main->OPItemClickResponse(main->menuButton(CMSMainView::kConfigure));
  linktest::flushDeferredDeletes();
  ConfigureView* frame = Frame();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->m_strDeviceUUID(), kDevice);
  EXPECT_TRUE(qobject_cast<DVRLocalItemView*>(frame->m_pConfigureBaseView()));

  Click(5);
  Click(13);
  auto schedule = [&] { return qobject_cast<ROV3ScheduleItemView*>(Frame()->m_pConfigureBaseView()); };
  ASSERT_TRUE(spinUntil([&] { return schedule() && schedule()->heldCopy().hasReply(); }));
  EXPECT_EQ(sim.configStore().enterCount(), 1);
  EXPECT_TRUE(schedule()->m_pScheduleView(1)->GetSchedule(12 * 3600)) << "the recorder's 08:00 to 18:00";
  EXPECT_FALSE(schedule()->m_pScheduleView(1)->GetSchedule(20 * 3600));
  EXPECT_EQ(main->hub().GetRecordHaveEncodeAndMaxbit(), 1) << "kept on the current device item";
  EXPECT_EQ(main->hub().GetNetHaveEnvodeAndMaxbit(), 1);

  if (const QByteArray shot = qgetenv("CMS_CONFIGURE_SHELL_SCREENSHOT"); !shot.isEmpty()) {
    main->grab().save(QString::fromLocal8Bit(shot));
  }

  // The live page closes the frame, which leaves configure mode.
  main->OPItemClickResponse(main->menuButton(CMSMainView::kLive));
  linktest::flushDeferredDeletes();
  EXPECT_EQ(Frame(), nullptr);
  ASSERT_TRUE(spinUntil([&] { return sim.configStore().leaveCount() == 1; }));
}

}  // namespace
