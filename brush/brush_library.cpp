#include "brush/brush_library.h"

#include "platform/base/pending.h"

Boolean open_brush_library(ConstStringPtr, SInt16) { VX_PENDING("opening brush libraries"); return false; }
Boolean select_brush_by_names(ConstStringPtr, ConstStringPtr, ConstStringPtr) { VX_PENDING("brush by names"); return false; }
void delete_variant(ConstStringPtr) { VX_PENDING("deleting variants"); }
void save_brush(ConstStringPtr) { VX_PENDING("saving brush icons"); }
PicHandle capture_brush_icon() { VX_PENDING("brush icons"); return nullptr; }
Boolean ask_variant_name(StringPtr) { VX_PENDING("variant name dialog"); return false; }
Boolean ask_item_name(StringPtr) { VX_PENDING("item name dialog"); return false; }
