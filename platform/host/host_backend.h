// What each host backend provides behind host.h (internal to the host).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/host/host.h"

namespace vxhost {

class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool start(HostScreen& screen, std::string* error) = 0;
  virtual bool headless() const = 0;
  // Whether pen input can arrive (drive scripts headless; a tablet in a window).
  virtual bool pen_attached() const { return headless(); }
  // Moves native events that arrived meanwhile into the input queue (no waiting).
  virtual void pump() {}
  // Sleeps up to `ms` or until input may have arrived (native events, a post from another thread).
  virtual void wait(uint32_t ms) = 0;
  // Another thread posted input: end a wait in progress.
  virtual void wake() = 0;
  // Shows the screen's rectangle (already clipped, non-empty) now or at the next flush.
  virtual void present(int left, int top, int right, int bottom) {}
  // Shows whatever is still pending from present.
  virtual void flush() {}
  // The cursor image or its visibility changed.
  virtual void cursor_changed() {}
};

std::unique_ptr<Backend> make_headless_backend();
std::unique_ptr<Backend> make_window_backend();

// What the window backend opened (tests); false when no window is open.
struct WindowInfo {
  std::string video_driver, renderer;
  int x = 0, y = 0, width = 0, height = 0;
  bool shown = false;
};
bool window_info(WindowInfo* out);

// The screen size and depth from a VELMORIX_SCREEN value ("WxH" or "WxHxDEPTH").
bool parse_screen_spec(const std::string& spec, HostScreen* screen, std::string* error);

}  // namespace vxhost
