#pragma once

#include "platform/Geometry.h"

class ConfigureItemBaseView;

// Makes the page of a tree entry (a group's page for its sub-entries) with
// the page area's frame. An entry whose page is not built yet gets the bare
// page base, which answers every hook and does nothing.
class ConfigurePageFactory {
 public:
  static ConfigureItemBaseView* CreatePage(int pageTag, const platform::Rect& frame);
};
