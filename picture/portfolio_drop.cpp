/*
 * Defines the shared window pointer of the palette, null at start.
 */
#include "picture/portfolio_drop.h"

WindowPtr floater_library_window = nullptr;
