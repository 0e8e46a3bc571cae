// Where the floating palettes stand between runs: the 'PLOC' record of the
// settings file (one per main screen width) and the saved folders beside it.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/quickdraw/qdtypes.h"
#include "platform/wm/windows.h"
#include "shell/framework/hooks.h"

// Slots of the layout record, one per palette (7 and 15-17 are reserved).
enum : SInt16 {
  kSlotToolPalette = 0,
  kSlotBrushPalette = 1,
  kSlotColourPalette = 2,
  kSlotBrushSizePalette = 3,
  kSlotBrushControlsPalette = 4,
  kSlotPaperPalette = 5,
  kSlotExpressionPalette = 6,
  kSlotFrisketPalette = 8,
  kSlotPaintBucketPalette = 9,
  kSlotSampleStrokePad = 10,
  kSlotLooksPalette = 11,
  kSlotColourSetWindow = 12,
  kSlotFloaterListPalette = 13,
  kSlotFloaterLibraryPalette = 14,
  kPaletteSlotCount = 15,
};
constexpr SInt16 kNoPaletteSlot = -1;

// Flag word bits of a slot.
enum : UInt16 { kPaletteShownFlag = 0x1, kPaletteZoomedFlag = 0x2 };

// The slot of a palette window (by its object's class), kNoPaletteSlot for
// any other window.
SInt16 palette_slot_of(WindowPtr window);

// The layout record as the program holds it (machine order, 180 bytes).
void layout_slot_rect(const UInt8* layout, SInt16 slot, Rect* out);
UInt16 layout_slot_flags(const UInt8* layout, SInt16 slot);
// The rectangle stored at a byte offset of the record (8 x slot for a
// palette, kLayoutFrameRectOffset for the frame), and writing one there.
constexpr SInt32 kLayoutFrameRectOffset = 136;
Rect layout_rect_at(const UInt8* layout, SInt32 offset);
void layout_put_rect(UInt8* layout, SInt32 offset, const Rect& r);
// The frame window's rectangle (screen coordinates); all zero when the frame
// was maximised.
void layout_frame_rect(const UInt8* layout, Rect* out);

// The palettes' zoom methods note here whether the palette is now large.
// (The window's own zoom-box flag cannot carry it: it is set for every
// window with a zoom box.)
void set_palette_zoom_mark(WindowPtr window, Boolean large);

// The palette's port rectangle in the Window Manager port's coordinates and
// its shown (bit 0) and zoomed (bit 1) flags.
void get_palette_placement(WindowPtr window, Rect* rect, UInt16* flags);
// Called by every palette's creator once its window exists: moves the window
// to its saved place when that place is still on a screen, and answers
// whether the palette is to be shown and zoomed.
void restore_palette_position(WindowPtr window, Boolean* shown, Boolean* zoomed);

// A slot's rectangle holds a place (all zero: none stored).
Boolean place_stored(const Rect& r);
// A palette put at this place could be reached: it has a size and a corner
// of its title bar is on a screen.
Boolean palette_place_reachable(const Rect& r);
// Writes the palette layout (with the frame window's rectangle, none when
// it is maximised) and the saved folders to the settings file.
void save_palette_places(const Rect* frame);

// The palette window of a slot before its object is attached (the shell
// registers the answer; a palette is known by its object's class otherwise).
extern AnswerHook<WindowPtr, SInt16> palette_window_of_slot;
