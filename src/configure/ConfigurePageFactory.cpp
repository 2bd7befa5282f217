#include "configure/ConfigurePageFactory.h"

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

ConfigureItemBaseView* ConfigurePageFactory::CreatePage(int pageTag, const platform::Rect& frame) {
  using configure::ConfigPageTag;
  switch (pageTag) {
    case ConfigPageTag::Local: return new DVRLocalItemView(frame);
    case ConfigPageTag::Basic: return new ROV3BasicItemView(frame);
    case ConfigPageTag::Live: return new ROV3LiveItemView(frame);
    case ConfigPageTag::User: return new ROV3UserItemView(frame);
    case ConfigPageTag::Schedule: return new ROV3ScheduleItemView(frame);
    case ConfigPageTag::Record: return new ROV3RecordItemView(frame);
    case ConfigPageTag::Network: return new ROV3NetworkItemView(frame);
    case ConfigPageTag::Alarm: return new ROV3AlarmItemView(frame);
    case ConfigPageTag::PTZ: return new ROV3PTZItemView(frame);
    default: return new ConfigureItemBaseView(frame);
  }
}
