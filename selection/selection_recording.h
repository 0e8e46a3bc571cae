// The recording hooks of friskets, the paint bucket and the colour-range
// selection.
#pragma once
#include "platform/base/mactypes.h"
#include "session/recording/session_recorder.h"
#include "session/recording/session_opcodes.h"
#include "platform/quickdraw/qdtypes.h"

void record_frisket_selection();    // the current picture's selected outlines
void record_clear_friskets();
void record_frisket_draw_mode(SInt16 mode);
void record_frisket_display_mode(SInt16 mode);
void record_generate_mask(SInt16 source, SInt16 inverted);

void record_paint_bucket_options(SInt16 what, SInt16 with, SInt16 direction);
void record_paint_bucket_click(SInt16 x, SInt16 y);
void record_paint_bucket_limit_rect(const Rect& limit);
// The six range bounds (hue, saturation, value; minimum then maximum each).
void record_seed_fill_data(const SInt16 ranges[6], Boolean hue_wraps, const UInt8 sampled_hues[256]);
