// The library mover's work on portfolio stores: the names of their
// top-level floaters, and a floater copied (with its members, tiles,
// outlines and thumbnail) or renamed.
#pragma once
#include <string>
#include <vector>

#include "picture/portfolio_store.h"
#include "platform/base/mactypes.h"

// The names of the store's top-level items in the order of its walk.
std::vector<std::string> mover_store_names(PortfolioStore* store);
// Copies the top-level item `name` into the target, whose item of that name
// it replaces once the copy is complete. A failed copy leaves nothing of it
// in the target and shows message 246; false then.
Boolean copy_portfolio_item(PortfolioStore* source, PortfolioStore* target, ConstStringPtr name);
// The floater record at `address` of the source and everything it refers to
// added to the target; the null address when anything failed (what was
// added for it is freed again).
AttrAddress copy_portfolio_floater(PortfolioStore* source, PortfolioStore* target, AttrAddress address,
                                   Boolean top_level);
// The top-level item's name rewritten in place (at most 63 characters).
Boolean rename_portfolio_item(PortfolioStore* store, ConstStringPtr old_name, ConstStringPtr new_name);
