/*
 * Holds the table that ties a page's tag to its maker and its priming, and searches it by tag. The
 * table is built on the first call of all() and lives until the program ends, so the spans and row
 * pointers handed out stay valid.
 */
#include "configure/ConfigurePageKinds.h"

#include <algorithm>
#include <array>

#include "configure/DVRLocalItemView.h"
#include "configure/ROV3AlarmItemView.h"
#include "configure/ROV3BasicItemView.h"
#include "configure/ROV3LiveItemView.h"
#include "configure/ROV3NetworkItemView.h"
#include "configure/ROV3PTZItemView.h"
#include "configure/ROV3RecordItemView.h"
#include "configure/ROV3ScheduleItemView.h"
#include "configure/ROV3UserItemView.h"
#include "configure/records/ConfigPageTag.h"

namespace {

// Gives every page class the same function signature, so that one plain pointer type in the table
// can make any of them.
template <typename Page>
ConfigureItemBaseView* makeConfigurePage(const platform::Rect& frame) {
  return new Page(frame);
}

}  // namespace

std::span<const ConfigurePageKinds::Kind> ConfigurePageKinds::all() {
  using configure::ConfigPageTag;
  // Must stay static, since the returned span only points at the rows; the array's size follows
  // from the list.
  static const std::array kinds{
      Kind{ConfigPageTag::Local, &makeConfigurePage<DVRLocalItemView>, Priming::SetupFirst},
      Kind{ConfigPageTag::Basic, &makeConfigurePage<ROV3BasicItemView>, Priming::Query},
      Kind{ConfigPageTag::Live, &makeConfigurePage<ROV3LiveItemView>, Priming::Query},
      Kind{ConfigPageTag::User, &makeConfigurePage<ROV3UserItemView>, Priming::Query},
      Kind{ConfigPageTag::Schedule, &makeConfigurePage<ROV3ScheduleItemView>, Priming::Initialise},
      Kind{ConfigPageTag::Record, &makeConfigurePage<ROV3RecordItemView>, Priming::Initialise},
      Kind{ConfigPageTag::Network, &makeConfigurePage<ROV3NetworkItemView>, Priming::Select},
      Kind{ConfigPageTag::Alarm, &makeConfigurePage<ROV3AlarmItemView>, Priming::Initialise},
      Kind{ConfigPageTag::PTZ, &makeConfigurePage<ROV3PTZItemView>, Priming::Select},
  };
  return kinds;
}

// Matches the tag exactly and takes the first row that has it.
const ConfigurePageKinds::Kind* ConfigurePageKinds::find(int tag) {
  const auto kinds = all();
  const auto it = std::find_if(kinds.begin(), kinds.end(), [tag](const Kind& k) { return k.tag == tag; });
  return it == kinds.end() ? nullptr : &*it;
}
