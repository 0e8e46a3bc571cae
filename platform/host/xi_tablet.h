// A real tablet's pens read through XInput2 on the SDL window's X display
// (XWayland serves tablets the same way). Built only where libXi is found.
#pragma once
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace vxhost {

class XiTablet {
 public:
  virtual ~XiTablet() = default;
  // Sees every SDL event as it arrives, before it is queued: turns the pen's
  // X events into pen samples, and answers true for events to drop (the pen's
  // own, and the pointer events its moves and taps make).
  virtual bool filter(const SDL_Event& e) = 0;
  // The names of the pen devices found.
  virtual std::vector<std::string> pens() const = 0;
};

// nullptr where the window is not on X or no pen device is attached.
std::unique_ptr<XiTablet> open_xi_tablet(SDL_Window* window, SDL_Renderer* renderer);

}  // namespace vxhost
