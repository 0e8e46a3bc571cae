/*
 * Asks for the name a recorded stream is stored under and for the recording options.
 * ask_stream_name first turns the proposed name into a free one, then shows it for editing while
 * name_filter holds typing to the length limit. On OK the name is looked up with
 * find_stored_stream, and a taken one goes through confirm_stream_replace. The same lookup serves
 * the proposal and the final check, so both follow one idea of what counts as taken.
 */
#include "session/session_name_dialog.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/dialogs/dialogs.h"
#include "platform/events/events.h"
#include "platform/osutils/osutils.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/ports.h"
#include "platform/resources/resources.h"
#include "platform/wm/windows.h"
#include "resources/resource_ids.h"
#include "session/recording/session_recorder.h"
#include "shell/framework/dialog_events.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/messages.h"
#include "shell/framework/strings.h"

namespace {

// Two of these share the number 3 because they belong to different dialogs.
constexpr SInt16 kOkItem = 1, kCancelItem = 2, kNameItem = 3, kBrushStateBox = 3;

// Adds a number until the name is free: if "Sketch" is taken it tries "Sketch 2", then "Sketch 3".
// The search gives up after 9999, so the result may still be taken; the check on OK deals with
// that.
void make_unique(SessionStreamKind kind, StringPtr name) {
  if (name[0] > kMaxStreamName) name[0] = kMaxStreamName;
  // The number goes onto this copy of the first name, so a second try gives "Sketch 3" and not
  // "Sketch 2 3".
  Str255 base;
  copy_pstring(base, name);
  SInt16 id;
  for (int n = 2; find_stored_stream(kind, name, &id) && n < 10000; ++n) {
    std::string suffix = " " + std::to_string(n);
    // A long name is shortened to make room: 63 characters keep 61 before " 2" and 60 before "
    // 10".
    size_t keep = std::min<size_t>(base[0], kMaxStreamName - suffix.size());
    name[0] = UInt8(keep + suffix.size());
    std::memcpy(name + 1, base + 1, keep);
    std::memcpy(name + 1 + keep, suffix.data(), suffix.size());
  }
}

Handle item_handle(DialogPtr d, SInt16 item) {
  SInt16 type = 0;
  Handle h = nullptr;
  Rect box;
  GetDItem(d, item, &type, &h, &box);
  return h;
}

// Typing that would make the name longer than 63 characters is refused
// as it happens; the selection counts as replaced.
Boolean name_filter(DialogPtr d, EventRecord* ev, SInt16*) {
  if (ev->what != keyDown && ev->what != autoKey) return false;
  if (ev->modifiers & cmdKey) return false;
  UInt8 ch = UInt8(ev->message & charCodeMask);
  if (ch < 32 || ch == 127) return false;  // editing and moving keys
  DialogPeek p = vx_dialog_peek(d);
  // editField holds the item number less one.
  if (p->editField != kNameItem - 1 || !p->textH) return false;
  const TERec& te = **p->textH;
  // With 63 characters and 5 selected the count is 58 and the key passes; with none selected it is
  // 63 and the key is refused.
  if (te.teLength - (te.selEnd - te.selStart) < kMaxStreamName) return false;
  SysBeep(1);
  // False lets the dialog go on with the event, so it is turned into a null event to keep the
  // character out of the field.
  ev->what = nullEvent;
  return false;
}

void present(DialogPtr d) {
  SetCursor(&qd.arrow);
  frame_default_button(d);
}

}  // namespace

// An empty name is never found. *id is written only when the stream exists.
bool find_stored_stream(SessionStreamKind kind, ConstStringPtr name, SInt16* id) {
  SInt16 file = session_stream_file(kind);
  if (file < 0 || name[0] == 0) return false;
  SInt16 saved = CurResFile();
  UseResFile(file);
  // With loading off the lookup finds the resource without reading its data. It has to be on again
  // before other code asks for resources.
  SetResLoad(false);
  // Get1NamedResource searches only the current resource file, so the kind's own file is made
  // current first.
  Handle h = Get1NamedResource(kind == kSessionStreamLook ? kLookFirstChunkType : kSessionFirstChunkType, name);
  SetResLoad(true);
  if (h) {
    ResType t;
    GetResInfo(h, id, &t, nullptr);
  }
  UseResFile(saved);
  return h != nullptr;
}

// The name is changed in place before the dialog appears, so after a cancel it holds the proposed
// name and not the caller's.
StreamNameAnswer ask_stream_name(SessionStreamKind kind, StringPtr name, bool* replace) {
  *replace = false;
  make_unique(kind, name);
  SInt16 id = kind == kSessionStreamLook ? res::dialog::look_name : res::dialog::session_name;
  DialogPtr d = new_dialog_centred(id, nullptr, reinterpret_cast<WindowPtr>(-1));
  if (!d) return kStreamNameNoDialog;
  SetIText(item_handle(d, kNameItem), name);
  SelIText(d, kNameItem, 0, 32767);
  ShowWindow(d);
  present(d);
  StreamNameAnswer answer = kStreamNameCancelled;
  for (;;) {
    SInt16 item = 0;
    run_modal_dialog(name_filter, &item);
    if (item == kCancelItem) break;
    if (item != kOkItem) continue;
    Str255 typed;
    GetIText(item_handle(d, kNameItem), typed);
    // Pasted text does not pass the key check in name_filter. It is cut before the lookup so that
    // the name tested is the name returned.
    if (typed[0] > kMaxStreamName) typed[0] = kMaxStreamName;
    SInt16 id;
    if (typed[0] == 0) {
      SysBeep(1);  // a stream needs a name to be found again
      continue;
    }
    if (find_stored_stream(kind, typed, &id)) {
      if (!confirm_stream_replace(kind, typed)) {
        SelIText(d, kNameItem, 0, 32767);  // ready to be typed over
        present(d);
        continue;
      }
      *replace = true;
    }
    copy_pstring(name, typed);
    answer = kStreamNameChosen;
    break;
  }
  DisposDialog(d);
  return answer;
}

// ParamText has to come before the alert, whose text takes the name from it.
bool confirm_stream_replace(SessionStreamKind kind, ConstStringPtr name) {
  ParamText(name, nullptr, nullptr, nullptr);
  SInt16 alert = kind == kSessionStreamLook ? res::alert::look_name_taken : res::alert::session_name_taken;
  return stop_alert(alert) == kOkItem;
}

// Cancel, or a dialog that cannot be made, gives back the value passed in.
bool ask_recording_options(bool record_brush_state) {
  DialogPtr d = new_dialog_centred(res::dialog::recording_options, nullptr, reinterpret_cast<WindowPtr>(-1));
  if (!d) return record_brush_state;
  auto box = reinterpret_cast<ControlHandle>(item_handle(d, kBrushStateBox));
  if (box) SetCtlValue(box, record_brush_state ? 1 : 0);
  ShowWindow(d);
  present(d);
  bool result = record_brush_state;
  for (;;) {
    SInt16 item = 0;
    run_modal_dialog(nullptr, &item);
    if (item == kBrushStateBox && box) {
      // The Dialog Manager reports a click on a check box but does not change it, so the value is
      // flipped here.
      SetCtlValue(box, GetCtlValue(box) ? 0 : 1);
    } else if (item == kOkItem) {
      if (box) result = GetCtlValue(box) != 0;
      break;
    } else if (item == kCancelItem) {
      break;
    }
  }
  DisposDialog(d);
  return result;
}
