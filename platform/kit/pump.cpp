#include "platform/kit/pump.h"

#include "platform/events/events.h"
#include "platform/host/host.h"
#include "platform/kit/kit_state.h"
#include "platform/kit/message_hook.h"
#include "platform/kit/session.h"
#include "platform/win/message.h"
#include "platform/win/windows.h"

namespace {

bool g_quit_seen = false;


bool dispatch_waiting() {
  bool any = false;
  MSG m;
  // Bounded, so a window that keeps posting to itself cannot hold the program here.
  // New host input is taken once: a script's next gesture, or a person's next
  // move, waits for the program to come back for it.
  for (int n = 0; n < 512 && (n == 0 ? PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)
                                     : vx_peek_waiting_message(&m, nullptr, 0, 0, PM_REMOVE));
       n++) {
    any = true;
    if (m.message == WM_QUIT) {
      g_quit_seen = true;
      continue;
    }
    if (vx_kit_message_hooked(&m)) continue;
    const PortSessionRecord& s = vx_kit_session();
    if (s.accelerators && IsWindow(s.frame) && (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) &&
        TranslateAccelerator(s.frame, s.accelerators, &m))
      continue;
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  return any;
}

}  // namespace

bool vx_kit_pump(uint32_t waitTicks) {
  vx_kit_sync_globals();
  bool handled = dispatch_waiting();
  if (!handled && waitTicks > 0) {
    vx_pump_host_input(waitTicks);
    handled = dispatch_waiting();
  }
  // The pointer and button as Windows knows them now, wherever the pointer is.
  POINT p;
  GetCursorPos(&p);
  vx_events_note_mouse(Point{int16_t(p.y), int16_t(p.x)}, GetKeyState(VK_LBUTTON) < 0);
  vx_kit_sync_globals();
  return handled;
}

bool vx_kit_quit_seen() { return g_quit_seen; }

namespace vxkit {
void install_pump() {
  g_quit_seen = false;
  vx_events_set_pump(vx_kit_pump);
}
void uninstall_pump() {
  vx_events_set_pump(nullptr);
  host_set_backlog_probe(nullptr);
}
}  // namespace vxkit
