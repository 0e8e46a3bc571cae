// The brush settings of a variant as the engine holds them: the dab block
// (how the dab looks) and the stroke block (how a stroke lays dabs). The
// engine works on the live copies; stored records are converted explicitly.
#pragma once
#include "platform/base/mactypes.h"
#include "shell/framework/brush_variant_blocks.h"

// dab_flags
constexpr UInt16 kDabOnePixel = 0x0001;
constexpr UInt16 kDabPackedCopy = 0x0002;  // only in the copy kept inside a packed table

// stroke_flags
constexpr UInt16 kStrokeOldMethodBit = 0x01;  // version-0 records only
constexpr UInt16 kStrokeNewBrushModel = 0x02;
constexpr UInt16 kStrokeRandomGrain = 0x04;
constexpr UInt16 kStrokeRandomCloning = 0x10;
constexpr UInt16 kStrokeEdgeSoften = 0x20;

// The live copies: the one place the engine reads and writes the current
// brush settings.
extern BrushDabSettings current_dab_block;
extern BrushStrokeSettings current_stroke_block;

// Start-up values: everything zero, then sizes 1.0 to 4.0, size step 1.01 and
// thinness 0.01.
void init_brush_settings();
