/*
 * Keeps one entry pointer per tool number and one mode pointer per order. Each registration stores
 * the entry and rebuilds the whole mode table from the entries. Lookups outside either range give
 * null.
 */
#include "shell/framework/tool_entry.h"

#include "shell/framework/tool_state.h"

namespace {

const ToolEntry* entries[kToolCount] = {};
const InteractionMode* modes[kInteractionModeCount] = {};

// The mode places follow the entries: a replaced entry's modes go with it.
void place_modes() {
  for (const InteractionMode*& m : modes) m = nullptr;
  // Walks by tool number, so if two entries claim one order, the higher tool number wins.
  for (const ToolEntry* e : entries) {
    if (!e) continue;
    for (SInt16 i = 0; i < e->mode_count; ++i) {
      const InteractionMode& m = e->modes[i];
      if (m.order >= 0 && m.order < kInteractionModeCount) modes[m.order] = &m;
    }
  }
}

}  // namespace

void register_tool_entry(const ToolEntry* entry) {
  if (!entry || entry->tool < 0 || entry->tool >= kToolCount) return;
  entries[entry->tool] = entry;
  place_modes();
}

const ToolEntry* tool_entry(SInt16 tool) { return tool >= 0 && tool < kToolCount ? entries[tool] : nullptr; }

const InteractionMode* interaction_mode(SInt16 order) {
  return order >= 0 && order < kInteractionModeCount ? modes[order] : nullptr;
}
