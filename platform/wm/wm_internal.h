// Shared inside the Window Manager: the list, the WMgrPort, activation
// bookkeeping and region helpers.
#pragma once
#include <deque>

#include "platform/quickdraw/quickdraw.h"
#include "platform/wm/windows.h"

namespace wmi {

// Layers, front to back.
enum class Layer { Modal = 0, Floating = 1, Document = 2 };
Layer layer_of(WindowPeek w);
// The low-memory globals the program reads (WMgrPort, GrayRgn, WindowList).
void publish_globals();

struct State {
  WindowPeek list = nullptr;  // front to back
  GrafPort wmgr_port;         // the whole screen, local = global
  bool wmgr_open = false;
  RgnHandle gray = nullptr;
  WindowPeek last_active = nullptr;  // the window the last activate event named
  struct Pending {
    WindowPeek window;
    bool activate;
  };
  std::deque<Pending> activations;
  bool suspended = false;
  bool kit_active = true;  // the kit's answer when last looked at
  RgnHandle foreign = nullptr;  // the Windows windows in front, when visible regions were last made
  bool inited = false;
};
State& st();
void ensure_init();

// The global rectangle of the port's portRect (the content).
Rect content_global(WindowPeek w);
// Offset from global to the window's local coordinates (local = global + off).
Point local_offset(WindowPeek w);

// The window definition's answers.
SInt32 call_def(WindowPeek w, SInt16 message, intptr_t param);
void calc_regions(WindowPeek w);

// The list.
void unlink(WindowPeek w);
// Inserts w behind `behind` (nullptr: at the back; -1: in front), kept in w's layer.
void insert(WindowPeek w, WindowPeek behind);
bool in_list(WindowPeek w);

// Region of the screen covered by visible windows in front of w (global).
void covering_front_of(WindowPeek w, RgnHandle out);
// Visible part of w's structure (global): its structure within the desktop, less the windows in front.
void visible_structure(WindowPeek w, RgnHandle out);
// Recomputes every visRgn.
void calc_all_vis();
// After windows appeared, vanished, moved or changed shape: recomputes the
// visible regions and repaints the clobbered area (global).
void refresh(RgnHandle clobbered);

// Activation: queues deactivate/activate when the active window changed.
void check_activation();
void forget_activation(WindowPeek w);

// Runs `fn` with the WMgrPort current, its clip set to `clip` (global), and
// the previous port restored after.
template <class F>
void with_wmgr(RgnHandle clip, F fn) {
  GrafPtr saved;
  GetPort(&saved);
  GrafPtr p = &st().wmgr_port;
  SetPort(p);
  RgnHandle oldClip = NewRgn();
  GetClip(oldClip);
  if (clip) SetClip(clip);
  fn();
  SetClip(oldClip);
  DisposeRgn(oldClip);
  SetPort(saved);
}

// Screen colours of the standard look (0x00RRGGBB).
RGBColor rgb(uint32_t c);
uint32_t desktop_color();

// The backing Windows windows.
void backing_create(WindowPeek w);
void backing_destroy(WindowPeek w);
void backing_sync(WindowPeek w);       // position, size, visibility
void backing_sync_order();             // z-order of all backing windows
void backing_title(WindowPeek w);
// The background colour of the client window (COLORREF): the MDI client's
// application workspace, a plain client's class brush.
uint32_t backing_client_color();
// With a client window, the desktop is kept to its screen rectangle.
void backing_follow_client();
// The screen taken by Windows windows in front of the frame (dialog boxes,
// message boxes): every Toolbox window lies behind them (global).
void foreign_cover(RgnHandle out);
// Remakes the visible regions when those Windows windows came, went or moved.
void follow_foreign_cover();
// Takes the kit session's client window as the parent of backing windows and the desktop.
void attach_session();

// Tracking helpers: the mouse in global coordinates while the button is down.
bool still_down();
Point mouse_global();
bool command_key_down();

}  // namespace wmi
