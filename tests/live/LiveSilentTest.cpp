// The live page in a process that finds no sound server, against the
// simulated recorder: the audio key and the talk list claim no sound that
// cannot play. The tile shows no "Audio" mark, the talk row stays unchecked,
// the recorder is asked for neither audio nor talk, and the operator is told
// once for each press.
#include "LivePageFixture.h"
#include "SimRov3Recorder.h"
#include "live/LiveTalkPanel.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSLable.h"
#include "ui/NewTableView.h"

#include <QTest>
#include <gtest/gtest.h>

using linktest::spinFor;
using linktest::spinUntil;

namespace {

// Before the application object exists, so Qt never sees a server.
const bool kSilentProcess = [] {
  qputenv("PULSE_SERVER", "unix:/nonexistent/cms-no-sound-server");
  return true;
}();

QString Said(const char* key) { return GlobalFunctions::GetLocalString(key); }

class LiveSilent : public livetest::LivePageAgainst<sim::SimRov3Recorder> {
 protected:
  QStringList AlertTexts() const {
    QStringList out;
    for (const auto& a : alerts->shown()) out << a.message;
    return out;
  }
  void Answer() {
    if (alerts->isShowing()) alerts->answer(platform::kAlertDefault);
  }
  // A click on the talk list's row, as the operator makes it.
  void ClickTalkRow(int row) {
    NewTableView* table = live->talkPanel()->table();
    const QRect rect = table->visualRect(table->model()->index(row, 0));
    ASSERT_TRUE(rect.isValid());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
  }
};

TEST_F(LiveSilent, TheAudioKeyAndTheTalkListClaimNoSoundAndTellTheOperator) {
  ASSERT_TRUE(kSilentProcess);
  DeviceItem* item = Online();
  Play(item, 0);
  Player_UI* tile = Tile(0, 0);
  ASSERT_TRUE(Shows(tile));
  Select(0);
  sim.clearPackets();

  for (int press = 1; press <= 2; ++press) {
    QTest::mouseClick(live->toolbarKey(102), Qt::LeftButton);
    spinFor(200);
    EXPECT_FALSE(tile->GetAudioState());
    EXPECT_FALSE(tile->stateLabel()->stringValue().contains(Said("MediaPlayer_Audio")))
        << tile->stateLabel()->stringValue().toStdString();
    EXPECT_EQ(AlertTexts(), QStringList(press, Said("MediaPlayer_Audio_Failed"))) << "press " << press;
    Answer();
  }
  EXPECT_TRUE(Sent(0x202).isEmpty()) << "the recorder is asked for no audio";

  QTest::mouseClick(live->toolbarKey(103), Qt::LeftButton);
  ASSERT_TRUE(spinUntil([&] { return live->popover() && live->popover()->contentView() == live->talkPanel(); }));
  ASSERT_EQ(live->talkPanel()->numberOfRowsInTableView(), 1);
  ClickTalkRow(0);
  spinFor(200);
  EXPECT_FALSE(live->talkPanel()->rowChecked(0));
  EXPECT_FALSE(item->m_bTalkStart());
  EXPECT_FALSE(live->talkPanel()->IsTalking());
  EXPECT_FALSE(live->talkTile()->GetTalkState());
  EXPECT_TRUE(Sent(0xB01).isEmpty()) << "no talk request without a microphone";
  EXPECT_EQ(AlertTexts().mid(2), QStringList{Said("MediaPlayer_Talk_Failed")});
}

}  // namespace
