// Pieces of the marbling dialog that stand on their own.
#pragma once
#include <vector>

#include "platform/base/mactypes.h"
#include "platform/dialogs/dialogs.h"
#include "platform/events/events.h"
#include "platform/quickdraw/qdtypes.h"

struct PictureRecord;

// The preview's place in the item for a width x height target, keeping its
// proportions, centred.
Rect marbling_preview_rect(const Rect& item, SInt32 width, SInt32 height);
// Target line (or column) of preview line i of `shown`: evenly spaced nearest samples.
SInt32 marbling_preview_source(SInt32 i, SInt32 shown, SInt32 first, SInt32 extent);
// The reduced copy of the rectangle; none without memory.
PixMapHandle make_marbling_preview(PictureRecord* record, const Rect& r, SInt16 height, SInt16 width);
// The comb lines over the pane in the current port, dashed with pattern `pattern` (0..7).
void draw_marbling_pattern(const Rect& pane, Boolean horizontal, Boolean negative, Fixed spacing, Fixed offset,
                           Fixed waviness, Fixed wavelength, Fixed phase, SInt16 pattern, std::vector<float>* wave);

void MB_DRAW_ITEM_PROC(WindowPtr dialog, SInt16 item);
Boolean MB_FILTER(DialogPtr dialog, EventRecord* event, SInt16* item);
