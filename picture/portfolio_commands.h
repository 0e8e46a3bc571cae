// What the library mover needs of the floater library (portfolio).
#pragma once
#include "platform/base/mactypes.h"

struct PortfolioLibraryRef {
  SInt16 file = -1;       // the library's file reference, -1 when none is open
  SInt16 volume = 0;
  void* store = nullptr;  // the open paged store (form 1)
  SInt16 form = 0;        // 1 paged store, else a resource file
};

PortfolioLibraryRef current_portfolio_library();
void redraw_portfolio_palette();
