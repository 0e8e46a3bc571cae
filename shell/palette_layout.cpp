#include "shell/palette_layout.h"

#include "brush/brush_palette.h"
#include "brush/looks_palette.h"
#include "brush/paper_palette.h"
#include "brush/sample_stroke_store.h"
#include "picture/floater_palette.h"
#include "picture/portfolio_drop.h"
#include "platform/win/window.h"
#include "selection/frisket_palette_window.h"
#include "selection/paint_bucket.h"
#include "shell/frame_window.h"
#include "shell/framework/window_objects.h"
#include "shell/tool_palette.h"

namespace {

WindowPtr window_of(WindowObject* o) { return o ? o->window : nullptr; }

// Creators ask for their place before their object is attached, so a
// palette is known first by its window variable, then by its object's class.
WindowPtr known_palette_window(SInt16 slot) {
  switch (slot) {
    case kSlotToolPalette: return tool_palette_window;
    case kSlotBrushPalette: return brush_palette_window;
    case kSlotPaperPalette: return paper_palette_window;
    case kSlotFrisketPalette: return window_of(frisket_palette_object);
    case kSlotPaintBucketPalette: return window_of(fill_palette_object);
    case kSlotFloaterListPalette: return floater_palette_window;
    case kSlotFloaterLibraryPalette: return floater_library_window;
    case kSlotLooksPalette: return looks_palette_window;
    default: return nullptr;
  }
}

}  // namespace

void register_palette_windows() { palette_window_of_slot.set(known_palette_window); }

void save_palette_layout() {
  Rect frame;
  const Rect* known = nullptr;
  if (frame_window && !IsZoomed(frame_window)) {
    RECT f;
    if (GetWindowRect(frame_window, &f)) {
      frame = Rect{SInt16(f.top), SInt16(f.left), SInt16(f.bottom), SInt16(f.right)};
      known = &frame;
    }
  }
  save_palette_places(known);
  static const unsigned char kNoName[] = {0};
  save_sample_stroke(0, kNoName);
}
