#pragma once

#include "configure/records/AlarmPageBuffers.h"

class BaseNSButton;
class ConfigureFrameInterface;

// What the alarm page gives the sub-page tables it builds: the counts as
// the frame tells them now, the page's buffers the rows show, the frame
// (name lengths) and the dialogs behind the rows' buttons, which the page
// opens over the content view.
class AlarmSubPageHost {
 public:
  virtual ~AlarmSubPageHost() = default;

  virtual configure::AlarmCounts counts() const = 0;
  virtual configure::AlarmPageBuffers& buffers() = 0;
  virtual ConfigureFrameInterface* SubPageFrame() const = 0;
  // The tag of the sub-page built last (the one whose controls are shown).
  virtual int LastTableIndex() const = 0;

  virtual void TriggerResponse(BaseNSButton* button) = 0;
  virtual void AreaResponse(BaseNSButton* button) = 0;
  virtual void InitOtherAlarmTrigger(BaseNSButton* button) = 0;
};
