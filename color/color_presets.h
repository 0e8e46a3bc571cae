// Colour presets: named copies of the palette's 14 colour cells, kept as
// 'ARPL' resources of the settings file. The palette steps through them
// by ascending id; the presets dialog finds them by name.
#pragma once
#include <vector>

#include "platform/base/mactypes.h"

constexpr SInt16 kPresetNameMax = 32;

extern std::vector<SInt16> color_preset_ids;  // ascending
extern SInt16 preset_position;                // of the current preset, from 1
extern Str255 current_preset_name;
// The palette redraws its cells (set by the palette).
extern void (*color_cells_changed)();

void list_color_presets();
SInt16 color_preset_count();
// Loads the preset at a position (from 1) into the colour block; false,
// nothing changed, when there is none there or it is not a whole block.
Boolean load_color_preset(SInt16 position);
Boolean load_color_preset_by_id(SInt16 id);
Boolean load_named_color_preset(ConstStringPtr name);
// The names, sorted byte by byte with a prefix first.
std::vector<std::vector<UInt8>> color_preset_names();
// Stores the colour block under the name (cut to 32 characters), in place
// of a preset of that name; false (message 20 shown, the old one kept) when
// the settings file could not take it, or for an empty name.
Boolean write_color_preset(ConstStringPtr name);
Boolean color_preset_exists(ConstStringPtr name);
void delete_color_preset(ConstStringPtr name);
