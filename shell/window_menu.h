// The document part at the end of the Window menu: one item per open
// document, in opening order, the current one checked.
#pragma once
#include "platform/base/mactypes.h"

// Rewrites the Window menu from item document_menu_first_item - 1 down.
void rebuild_window_menu();
// The document listed at a Window menu item, or none (palette items, the
// separator, items past the open documents).
struct PictureRecord* window_menu_document(SInt16 item);
// A chosen Window menu item that names a document makes it current; false
// when the item is not a document item.
Boolean choose_window_menu_document(SInt16 item);
