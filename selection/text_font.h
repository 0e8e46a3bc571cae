// The text tool's font and size: a Type 1 font loaded from a file or an
// installed TrueType face chosen by name, the point size and the glyph size
// it makes at the current picture's resolution.
#pragma once
#include "platform/base/mactypes.h"
#include "selection/glyph_outline_builder.h"

constexpr SInt16 kLeastPointSize = 3, kMostPointSize = 300;

extern SInt16 text_point_size;       // 3 to 300
extern Fixed text_glyph_size;        // 16.16 pixels
extern Str255 text_font_name;
extern Boolean truetype_font_chosen;

// round(points x resolution / 72.27 x 65536); 72 pixels per inch without a picture.
Fixed glyph_size_for(SInt16 points, double pixels_per_inch);
void update_text_glyph_size();

Boolean text_font_ready();
Boolean text_glyph_defined(UInt8 code);
// Appends the glyph's outlines to the list and fills the advance; false
// (nothing added, no advance) when the glyph cannot be had.
bool text_glyph_outline(UInt8 code, ListHead* list, GlyphAdvance* advance);

// A TrueType face becomes the text font (any Type 1 font is dropped).
void set_text_font_name(ConstStringPtr name);
void clear_text_font_name();
// The Type 1 reader's font became the text font.
void type1_font_loaded(ConstStringPtr full_name);
// No text font (either kind dropped).
void drop_text_font();
