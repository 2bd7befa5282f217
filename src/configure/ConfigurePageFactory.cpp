#include "configure/ConfigurePageFactory.h"

#include "configure/DVRLocalItemView.h"
#include "configure/ROV3ScheduleItemView.h"
#include "configure/records/ConfigPageTag.h"

ConfigureItemBaseView* ConfigurePageFactory::CreatePage(int pageTag, const platform::Rect& frame) {
  using configure::ConfigPageTag;
  switch (pageTag) {
    case ConfigPageTag::Local: return new DVRLocalItemView(frame);
    case ConfigPageTag::Schedule: return new ROV3ScheduleItemView(frame);
    default: return new ConfigureItemBaseView(frame);
  }
}
