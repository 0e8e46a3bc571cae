// The Dialog Manager's handling of events in a dialog: clicks on items,
// keys for the active edit text (Tab moves between fields), updates and
// activation. Modeless dialogs get it through DialogSelect, modal ones
// through ModalDialog.
#include "platform/dialogs/dialog_internal.h"
#include "platform/events/events.h"
#include "platform/quickdraw/quickdraw.h"
#include "platform/textedit/textedit.h"

namespace dlg {
namespace {

enum : UInt8 { kTab = 9 };

// The next enabled, shown edit text after the active one, wrapping once.
SInt16 next_field(DialogPtr d) {
  SInt16 n = count_of(d), from = SInt16(vx_dialog_peek(d)->editField + 1);
  for (SInt16 k = 1; k <= n; ++k) {
    SInt16 i = SInt16((from - 1 + k) % n + 1);
    const DialogItem& it = items_of(d)[i - 1];
    if ((it.type & 0x7F) == editText && !(it.type & itemDisable) && !hidden(it)) return i;
  }
  return 0;
}

bool click(DialogPtr d, const EventRecord& ev, SInt16* itemHit) {
  PortSave port(d);
  Point local = ev.where;
  GlobalToLocal(&local);
  for (SInt16 i = 1; i <= count_of(d); ++i) {
    DialogItem it = items_of(d)[i - 1];
    if (!PtInRect(local, &it.rect)) continue;
    if (ControlHandle combo = combo_of(d, i)) {
      TrackControl(combo, local, nullptr);
      if (it.type & itemDisable) return false;
      *itemHit = i;
      return true;
    }
    if (it.type & itemDisable) return false;
    SInt16 kind = SInt16(it.type & 0x7F);
    if ((kind & 0x7C) == ctrlItem) {
      ControlHandle c = reinterpret_cast<ControlHandle>(it.handle);
      if (!c || (*c)->contrlHilite == 255) return false;
      if (!TrackControl(c, local, nullptr)) return false;
      *itemHit = i;
      return true;
    }
    if (kind == editText) {
      TEHandle te = vx_dialog_peek(d)->textH;
      activate_field(d, i);
      if (te) TEClick(local, (ev.modifiers & shiftKey) != 0, te);
    }
    *itemHit = i;
    return true;
  }
  return false;
}

bool key(DialogPtr d, const EventRecord& ev, SInt16* itemHit) {
  DialogPeek p = vx_dialog_peek(d);
  if (!p->textH || p->editField < 0) return false;
  UInt8 ch = UInt8(ev.message & charCodeMask);
  PortSave port(d);
  if (ch == kTab) {
    if (SInt16 next = next_field(d)) SelIText(d, next, 0, 32767);
  } else {
    TEKey(ch, p->textH);
  }
  *itemHit = SInt16(p->editField + 1);
  return true;
}

}  // namespace

bool handle_event(DialogPtr d, const EventRecord& ev, SInt16* itemHit, bool) {
  DialogPeek p = vx_dialog_peek(d);
  switch (ev.what) {
    case mouseDown: return click(d, ev, itemHit);
    case keyDown:
    case autoKey:
      if (ev.modifiers & cmdKey) return false;
      return key(d, ev, itemHit);
    case updateEvt:
      if (reinterpret_cast<WindowPtr>(ev.message) == d) {
        BeginUpdate(d);
        UpdtDialog(d, d->visRgn);
        EndUpdate(d);
      }
      return false;
    case activateEvt:
      if (reinterpret_cast<WindowPtr>(ev.message) == d && p->textH && p->editField >= 0) {
        PortSave port(d);
        if (ev.modifiers & activeFlag)
          TEActivate(p->textH);
        else
          TEDeactivate(p->textH);
      }
      return false;
    default:
      if (p->textH && p->editField >= 0) {
        PortSave port(d);
        TEIdle(p->textH);
      }
      return false;
  }
}

}  // namespace dlg

using namespace dlg;

namespace {
TEHandle active_text(DialogPtr d) {
  if (!vx_is_dialog(d)) return nullptr;
  DialogPeek p = vx_dialog_peek(d);
  return p->editField >= 0 ? p->textH : nullptr;
}
template <typename F>
void with_text(DialogPtr d, F f) {
  if (TEHandle te = active_text(d)) {
    PortSave port(d);
    f(te);
  }
}
}  // namespace

namespace {
// Keys go to the front window, unless that is a floating windoid with no
// text field of its own: then to the window below the windoids, so that a
// palette in front does not swallow what is typed into a dialog.
WindowPtr key_window() {
  WindowPtr front = FrontWindow();
  if (front && front != vx_wm_active_window() && !(vx_is_dialog(front) && active_text(front)))
    if (WindowPtr active = vx_wm_active_window()) return active;
  return front;
}
}  // namespace

Boolean IsDialogEvent(const EventRecord* ev) {
  if (!ev) return false;
  switch (ev->what) {
    case updateEvt:
    case activateEvt: return vx_is_dialog(reinterpret_cast<WindowPtr>(ev->message));
    case mouseDown: {
      WindowPtr w = nullptr;
      return FindWindow(ev->where, &w) == inContent && vx_is_dialog(w);
    }
    default: return vx_is_dialog(key_window());
  }
}

Boolean DialogSelect(const EventRecord* ev, DialogPtr* theDialog, SInt16* itemHit) {
  if (!ev) return false;
  DialogPtr d = nullptr;
  switch (ev->what) {
    case updateEvt:
    case activateEvt: d = reinterpret_cast<WindowPtr>(ev->message); break;
    case mouseDown: FindWindow(ev->where, &d); break;
    default: d = key_window(); break;
  }
  if (!vx_is_dialog(d)) return false;
  if (theDialog) *theDialog = d;
  SInt16 item = 0;
  bool hit = handle_event(d, *ev, &item, false);
  if (hit && itemHit) *itemHit = item;
  return hit;
}


void DlgCut(DialogPtr d) { with_text(d, TECut); }
void DlgCopy(DialogPtr d) { with_text(d, TECopy); }
void DlgPaste(DialogPtr d) { with_text(d, TEPaste); }
void DlgDelete(DialogPtr d) { with_text(d, TEDelete); }
