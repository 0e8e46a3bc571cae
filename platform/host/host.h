// The host: the one screen the whole desktop of the program is drawn into,
// and the input a person (or a drive script) gives it. Two backends sit behind
// this interface: headless (in-memory screen, every test and CI) and a real
// window through SDL2.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A 32-bit screen: each pixel 0x00RRGGBB, rows of `width` pixels.
struct HostScreen {
  int width = 0;
  int height = 0;
  int depth = 32;                 // what the display checks are told (32, 16 or 8)
  bool palette_device = false;    // 8-bit screens: whether a palette is available
  std::vector<uint32_t> pixels;   // width * height
};

enum class HostInputKind : uint8_t {
  MouseMove,
  MouseDown,
  MouseUp,
  KeyDown,
  KeyUp,
  PenSample,      // pressure, tilt, bearing; also moves the pointer
  PenUp,          // pen lifted but still near
  PenAway,        // pen out of proximity
  FilesDropped,   // paths
  CloseRequest,   // the host asks the program to quit
};

// Modifier bits as the Toolbox event record has them.
enum : uint16_t {
  kHostCmd = 0x0100,     // Ctrl on this host
  kHostShift = 0x0200,
  kHostCapsLock = 0x0400,
  kHostOption = 0x0800,  // Alt on this host
  kHostControl = 0x1000,
};

struct HostInput {
  HostInputKind kind = HostInputKind::MouseMove;
  int x = 0, y = 0;          // screen pixels
  int button = 1;            // 1 left, 2 right, 3 middle
  uint16_t modifiers = 0;
  uint8_t char_code = 0;     // Macintosh (MacRoman) character code, keys only
  uint8_t key_code = 0;      // Macintosh virtual key code, keys only
  bool auto_repeat = false;
  double pressure = 0;       // 0..1, pen only
  double tilt_x = 0, tilt_y = 0;  // -1..1, pen only
  double bearing = 0;        // fraction of a full turn, pen only
  bool eraser = false;       // the pen's eraser end, pen only
  std::vector<std::string> paths;  // FilesDropped
};

// Starts the backend chosen by VELMORIX_HOST ("headless" or "window"; by
// default a window when a display is present, else headless). VELMORIX_SCREEN
// ("WxH" or "WxHxDEPTH") sets the screen size. Returns false with a message
// when the chosen backend cannot start.
bool host_start(std::string* error);
void host_stop();
bool host_is_headless();

HostScreen& host_screen();
// The screen changed in this rectangle: a window backend shows it (at most
// once a tick while drawing goes on, and whenever the program asks for input).
void host_present(int left, int top, int right, int bottom);

// Takes the next pending input, or waits for one up to `timeout_ticks`
// (0: do not wait). On the real clock a wait really sleeps (no busy loop); on
// the virtual clock it advances the clock by the time waited instead. A running
// drive script takes its next step whenever this is called with the queue
// empty (see drive.h). Returns false on time-out.
bool host_next_input(HostInput* out, uint32_t timeout_ticks);
// Queues input as if a person gave it (the test API and drive scripts).
void host_post_input(const HostInput& in);
bool host_input_pending();

// Pointer and button state as the host sees them now.
void host_mouse(int* x, int* y, bool* down);
// Modifier keys held now (kHost* bits; no button bit).
uint16_t host_modifiers();
// Whether the key with this Macintosh virtual key code is held now (GetKeys);
// modifier keys count (Command 0x37, Shift 0x38, Caps Lock 0x39, Option 0x3A, Control 0x3B).
bool host_key_is_down(uint8_t key_code);

// The pen as the host sees it now (the tablet driver reads it).
struct HostPen {
  bool in_proximity = false;
  bool touching = false;
  int x = 0, y = 0;
  double pressure = 0;
  double tilt_x = 0, tilt_y = 0;
  double bearing = 0;
  bool eraser = false;  // the eraser end is the one in range
};
HostPen host_pen();
// Whether pen input can reach the program: drive scripts on the headless
// host, a tablet the window host found.
bool host_pen_attached();

// The program's own event queue may still hold input it took from the host.
// The Event Manager registers a probe answering whether it does; a drive script
// only takes its next step once the program has used up what it was given.
void host_set_backlog_probe(bool (*has_backlog)());

// The cursor image the host draws over the screen: 16x16, 1-bit data and mask, hot spot.
void host_set_cursor(const uint16_t data[16], const uint16_t mask[16], int hot_v, int hot_h);
void host_show_cursor(bool shown);

// Writes the screen (with the cursor) as a PNG file.
bool host_screenshot_png(const std::string& path, std::string* error);
// The screen with the cursor drawn over it, as the person sees it (0x00RRGGBB).
std::vector<uint32_t> host_composited_pixels();

// The union of the rectangles presented since the last call (tests); false when none.
bool host_take_presented(int* left, int* top, int* right, int* bottom);
