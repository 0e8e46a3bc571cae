/*
 * Builds a colour set from clicks in the picture and exports it as text. pick_color_set_colors
 * empties the current set and runs its own event loop, so the picture window stays clickable: a
 * click there puts a colour in g_picked, Add or Return enters it under the typed name through
 * add_picked, and show_count refreshes the fields. When the loop ends, export_set asks for a file
 * and a layout and hands the text to color_set_text_writer.
 */
#include "color/color_set_commands.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "color/color_sets.h"
#include "color/effect_dialog_loop.h"
#include "picture/floater_walk.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/view_mapping.h"
#include "platform/dialogs/dialogs.h"
#include "platform/events/events.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/ports.h"
#include "platform/resources/resources.h"
#include "platform/wm/windows.h"
#include "resources/resource_ids.h"
#include "shell/framework/dialog_events.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/effect_dialog_events.h"
#include "shell/framework/file_dialogs.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/messages.h"
#include "shell/framework/number_fields.h"
#include "shell/framework/program_hooks.h"

AnswerHook<OSErr, const char*, SInt16, const std::string*> color_set_text_writer;

namespace {

enum : SInt16 { kAdd = 1, kDone = 2, kName = 3, kSwatch = 4, kCount = 5, kWord = 6 };
constexpr SInt16 kDropperCursor = 204;

DialogPtr g_dialog = nullptr;
// The last colour clicked, top byte clear; black until the first click.
UInt32 g_picked = 0;

void to_pstring(const std::string& s, Str255 out) {
  out[0] = UInt8(s.size() > 255 ? 255 : s.size());
  std::memcpy(out + 1, s.data(), out[0]);
}

// Also proposes the next name: with 3 colours in the set the fields read 3 and Color 4, the name
// selected so that typing replaces it.
void show_count() {
  const SInt16 n = current_color_set.count;
  Str255 text;
  to_pstring(std::to_string(n), text);
  SetIText(dialog_item_handle(g_dialog, kCount), text);
  Str255 word;
  word[0] = 0;
  GetIndString(word, res::string_list::message, n == 1 ? res::message::color_word : res::message::colors_word);
  SetIText(dialog_item_handle(g_dialog, kWord), word);
  Str255 name;
  to_pstring("Color " + std::to_string(n + 1), name);
  SetIText(dialog_item_handle(g_dialog, kName), name);
  SelIText(g_dialog, kName, 0, 32767);
}

void add_picked() {
  Str255 typed;
  GetIText(dialog_item_handle(g_dialog, kName), typed);
  const std::string name(reinterpret_cast<const char*>(typed + 1), typed[0]);
  ColorSetEntry e;
  // Colour and name must both be new; a match on either refuses the entry and keeps the typed
  // text.
  if (find_set_color(g_picked, &e) || find_set_color_name(name.c_str(), &e)) {
    show_message(res::message::color_name_taken);
    frame_default_button(g_dialog);
    return;
  }
  // A picked colour maps to itself.
  if (!add_set_color(name.c_str(), g_picked & 0x00FFFFFFu, g_picked & 0x00FFFFFFu)) {
    show_message(res::message::out_of_memory);
    return;
  }
  show_count();
}

// True when the layout dialog was confirmed with values it accepts.
bool ask_layout(ColorSetLayout* l) {
  DialogPtr d = new_dialog_centred(res::dialog::color_set_layout, nullptr, vx_in_front());
  if (!d) return false;
  // In the order of dialog items 3 to 8, which the loops below rely on.
  SInt16* fields[6] = {&l->rows, &l->columns, &l->width, &l->height, &l->text_height, &l->spacing};
  for (int i = 0; i < 6; ++i) set_int_field(dialog_item_handle(d, SInt16(3 + i)), *fields[i]);
  SelIText(d, 3, 0, 32767);
  ShowWindow(d);
  frame_default_button(d);
  bool ok = false;
  for (;;) {
    SInt16 item = 0;
    run_modal_dialog(nullptr, &item);
    if (item == 2) break;
    if (item != 1) continue;
    // Values collect in v and reach the layout once the six have passed, so Cancel or a bad field
    // leaves it unchanged. Spacing may be 0, text height may be negative, the others start at 1.
    SInt16 v[6];
    bool good = true;
    for (int i = 0; i < 6; ++i)
      good &= get_int_field(dialog_item_handle(d, SInt16(3 + i)), &v[i], i == 5 ? 0 : i == 4 ? -32768 : 1, 32767);
    if (!good) continue;
    for (int i = 0; i < 6; ++i) *fields[i] = v[i];
    ok = true;
    break;
  }
  DisposeDialog(d);
  return ok;
}

void export_set() {
  Str255 prompt, default_name;
  prompt[0] = default_name[0] = 0;
  GetIndString(prompt, res::string_list::message, res::message::save_color_set_prompt);
  GetIndString(default_name, res::string_list::message, res::message::untitled);
  std::string p(reinterpret_cast<char*>(prompt + 1), prompt[0]), dn(reinterpret_cast<char*>(default_name + 1), default_name[0]);
  char name[256] = {};
  if (!put_file_named(p.c_str(), name, dn.c_str())) return;
  ColorSetLayout layout{10, 10, 20, 20, 14, 1};
  // Leaving this dialog or the file dialog unconfirmed ends the export before the text is made.
  if (!ask_layout(&layout)) return;
  const std::string text = color_set_text(layout);
  if (color_set_text_writer.ask(OSErr(-1), name, last_file_volume, &text) != noErr)
    show_message(res::message::file_not_written_disk_full);
}

}  // namespace

void DC_USER_ITEM_PROC(WindowPtr d, SInt16 item) {
  if (item != kSwatch) return;
  Rect r = dialog_item_rect(d, kSwatch);
  set_fore_colour_rgb(g_picked & 0x00FFFFFFu);
  PaintRect(&r);
  set_fore_colour_rgb(0);
  FrameRect(&r);
}

void pick_color_set_colors() {
  g_dialog = GetNewDialog(res::dialog::color_set_picking, nullptr, vx_in_front());
  if (!g_dialog) return;
  // Freed after the dialog exists, so a failed GetNewDialog keeps the current set.
  free_color_set();
  g_picked = 0;
  SetPort(g_dialog);
  make_user_item(g_dialog, kSwatch, DC_USER_ITEM_PROC);
  show_count();
  show_effect_dialog(g_dialog);
  HiliteMenu(0);
  for (bool done = false; !done;) {
    EventRecord e;
    WaitNextEvent(everyEvent, &e, 10, nullptr);
    WindowPtr w = nullptr;
    const SInt16 part = e.what == mouseDown ? FindWindow(e.where, &w) : 0;
    // Picture clicks are taken here, before the dialog or the router can see them.
    if (e.what == mouseDown && part == inContent && w && w == current_picture_window && current_picture) {
      // GlobalToLocal converts for the current port, so the picture window has to be set first.
      SetPort(w);
      Point local = e.where;
      GlobalToLocal(&local);
      const Point at = window_to_image_point(current_picture, local);
      // A click beside the image keeps the previous colour.
      if (at.h >= 0 && at.v >= 0 && at.h < current_picture->width && at.v < current_picture->height) {
        g_picked = pixel_with_floaters_at(current_picture, at.h, at.v) & 0x00FFFFFFu;
        if (CursHandle c = GetCursor(kDropperCursor); c && *c) SetCursor(*c);
      }
      // InvalRect marks the current port, so the dialog must be set again.
      SetPort(g_dialog);
      Rect r = dialog_item_rect(g_dialog, kSwatch);
      InvalRect(&r);
      continue;
    }
    if ((e.what == keyDown || e.what == autoKey) && IsDialogEvent(&e)) {
      const char c = char(e.message & charCodeMask);
      // Return and Enter add a colour and leave the dialog open; Escape ends the loop, and the
      // export still follows.
      if (c == 13 || c == 3) {
        add_picked();
        continue;
      }
      if (c == 27) break;
    }
    if (e.what != mouseDown || w == g_dialog) {
      if (e.what != nullEvent && IsDialogEvent(&e) &&
          (e.what != updateEvt || reinterpret_cast<WindowPtr>(e.message) == g_dialog)) {
        DialogPtr hit = nullptr;
        SInt16 item = 0;
        // A press outside the dialog's content, such as in its title bar, is not for DialogSelect
        // and goes to the router, whose false answer ends the loop.
        if (e.what == mouseDown && part != inContent) {
          if (!route_effect_dialog_event(&e, g_dialog, false, nullptr)) break;
          continue;
        }
        if (DialogSelect(&e, &hit, &item) && hit == g_dialog) {
          if (item == kAdd) add_picked();
          if (item == kDone) done = true;
        }
        continue;
      }
    }
    if (!route_effect_dialog_event(&e, g_dialog, false, nullptr)) break;
  }
  DisposeDialog(g_dialog);
  g_dialog = nullptr;
  // The disposed dialog may still be the current port, so the picture window is set before more
  // drawing.
  if (current_picture_window) SetPort(current_picture_window);
  export_set();
  menus_changed();
}
