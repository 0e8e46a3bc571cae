// The floater library (portfolio) and its palette.
#pragma once
#include "platform/base/mactypes.h"

// Makes the portfolio file current; on failure message 250 and the previous
// one is opened again. True when it became current.
Boolean open_portfolio(ConstStringPtr name, SInt16 volume);
// Start-up: the portfolio palette.
void open_portfolio_palette();
