// The shape every image effect shares: its target in the current document,
// the coverage sources of its `using` choice, the row loop that limits the
// result to the selection through the mask, and the command's order
// (rows first, then recording and undo, then the engine, the refresh).
#pragma once
#include "platform/base/mactypes.h"
#include "platform/quickdraw/qdtypes.h"

struct PictureRecord;

struct EffectTarget {
  PictureRecord* document = nullptr;
  PictureRecord* record = nullptr;  // the document or its current floater
  Rect rect{0, 0, 0, 0};            // in the record's coordinates
  Boolean floater = false;
  Boolean whole = false;
  Boolean limit_to_selection = false;
};

// The current document's target; false without a document or with a group
// as current floater. With outlines the selection becomes the mask's bounds.
Boolean find_effect_target(EffectTarget* target);

enum class Coverage : SInt16 { uniform, paper_grain, mask, image_luminance, clone_luminance };
// Clone source without a clone source, or mask without a selected outline
// or a mask made otherwise, become paper grain.
Coverage available_coverage(PictureRecord* document, Coverage wanted);
// One row's coverage bytes for the pixels `row` (at row r, column left).
void fill_coverage_row(Coverage source, const UInt32* row, SInt32 r, SInt32 left, SInt32 count, UInt8* out);

// The rows an engine works through: the read row, the working copy and
// the coverage bytes.
struct EffectRows {
  UInt32* row = nullptr;
  UInt32* copy = nullptr;
  UInt8* coverage = nullptr;
  SInt32 width = 0;
};
// False (message 11 shown, nothing held) when memory is short.
Boolean alloc_effect_rows(EffectRows* rows, SInt32 width);
void free_effect_rows(EffectRows* rows);

// What an effect does to one row in place; `coverage` is none for uniform.
using EffectRowOp = void (*)(UInt32* pixels, const UInt8* coverage, SInt32 count, void* data);

// The row loop over the target, into the pixels or, with preview, into
// the preview pane's rows. `progress_title` is an item of string list 1.
void run_effect_rows(const EffectTarget& target, EffectRows* rows, Coverage coverage, EffectRowOp op, void* data,
                     SInt16 progress_title, Boolean preview);

// Undo for the target (the floater, or the document's selection rectangle).
void save_effect_undo(const EffectTarget& target);
// The target's window area redrawn; the changed flag and the menus follow
// unless a floater was the target.
void finish_effect(const EffectTarget& target);
// The document's selection window rectangle invalidated (live previews).
void invalidate_effect_selection(PictureRecord* document);
