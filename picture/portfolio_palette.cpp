#include "picture/portfolio_palette.h"

#include "platform/base/pending.h"

Boolean open_portfolio(ConstStringPtr, SInt16) {
  // Answers opened without opening anything: a failure here would end
  // start-up, and nothing reads the portfolio until it is built.
  VX_PENDING("floater library (portfolio) files");
  return true;
}

void open_portfolio_palette() { VX_PENDING("portfolio palette"); }
