#include "picture/portfolio_drop.h"

#include "platform/base/pending.h"

WindowPtr floater_library_window = nullptr;

Boolean library_has_floater(ConstStringPtr) {
  VX_PENDING("portfolio: finding a floater by name");
  return false;
}
