// The text tool's dialogs: point size and font (65), the installed TrueType
// font (66), and the Type 1 font file choice.
#include <cstring>

#include "picture/picture_globals.h"
#include "platform/controls/controls.h"
#include "platform/dialogs/dialogs.h"
#include "platform/menus/menus.h"
#include "platform/quickdraw/ports.h"
#include "platform/resources/resources.h"
#include "platform/wm/windows.h"
#include "resources/resource_ids.h"
#include "selection/text_font.h"
#include "selection/text_tool.h"
#include "selection/truetype_outline.h"
#include "selection/type1_font.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/dialog_events.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/file_dialogs.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/number_fields.h"
#include "shell/framework/popups.h"

namespace {

enum : SInt16 { kOk = 1, kCancel = 2, kSize = 3, kFontName = 4, kType1 = 5, kTrueType = 6, kNoFont = 7 };
enum : SInt16 { kFontPopup = 3 };
constexpr SInt16 kTrueTypeMenu = 30;

SInt16 type1_folder_volume = 0;

ControlHandle button(DialogPtr d, SInt16 item) { return reinterpret_cast<ControlHandle>(dialog_item_handle(d, item)); }

void show_font(DialogPtr d) {
  static const UInt8 kNone[] = {0};
  SetIText(dialog_item_handle(d, kFontName), text_font_ready() ? text_font_name : kNone);
  HiliteControl(button(d, kNoFont), text_font_ready() ? 0 : 255);
}

}  // namespace

bool choose_type1_font() {
  Str255 prompt;
  GetIndString(prompt, res::string_list::message, res::message::open_type1_font_prompt);
  char cprompt[256], cname[256];
  std::memcpy(cprompt, prompt + 1, prompt[0]);
  cprompt[prompt[0]] = 0;
  const OSType saved[2] = {open_file_types[0], open_file_types[1]};
  open_file_types[0] = FOURCC("LWFN");
  open_file_types[1] = 0;
  if (type1_folder_volume) SetVol(nullptr, type1_folder_volume);
  const bool chosen = get_file_of_type(cprompt, cname);
  open_file_types[0] = saved[0];
  open_file_types[1] = saved[1];
  if (!chosen) return false;
  type1_folder_volume = last_file_volume;
  Str255 name;
  name[0] = UInt8(std::strlen(cname));
  std::memcpy(name + 1, cname, name[0]);
  show_watch_cursor();
  const bool loaded = load_type1_font(name, type1_folder_volume);
  show_arrow_cursor();
  return loaded;
}

bool run_truetype_font_dialog() {
  DialogPtr d = new_dialog_centred(res::dialog::truetype_font, nullptr, reinterpret_cast<WindowPtr>(-1));
  if (!d) return false;
  const WindowPtr w = reinterpret_cast<WindowPtr>(d);
  const SInt16 fonts = count_truetype_fonts();
  MenuHandle menu = NewMenu(kTrueTypeMenu, reinterpret_cast<ConstStringPtr>("\x08TrueType"));
  for (SInt16 i = 1; i <= fonts; ++i) {
    Str255 name;
    truetype_font_name(i, name);
    if (!name[0]) continue;
    // Appended blank and then named, so characters such as ';' stay in the name.
    AppendMenu(menu, reinterpret_cast<ConstStringPtr>("\x01 "));
    SetItem(menu, CountMItems(menu), name);
  }
  SInt16 choice = 1;
  popup_list_init(w);
  PopupControl popup{};
  popup_attach(&popup, w, res::dialog::truetype_font, kFontPopup, -1, kTrueTypeMenu, menu, &choice,
               POPUP_DIALOG_UPDATE, true);
  const bool any = CountMItems(menu) > 0;
  if (!any) {
    popup_disable(&popup);
    HiliteControl(button(d, kOk), 255);
  }
  ShowWindow(w);
  SetPort(reinterpret_cast<GrafPtr>(d));
  frame_default_button(d);
  bool chosen = false;
  for (;;) {
    SInt16 hit = 0;
    run_modal_dialog(nullptr, &hit);
    if (hit == kCancel) break;
    if (hit == kOk && any) {
      Str255 name;
      GetItem(menu, choice, name);
      set_text_font_name(name);
      chosen = true;
      break;
    }
    if (hit == kFontPopup && any) popup_track_click(&popup);
  }
  popup_list_dispose(w);
  DisposDialog(d);
  return chosen;
}

void run_point_size_dialog() {
  if (text_caret_shown) toggle_text_caret(current_picture);
  show_arrow_cursor();
  DialogPtr d = new_dialog_centred(res::dialog::text_size, nullptr, reinterpret_cast<WindowPtr>(-1));
  if (!d) return;
  const WindowPtr w = reinterpret_cast<WindowPtr>(d);
  set_int_field(dialog_item_handle(d, kSize), text_point_size);
  SelIText(d, kSize, 0, 32767);
  if (count_truetype_fonts() == 0) HiliteControl(button(d, kTrueType), 255);
  show_font(d);
  ShowWindow(w);
  SetPort(reinterpret_cast<GrafPtr>(d));
  frame_default_button(d);
  for (;;) {
    SInt16 hit = 0;
    run_modal_dialog(nullptr, &hit);
    if (hit == kCancel) break;
    if (hit == kOk) {
      SInt16 size = 0;
      if (!get_int_field(dialog_item_handle(d, kSize), &size, kLeastPointSize, kMostPointSize)) {
        SelIText(d, kSize, 0, 32767);
        continue;
      }
      text_point_size = size;
      update_text_glyph_size();
      break;
    }
    if (hit == kType1 || hit == kTrueType || hit == kNoFont) {
      if (hit == kType1) choose_type1_font();
      else if (hit == kTrueType) run_truetype_font_dialog();
      else drop_text_font();
      SetPort(reinterpret_cast<GrafPtr>(d));
      show_font(d);
    }
  }
  DisposDialog(d);
}
