#include "shell/window_menu.h"

#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "platform/menus/menus.h"
#include "platform/wm/windows.h"
#include "shell/framework/app_menus.h"
#include "shell/app_startup.h"
#include "shell/document_windows.h"
#include "shell/framework/lists.h"
#include "shell/menu_commands.h"

namespace {
const unsigned char kSeparator[] = {2, '(', '-'};
const unsigned char kPlaceholder[] = {1, ' '};

SInt16 open_document_entries() {
  const SInt16 n = open_pictures.next ? list_count(&open_pictures) : 0;
  return n < kOpenDocumentLimit ? n : kOpenDocumentLimit;
}
}  // namespace

void rebuild_window_menu() {
  if (!window_menu || document_menu_first_item < 2) return;
  for (SInt16 n = CountMItems(window_menu); n >= document_menu_first_item - 1; --n) DelMenuItem(window_menu, n);
  const SInt16 count = open_document_entries();
  if (count == 0) return;
  AppendMenu(window_menu, kSeparator);
  for (SInt16 i = 0; i < count; ++i) {
    PictureRecord* p = open_document_table[i];
    if (!p) break;
    const SInt16 item = SInt16(document_menu_first_item + i);
    // A placeholder first: AppendMenu would read characters of the title
    // such as ';' or '(' as item separators and styles.
    AppendMenu(window_menu, kPlaceholder);
    Str255 title;
    title[0] = 0;
    if (p->window) GetWTitle(p->window, title);
    SetItem(window_menu, item, title);
    CheckItem(window_menu, item, p == current_picture);
  }
}

PictureRecord* window_menu_document(SInt16 item) {
  const SInt16 index = SInt16(item - document_menu_first_item);
  if (document_menu_first_item < 2 || index < 0 || index >= open_document_entries()) return nullptr;
  return open_document_table[index];
}

Boolean choose_window_menu_document(SInt16 item) {
  PictureRecord* p = window_menu_document(item);
  if (!p) return false;
  make_document_current(p);
  return true;
}
