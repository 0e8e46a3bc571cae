// Glyph outlines of an installed TrueType face: GDI's native quadratic
// contours at 31 pixels made cubic and fed, through the glyph transform,
// into the glyph outline builder.
#pragma once
#include "platform/base/mactypes.h"
#include "selection/glyph_outline_builder.h"

constexpr SInt16 kTrueTypeOutlinePixels = 31;

// The caller set the transform to glyph size / 31 with y negated and the pen
// as origin. False when the face is gone or the outline cannot be had.
bool truetype_glyph_outline(UInt8 code, ListHead* list, GlyphAdvance* advance);
// Walks a GGO_NATIVE buffer (little-endian records) into contours.
void emit_native_outline(const UInt8* buffer, SInt32 size, ListHead* list, ListHead* glyph_start);
// The installed TrueType faces ('sfnt' resources): their count, and the name of one (1-based).
SInt16 count_truetype_fonts();
void truetype_font_name(SInt16 index, StringPtr name);
