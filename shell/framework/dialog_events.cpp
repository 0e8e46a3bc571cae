#include "shell/framework/dialog_events.h"

#include <vector>

#include "platform/controls/controls.h"
#include "platform/dialogs/dialogs.h"
#include "platform/quickdraw/ports.h"
#include "platform/textedit/textedit.h"

SInt16 modal_dialog_running = 0;
Boolean cancel_requested = false;

namespace {

constexpr SInt16 kHiddenLeft = 8192;  // hidden items are moved this far right

bool is_tab_target(DialogPtr dialog, SInt16 n) {
  SInt16 type = 0;
  Handle h = nullptr;
  Rect box;
  GetDItem(dialog, n, &type, &h, &box);
  return (type & ~itemDisable) == editText && !(type & itemDisable) && box.left < kHiddenLeft;
}

// The next enabled, shown edit field after the active one, wrapping once.
SInt16 next_edit_field(DialogPtr dialog, SInt16 active) {
  SInt16 count = vx_count_ditems(dialog);
  for (SInt16 step = 1; step <= count; ++step) {
    SInt16 n = SInt16((active - 1 + step) % count + 1);
    if (is_tab_target(dialog, n)) return n;
  }
  return active;
}

Boolean mouse_down(EventRecord* event, DialogPtr dialog, SInt16* item) {
  Point local = event->where;
  GlobalToLocal(&local);
  SInt16 n = FindDItem(dialog, local);
  if (n <= 0) return false;
  SInt16 type = 0;
  Handle h = nullptr;
  Rect box;
  GetDItem(dialog, n, &type, &h, &box);
  if (type & itemDisable) return false;
  *item = n;
  SInt16 kind = SInt16(type & ~itemDisable);
  if (kind >= ctrlItem && kind <= ctrlItem + resCtrl) {
    auto control = reinterpret_cast<ControlHandle>(h);
    if (!control || (*control)->contrlHilite == 255) return false;
    return TrackControl(control, local, nullptr) != 0;
  }
  if (kind == editText) {
    SInt16 hit = 0;
    DialogPtr which = dialog;
    DialogSelect(event, &which, &hit);  // makes the field active and places the caret
  }
  return true;
}

}  // namespace

Boolean handle_dialog_event(EventRecord* event, WindowPtr dialog, SInt16* item) {
  GrafPtr saved;
  GetPort(&saved);
  SetPort(dialog);
  DialogPeek peek = vx_dialog_peek(dialog);
  Boolean answer = false;
  switch (event->what) {
    case mouseDown:
      answer = mouse_down(event, dialog, item);
      break;
    case keyDown:
    case autoKey:
      if (peek->editField >= 0 && peek->textH) {
        char c = char(event->message & charCodeMask);
        if (c == '\t') {
          SInt16 next = next_edit_field(dialog, SInt16(peek->editField + 1));
          SelIText(dialog, next, 0, 32767);
        } else {
          TEKey(c, peek->textH);
        }
        answer = true;
      }
      break;
    case updateEvt:
      BeginUpdate(dialog);
      UpdtDialog(dialog, dialog->visRgn);
      EndUpdate(dialog);
      break;
    case activateEvt:
      if (peek->editField >= 0 && peek->textH) {
        if (event->modifiers & activeFlag) TEActivate(peek->textH);
        else TEDeactivate(peek->textH);
      }
      break;
    default:
      if (peek->editField >= 0 && peek->textH) TEIdle(peek->textH);
  }
  SetPort(saved);
  return answer;
}

Boolean user_cancelled() {
  StillDown();  // lets pending input reach the queue
  // The queue is read through the Event Manager: the input events are taken
  // out in order and, when none is Command-period, put back as they were.
  constexpr UInt16 kInput = mDownMask | mUpMask | keyDownMask | keyUpMask | autoKeyMask;
  std::vector<EventRecord> taken;
  EventRecord ev;
  bool found = false;
  while (GetNextEvent(kInput, &ev)) {
    taken.push_back(ev);
    if (ev.what == keyDown && (ev.modifiers & cmdKey) && (ev.message & 0x7F) == '.') found = true;
  }
  if (found) {
    cancel_requested = true;  // the mouse and key input before and after it goes with it
  } else {
    for (const EventRecord& e : taken) vx_post_event_record(e);
  }
  return cancel_requested;
}

void run_modal_dialog(ModalFilterProcPtr filter, SInt16* item) {
  modal_dialog_running = 1;
  ModalDialog(filter, item);
  modal_dialog_running = 0;
}
