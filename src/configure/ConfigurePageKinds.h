#pragma once

#include <span>

#include "platform/Geometry.h"

class ConfigureItemBaseView;

// Every configuration page the client builds, in one table: the tree
// entry's tag, how the page is made and how the frame primes it when it is
// opened. The page factory and the frame both read it; a new page is one
// row here.
class ConfigurePageKinds {
 public:
  // What the frame does to a page it opened, after giving it the frame.
  enum class Priming {
    SetupFirst,  // builds its own controls (SetupUI) before it has the frame
    Query,       // asks its items at once (QueryConfigureItem)
    Initialise,  // is told the selected entry, then InitUI
    Select,      // is told the selected entry only
  };
  struct Kind {
    int tag = 0;
    ConfigureItemBaseView* (*make)(const platform::Rect& frame) = nullptr;
    Priming priming = Priming::Select;
  };

  static std::span<const Kind> all();
  // The row of a tag, or null for an entry without a page of its own.
  static const Kind* find(int tag);
};
