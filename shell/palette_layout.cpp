#include "shell/palette_layout.h"

#include "platform/base/pending.h"

SInt16 palette_slot_of(WindowPtr) { VX_PENDING("palette layout"); return kNoPaletteSlot; }
void layout_slot_rect(const UInt8*, SInt16, Rect* out) { *out = Rect{0, 0, 0, 0}; VX_PENDING("palette layout"); }
UInt16 layout_slot_flags(const UInt8*, SInt16) { VX_PENDING("palette layout"); return 0; }
void layout_frame_rect(const UInt8*, Rect* out) { *out = Rect{0, 0, 0, 0}; VX_PENDING("palette layout"); }
void get_palette_placement(WindowPtr, Rect* rect, UInt16* flags) {
  VX_PENDING("palette layout");
  *rect = Rect{0, 0, 0, 0};
  *flags = 0;
}
void restore_palette_position(WindowPtr, Boolean* shown, Boolean* zoomed) {
  VX_PENDING("palette layout");
  *shown = false;
  *zoomed = false;
}
