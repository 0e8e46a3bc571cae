// Modal dialogs: the answer queue first (headless), otherwise the event
// loop that feeds the dialog its events until an item is hit.
#include <cctype>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/dialogs/dialog_internal.h"
#include "platform/events/events.h"
#include "platform/host/answers.h"
#include "platform/host/drive.h"
#include "platform/host/host.h"
#include "platform/osutils/clock.h"
#include "platform/osutils/osutils.h"
#include "platform/quickdraw/quickdraw.h"
#include "platform/quickdraw/regions.h"
#include "platform/win/message.h"
#include "platform/wm/windows.h"

namespace dlg {
namespace {

enum : UInt8 { kEnter = 3, kReturn = 13, kEscape = 27 };
// Between events the loop sleeps this long: the caret still blinks on time.
constexpr UInt32 kSleepTicks = 10;

// A count rather than a flag: a filter or window procedure may run a second dialog inside the
// first, and vx_modal_loop_running must stay true when the inner one ends.
int g_modal_depth = 0;

// The title is a length byte followed by its characters, so the string starts at byte 1 and takes
// its size from byte 0.
std::string title_of(ControlHandle c) {
  return std::string(reinterpret_cast<const char*>((*c)->contrlTitle + 1), (*c)->contrlTitle[0]);
}

// Case is ignored. Only b, the control's title, is trimmed, hence the copy: the answer "save" fits
// a button titled "Save...".
bool same_name(const std::string& a, std::string b) {
  // A button's title may end in an ellipsis the script leaves out.
  if (b.size() >= 3 && b.compare(b.size() - 3, 3, "...") == 0) b.resize(b.size() - 3);
  // The single-character ellipsis of the Mac Roman set.
  if (!b.empty() && UInt8(b.back()) == 0xC9) b.pop_back();
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(UInt8(a[i])) != std::tolower(UInt8(b[i]))) return false;
  return true;
}

// Cancel item 0 means the dialog has none; the default item is chosen instead.
SInt16 fallback_item(DialogPtr d) {
  DialogPeek p = vx_dialog_peek(d);
  return p->vxCancelItem ? p->vxCancelItem : p->aDefItem;
}

// Gives the control only if it can be pressed now: present, enabled, not dimmed (hilite 255) and
// shown. The key shortcuts go through here, so Return cannot choose a dimmed default button.
ControlHandle button_of(DialogPtr d, SInt16 item) {
  DialogItem* it = item_at(d, item);
  if (!it || !is_control(*it) || (it->type & itemDisable)) return nullptr;
  ControlHandle c = reinterpret_cast<ControlHandle>(it->handle);
  return c && (*c)->contrlHilite != 255 && !hidden(*it) ? c : nullptr;
}

// A key choice has no mouse press to draw the button pressed, so it is highlighted briefly here;
// without the pause the change would hardly be seen.
void flash(ControlHandle c) {
  HiliteControl(c, inButton);
  vx_clock_sleep(8);
  HiliteControl(c, 0);
}

// Nothing can come: a headless screen with no script and no input waiting.
bool nobody_can_answer() {
  return host_is_headless() && !host_drive_active() && !host_input_pending() && vx_events_queued() == 0;
}

// Update regions (global) of windows behind the dialog that nobody painted
// while it ran: they are given back when it ends, for the event loop.
struct Deferred {
  // The window may be closed before the dialog ends, so check still_open before using it. The
  // entry owns its region until give_back disposes of it.
  WindowPtr window;
  RgnHandle area;
};

// Only compares w with the windows in the list and never reads through it, so a pointer to a
// closed window may be passed.
bool still_open(WindowPtr w) {
  for (WindowPtr o = vx_wm_window_list(); o; o = reinterpret_cast<WindowPtr>(vx_peek(o)->nextWindow))
    if (o == w) return true;
  return false;
}

// A window behind the dialog is painted by its own window procedure; what
// that leaves unpainted must not come back as the next event at once.
void update_behind(WindowPtr w, std::vector<Deferred>* deferred) {
  // SendMessage returns after the window procedure has handled WM_PAINT, so what updateRgn holds
  // afterwards is the part left unpainted.
  if (void* h = vx_wm_hwnd_of(w)) SendMessage(static_cast<HWND>(h), WM_PAINT, 0, 0);
  RgnHandle left = vx_peek(w)->updateRgn;
  if (!still_open(w) || !left || EmptyRgn(left)) return;
  // Each window has one entry: a later remainder is merged into the area already kept for it.
  for (Deferred& d : *deferred)
    if (d.window == w) {
      UnionRgn(d.area, left, d.area);
      SetEmptyRgn(left);
      return;
    }
  RgnHandle keep = NewRgn();
  CopyRgn(left, keep);
  // While this region is non-empty the window is reported for update again on each pass, and the
  // loop would never reach the null event that lets it notice nobody can answer.
  SetEmptyRgn(left);
  deferred->push_back({w, keep});
}

// Joins the kept area to the window's present update region, which may have grown meanwhile.
// Regions of closed windows are disposed of too.
void give_back(std::vector<Deferred>& deferred) {
  for (Deferred& d : deferred) {
    if (still_open(d.window)) UnionRgn(vx_peek(d.window)->updateRgn, d.area, vx_peek(d.window)->updateRgn);
    DisposeRgn(d.area);
  }
  deferred.clear();
}

SInt16 run_modal_loop(DialogPtr d, ModalFilterProcPtr filter, std::vector<Deferred>* deferred);

}  // namespace

// Builds the text the host matches answers against, for example "alert 6: Save changes? [Yes]
// [No]". Hidden items are left out, and static texts appear with their ParamText substitutions.
std::string describe(DialogPtr d) {
  DialogPeek p = vx_dialog_peek(d);
  std::string s = std::string(p->vxIsAlert ? "alert " : "dialog ") + std::to_string(p->vxResID) + ":";
  for (SInt16 i = 1; i <= count_of(d); ++i) {
    const DialogItem& it = items_of(d)[i - 1];
    if (hidden(it)) continue;
    // Drops the itemDisable bit (128), so a disabled static text, 136, still counts as statText,
    // 8.
    SInt16 kind = SInt16(it.type & 0x7F);
    if (kind == statText || kind == editText) {
      Str255 t;
      vx_dialog_item_text(d, i, t);
      if (t[0]) s += " " + std::string(reinterpret_cast<char*>(t + 1), t[0]);
    } else if (is_control(it) && it.handle) {
      s += " [" + title_of(reinterpret_cast<ControlHandle>(it.handle)) + "]";
    }
  }
  return s;
}

// The shown items' kinds and screen rectangles, for tests reading a
// screenshot: "items of dialog N: 1 button L T R B, 2 text L T R B, ...".
std::string item_places(DialogPtr d) {
  DialogPeek p = vx_dialog_peek(d);
  std::string s = std::string("items of ") + (p->vxIsAlert ? "alert " : "dialog ") + std::to_string(p->vxResID) + ":";
  // LocalToGlobal converts from the current port, so d must be that port while the corners are
  // converted.
  PortSave port(d);
  for (SInt16 i = 1; i <= count_of(d); ++i) {
    const DialogItem& it = items_of(d)[i - 1];
    if (hidden(it)) continue;
    const SInt16 kind = SInt16(it.type & 0x7F);
    const char* name = kind == statText                  ? "text"
                       : kind == editText                ? "edit"
                       : kind == ctrlItem + btnCtrl      ? "button"
                       : kind == ctrlItem + chkCtrl      ? "check"
                       : kind == ctrlItem + radCtrl      ? "radio"
                       : kind == iconItem                ? "icon"
                       : kind == picItem                 ? "picture"
                       : kind == userItem                ? "user"
                                                         : "other";
    Point tl = {it.rect.top, it.rect.left}, br = {it.rect.bottom, it.rect.right};
    LocalToGlobal(&tl);
    LocalToGlobal(&br);
    // The trailing colon marks the first item listed. Testing i == 1 would go wrong when item 1 is
    // hidden.
    s += std::string(s.back() == ':' ? " " : ", ") + std::to_string(i) + " " + name + " " + std::to_string(tl.h) + " " + std::to_string(tl.v) + " " +
         std::to_string(br.h) + " " + std::to_string(br.v);
  }
  return s;
}

// Returns true with an item when the dialog is settled without events, false when run_modal has to
// run it. An interactive answer is remembered in the record, so later ModalDialog calls for this
// dialog do not ask the host again.
bool take_answer(DialogPtr d, SInt16* item) {
  DialogPeek p = vx_dialog_peek(d);
  *item = 0;
  if (!p->vxLogged) {
    p->vxLogged = true;
    vx_log("dialogs", "shown " + describe(d));
    vx_log("dialogs", item_places(d));
  }
  if (p->vxInteractive) return false;
  HostAnswer a;
  std::string what = describe(d);
  switch (host_take_answer(what, &a)) {
    case HostAnswerResult::Interactive: p->vxInteractive = true; return false;
    case HostAnswerResult::Unanswered: *item = fallback_item(d); return true;
    case HostAnswerResult::Answered: break;
  }
  // An answer that fits no item breaks out of the switch and gets fallback_item, so "cancelled" in
  // the log can mean the default item when there is no cancel item.
  switch (a.kind) {
    case HostAnswerKind::Item:
      if (a.item >= 1 && a.item <= count_of(d)) {
        *item = SInt16(a.item);
        return true;
      }
      vx_log("dialogs", what + ": no item " + std::to_string(a.item) + ", cancelled");
      break;
    case HostAnswerKind::Button:
      for (SInt16 i = 1; i <= count_of(d); ++i) {
        const DialogItem& it = items_of(d)[i - 1];
        if (is_control(it) && it.handle && same_name(a.text, title_of(reinterpret_cast<ControlHandle>(it.handle)))) {
          *item = i;
          return true;
        }
      }
      vx_log("dialogs", what + ": no button " + a.text + ", cancelled");
      host_answer_does_not_fit(a, std::string(p->vxIsAlert ? "alert " : "dialog ") + std::to_string(p->vxResID) +
                                      " has no button \"" + a.text + "\"");
      break;
    case HostAnswerKind::Cancel: break;
    default: vx_log("dialogs", what + ": the answer is not an item, cancelled"); break;
  }
  *item = fallback_item(d);
  return true;
}

// The loop returns from several places; keeping the depth count and the deferred regions out here
// means each of those returns restores both.
SInt16 run_modal(DialogPtr d, ModalFilterProcPtr filter) {
  std::vector<Deferred> deferred;
  ++g_modal_depth;
  SInt16 item = run_modal_loop(d, filter, &deferred);
  --g_modal_depth;
  give_back(deferred);
  return item;
}

namespace {

// Each event goes to the filter first, then to the button keys, and then to handle_event; the loop
// ends when one of them yields an item or when nobody can answer.
SInt16 run_modal_loop(DialogPtr d, ModalFilterProcPtr filter, std::vector<Deferred>* deferred) {
  DialogPeek p = vx_dialog_peek(d);
  for (;;) {
    EventRecord ev;
    if (!WaitNextEvent(everyEvent, &ev, kSleepTicks, nullptr)) ev.what = nullEvent;
    SInt16 item = 0;
    if (filter) {
      GrafPtr saved;
      // The filter may change the current port, so the caller's port is put back before anything
      // else draws.
      GetPort(&saved);
      bool taken = filter(d, &ev, &item);
      SetPort(saved);
      if (taken) return item;
    }
    switch (ev.what) {
      case keyDown:
      case autoKey: {
        UInt8 ch = UInt8(ev.message & charCodeMask);
        // With no usable default button the key goes on to handle_event like any other.
        if (ch == kReturn || ch == kEnter) {
          if (ControlHandle c = button_of(d, p->aDefItem)) {
            flash(c);
            return p->aDefItem;
          }
        }
        if (ch == kEscape || ((ev.modifiers & cmdKey) && ch == '.')) {
          if (ControlHandle c = button_of(d, p->vxCancelItem)) {
            flash(c);
            return p->vxCancelItem;
          }
        }
        // Other Command keys stop here, so they never reach handle_event as typing.
        if (ev.modifiers & cmdKey) break;
        if (handle_event(d, ev, &item, true)) return item;
        break;
      }
      case mouseDown: {
        WindowPtr w = nullptr;
        SInt16 part = FindWindow(ev.where, &w);
        if (w == d && part == inContent) {
          if (handle_event(d, ev, &item, true)) return item;
        } else if (w == d && part == inDrag) {
          Rect bounds = (*GetGrayRgn())->rgnBBox;
          DragWindow(d, ev.where, &bounds);
        } else {
          SysBeep(1);  // a modal dialog answers no other window
        }
        break;
      }
      case updateEvt: {
        WindowPtr u = reinterpret_cast<WindowPtr>(ev.message);
        if (vx_is_dialog(u)) {
          // BeginUpdate narrows visRgn to the area needing redraw and empties the update region,
          // so UpdtDialog must run before EndUpdate restores visRgn. The window can be any dialog,
          // not just d.
          BeginUpdate(u);
          UpdtDialog(u, u->visRgn);
          EndUpdate(u);
        } else {
          update_behind(u, deferred);
        }
        break;
      }
      default:
        handle_event(d, ev, &item, true);
        // A null event means no input or update was left to deliver. Ending here keeps an
        // unattended headless run from looping forever.
        if (ev.what == nullEvent && nobody_can_answer()) {
          std::string what = describe(d);
          vx_log("dialogs", what + ": nobody can answer, cancelled");
          return fallback_item(d);
        }
        break;
    }
  }
}

}  // namespace
}  // namespace dlg

using namespace dlg;

bool vx_modal_loop_running() { return g_modal_depth > 0; }

// Handles one item per call and leaves the dialog open, so the program calls again until it gets
// the item it wants. itemHit may be null.
void ModalDialog(ModalFilterProcPtr filterProc, SInt16* itemHit) {
  WindowPtr d = FrontWindow();
  if (!vx_is_dialog(d)) d = vx_wm_active_window();
  // Not shown yet: the dialog made last is the one being run.
  if (!vx_is_dialog(d)) d = newest_open();
  if (!vx_is_dialog(d)) {
    vx_log("dialogs", "ModalDialog without a dialog in front");
    if (itemHit) *itemHit = 0;
    return;
  }
  SInt16 item = 0;
  if (!take_answer(d, &item)) item = run_modal(d, filterProc);
  if (itemHit) *itemHit = item;
}
