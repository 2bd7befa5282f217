// Every page and sub-page of a recorder's configuration tree, opened in the
// frame at its size as the operator opens it and filled from the simulated
// recorder's plausible replies: each is pictured as page-<tag>.png and
// checked as the client's tour checks its screens (see PageShots.h).
#include "ConfigureLinkRig.h"
#include "PageShots.h"
#include "configure/records/ConfigPageTag.h"
#include "configure/records/ConfigTree.h"
#include "device/Family.h"

#include <vector>

namespace {

using configure::ConfigPageTag;
using linktest::spinUntil;

// The tree's entries that show a page: the sub-entries of every group and
// the entries without any.
std::vector<int> pageTags() {
  configure::ConfigTree tree;
  tree.build(device::Family::kRov3, false);
  std::vector<int> tags;
  for (const auto& entry : tree.entries()) {
    if (entry.subTags.empty()) tags.push_back(entry.tag);
    tags.insert(tags.end(), entry.subTags.begin(), entry.subTags.end());
  }
  return tags;
}

class EveryPage : public configuretest::ConfigureLinkRig, public ::testing::WithParamInterface<int> {
 protected:
  EveryPage() : ConfigureLinkRig("every-page-screens") {}

  // Opens the entry as the operator does, its group first, and waits until
  // its page is built from the recorder's reply (the local page asks none).
  bool Open(int tag) {
    if (tag != ConfigPageTag::Local) {
      const int group = ConfigPageTag::groupOf(tag);
      return OpenBuilt(group ? group : tag, tag) != nullptr;
    }
    Click(tag);
    return spinUntil([&] {
      ConfigureItemBaseView* page = frame->m_pConfigureBaseView();
      return page && page->isVisible() && frame->m_iSelectedItem() == tag && !frame->overlayShowing();
    });
  }
};

}  // namespace

TEST_P(EveryPage, PassesTheScreenChecks) {
  const int tag = GetParam();
  const auto& config = recorder.config();
  recorder.configStore().fillPlausible(config.videoInputs, config.sensorInputs, config.alarmOutputs);
  Connect();
  ASSERT_TRUE(Open(tag));
  pageshots::take(*frame, QStringLiteral("page-%1").arg(tag, 2, 10, QLatin1Char('0')));
}

INSTANTIATE_TEST_SUITE_P(Tree, EveryPage, ::testing::ValuesIn(pageTags()),
                         [](const ::testing::TestParamInfo<int>& info) { return "Entry" + std::to_string(info.param); });
