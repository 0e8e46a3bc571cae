// Brush-method dispatch: the method (1..32) and the current picture's mask
// state are turned once into a dab applicator, a row kernel and a span
// routine, so no per-dab or per-pixel code tests the method.
#pragma once
#include "brush/span_composite.h"
#include "platform/base/mactypes.h"

struct PictureRecord;

using BrushMethod = SInt16;
constexpr BrushMethod kFirstBrushMethod = 1;
constexpr BrushMethod kLastBrushMethod = 32;

// (mask handle, v, h, target): the mask's origin lands on (v, h).
using DabRoutine = void (*)(Handle mask, SInt32 v, SInt32 h, PictureRecord* target);
// (mask, dv, dh, tile pixels, picture tile under a wet tile or none, tile
// left, tile top, the dab's span context); (dv, dh) is mask row 0, column 0
// relative to the tile.
using RowKernel = void (*)(const UInt8* mask, SInt32 dv, SInt32 dh, UInt32* tile, const UInt32* picture_tile,
                           SInt32 tile_left, SInt32 tile_top, const SpanContext& ctx);

// A method's span routine in one mask state, one field per form; only the
// field its row kernel calls is set.
struct SpanRoutines {
  SpanPlain plain = nullptr;
  SpanGrain grain = nullptr;
  SpanClone clone = nullptr;
  SpanCloneGrain clone_grain = nullptr;
  SpanWet wet = nullptr;
};

extern DabRoutine current_dab_routine;
extern RowKernel current_row_kernel;
extern SpanRoutines current_span_routine;

enum MaskState : int { kMaskPlain = 0, kMaskLimit = 1, kMaskOutside = 2 };
MaskState picture_mask_state(const PictureRecord* picture);
// The state the routines were chosen for (the smears read it too).
extern MaskState selected_mask_state;

// The method table's span routines of method m in mask state s; all empty
// for a method without them (the smears, method 18) or outside 1..32.
SpanRoutines method_span_routines(BrushMethod m, MaskState s);

// Chooses the routines for current_stroke_block.method and the current
// picture's mask state (applying the version-0 upgrade first), sets
// wet_paint and makes the ramp for method 16. A method outside 1..32
// changes nothing.
void select_dab_method();

// The method-16 ramp from secondary_color (entry 0) to primary_color (255).
void build_colour_ramp();

// Methods that read the clone source, paint wet, or change only the mask.
inline bool method_needs_clone_source(BrushMethod m) { return (m >= 11 && m <= 14) || m == 18; }
inline bool method_is_wet(BrushMethod m) { return m >= 22 && m <= 24; }
inline bool method_is_mask(BrushMethod m) { return m >= 28 && m <= 32; }
inline bool method_is_smear(BrushMethod m) { return m == 17 || (m >= 25 && m <= 27); }
