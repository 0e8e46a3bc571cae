/*
 * Hands the library mover a default library reference: file -1 and a null store.
 */
#include "picture/portfolio_commands.h"

#include "platform/base/pending.h"

PortfolioLibraryRef current_portfolio_library() {
  VX_PENDING("portfolio store: the open floater library");
  return PortfolioLibraryRef{};
}

void redraw_portfolio_palette() { VX_PENDING("portfolio palette redraw"); }
