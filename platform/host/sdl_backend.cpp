// The window backend: the whole screen shown as one SDL window, scaled to
// the window's size; the cursor is an SDL cursor made from the program's image.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/files/macroman.h"
#include "platform/host/cursor.h"
#include "platform/host/host_backend.h"
#include "platform/host/input_queue.h"
#include "platform/host/keys.h"
#include "platform/host/sdl_keys.h"
#if VX_HAVE_XI
#include "platform/host/xi_tablet.h"
#endif

namespace vxhost {
namespace {

using steady = std::chrono::steady_clock;

uint16_t host_mods(Uint16 sdl) {
  uint16_t m = 0;
  if (sdl & KMOD_CTRL) m |= kHostCmd;
  if (sdl & KMOD_SHIFT) m |= kHostShift;
  if (sdl & KMOD_ALT) m |= kHostOption;
  if (sdl & KMOD_CAPS) m |= kHostCapsLock;
  if (sdl & KMOD_GUI) m |= kHostControl;  // the Super key is the Macintosh Control key
  return m;
}

bool is_modifier_key(uint8_t key) { return key >= kHostKeyCommand && key <= kHostKeyControl; }

class WindowBackend;
WindowBackend* g_live = nullptr;

class WindowBackend : public Backend {
 public:
  ~WindowBackend() override {
    if (g_live == this) g_live = nullptr;
#if VX_HAVE_XI
    if (tablet_) SDL_SetEventFilter(nullptr, nullptr);
    tablet_.reset();
#endif
    if (cursor_) SDL_FreeCursor(cursor_);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool start(HostScreen& screen, std::string* error) override {
    screen_ = &screen;
    // Leave the process's signals alone: SIGINT is not a close request.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      *error = std::string("cannot open a window: ") + SDL_GetError();
      return false;
    }
    video_ = true;
    window_ = SDL_CreateWindow("Velmorix", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, screen.width,
                               screen.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
      *error = std::string("cannot open a window: ") + SDL_GetError();
      return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
      *error = std::string("cannot draw in the window: ") + SDL_GetError();
      return false;
    }
    SDL_RenderSetLogicalSize(renderer_, screen.width, screen.height);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, screen.width,
                                 screen.height);
    if (!texture_) {
      *error = std::string("cannot draw in the window: ") + SDL_GetError();
      return false;
    }
    wake_type_ = SDL_RegisterEvents(1);
#if VX_HAVE_XI
    // A tablet's pens, read beside SDL's own events on the same display.
    tablet_ = open_xi_tablet(window_, renderer_);
    if (tablet_) SDL_SetEventFilter(&WindowBackend::tablet_filter, this);
#endif
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    SDL_StartTextInput();
    g_live = this;
    dirty_ = true;
    dl_ = 0, dt_ = 0, dr_ = screen.width, db_ = screen.height;
    flush();
    return true;
  }

  bool headless() const override { return false; }
#if VX_HAVE_XI
  bool pen_attached() const override { return tablet_ != nullptr; }
#endif

  void pump() override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
  }

  void wait(uint32_t ms) override {
    flush();
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, int(std::min<uint32_t>(ms, 0x7FFFFFFF)))) handle(e);
  }

  void wake() override {
    if (wake_type_ == Uint32(-1)) return;
    SDL_Event e{};
    e.type = wake_type_;
    SDL_PushEvent(&e);
  }

  void present(int left, int top, int right, int bottom) override {
    if (!dirty_) {
      dl_ = left, dt_ = top, dr_ = right, db_ = bottom;
      dirty_ = true;
    } else {
      dl_ = std::min(dl_, left), dt_ = std::min(dt_, top);
      dr_ = std::max(dr_, right), db_ = std::max(db_, bottom);
    }
    // Drawing comes in many small pieces: show them at most once a tick
    // here, and whenever the program asks for input.
    if (steady::now() - last_flush_ >= std::chrono::microseconds(16667)) flush();
  }

  void flush() override {
    if (!dirty_) return;
    dirty_ = false;
    SDL_Rect r{dl_, dt_, dr_ - dl_, db_ - dt_};
    SDL_UpdateTexture(texture_, &r, screen_->pixels.data() + size_t(dt_) * screen_->width + dl_,
                      screen_->width * 4);
    redraw();
  }

  void cursor_changed() override {
    CursorImage c = cursor_image();
    Uint8 data[32], mask[32];
    for (int r = 0; r < 16; ++r) {
      data[r * 2] = Uint8(c.data[r] >> 8), data[r * 2 + 1] = Uint8(c.data[r]);
      mask[r * 2] = Uint8(c.mask[r] >> 8), mask[r * 2 + 1] = Uint8(c.mask[r]);
    }
    SDL_Cursor* made = SDL_CreateCursor(data, mask, 16, 16, c.hot_h, c.hot_v);
    if (made) {
      SDL_SetCursor(made);
      if (cursor_) SDL_FreeCursor(cursor_);
      cursor_ = made;
    }
    SDL_ShowCursor(c.shown ? SDL_ENABLE : SDL_DISABLE);
  }

  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }

 private:
  void redraw() {
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    last_flush_ = steady::now();
  }

#if VX_HAVE_XI
  static int SDLCALL tablet_filter(void* self, SDL_Event* e) {
    return static_cast<WindowBackend*>(self)->tablet_->filter(*e) ? 0 : 1;
  }
#endif

  void post_pointer(HostInputKind kind, int x, int y, int button, uint16_t mods) {
    HostInput in;
    in.kind = kind;
    in.x = std::clamp(x, 0, screen_->width - 1);
    in.y = std::clamp(y, 0, screen_->height - 1);
    in.button = button;
    in.modifiers = mods;
    queue_post(in, true);
  }

  void post_key(HostInputKind kind, uint8_t key_code, uint8_t char_code, uint16_t mods, bool repeat) {
    HostInput in;
    in.kind = kind;
    in.key_code = key_code;
    in.char_code = char_code;
    in.modifiers = mods;
    in.auto_repeat = repeat;
    int x, y;
    queue_state(&x, &y, nullptr, nullptr);
    in.x = x, in.y = y;
    queue_post(in, false);
  }

  // A printable key whose character SDL reports separately (it knows the layout).
  void flush_pending_key() {
    if (!pending_) return;
    pending_ = false;
    post_key(HostInputKind::KeyDown, pending_key_, host_char_for_key(pending_key_, pending_mods_), pending_mods_,
             pending_repeat_);
  }

  void handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT: {
        HostInput in;
        in.kind = HostInputKind::CloseRequest;
        queue_post(in, false);
        break;
      }
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) redraw();
        break;
      case SDL_MOUSEMOTION:
        post_pointer(HostInputKind::MouseMove, e.motion.x, e.motion.y, 1, host_mods(SDL_GetModState()));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        int button = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button == SDL_BUTTON_RIGHT ? 2
                   : e.button.button == SDL_BUTTON_MIDDLE ? 3 : 0;
        if (!button) break;
        post_pointer(e.type == SDL_MOUSEBUTTONDOWN ? HostInputKind::MouseDown : HostInputKind::MouseUp, e.button.x,
                     e.button.y, button, host_mods(SDL_GetModState()));
        break;
      }
      case SDL_KEYDOWN: {
        flush_pending_key();
        uint8_t key;
        if (!mac_key_for_scancode(e.key.keysym.scancode, &key)) break;
        uint16_t mods = host_mods(e.key.keysym.mod);
        if (is_modifier_key(key)) {  // no key event of their own, only the state
          queue_set_modifiers(host_mods(SDL_GetModState()));
          break;
        }
        uint8_t plain = host_char_for_key(key, 0);
        bool text_follows = plain >= 0x20 && plain < 0x7F && !(mods & (kHostCmd | kHostOption));
        if (text_follows) {
          pending_ = true;
          pending_key_ = key;
          pending_mods_ = mods;
          pending_repeat_ = e.key.repeat != 0;
        } else {
          post_key(HostInputKind::KeyDown, key, host_char_for_key(key, mods), mods, e.key.repeat != 0);
        }
        break;
      }
      case SDL_TEXTINPUT: {
        std::string text = e.text.text;
        uint8_t key = pending_ ? pending_key_ : 0xFF;
        uint16_t mods = pending_ ? pending_mods_ : host_mods(SDL_GetModState());
        bool repeat = pending_ && pending_repeat_;
        pending_ = false;
        Str255 mac;
        if (!vx_utf8_to_pstring(text, mac)) break;  // characters MacRoman lacks are not typed
        for (int i = 1; i <= mac[0]; ++i) post_key(HostInputKind::KeyDown, i == 1 ? key : 0xFF, mac[i], mods, repeat);
        break;
      }
      case SDL_KEYUP: {
        flush_pending_key();
        uint8_t key;
        if (!mac_key_for_scancode(e.key.keysym.scancode, &key)) break;
        uint16_t mods = host_mods(e.key.keysym.mod);
        if (is_modifier_key(key)) {
          queue_set_modifiers(host_mods(SDL_GetModState()));
          break;
        }
        post_key(HostInputKind::KeyUp, key, host_char_for_key(key, mods), mods, false);
        break;
      }
      case SDL_DROPBEGIN:
        dropping_ = true;
        drops_.clear();
        break;
      case SDL_DROPFILE:
        if (e.drop.file) {
          drops_.push_back(e.drop.file);
          SDL_free(e.drop.file);
        }
        if (!dropping_) post_drop();
        break;
      case SDL_DROPCOMPLETE:
        dropping_ = false;
        post_drop();
        break;
      default:
        break;
    }
  }

  void post_drop() {
    if (drops_.empty()) return;
    HostInput in;
    in.kind = HostInputKind::FilesDropped;
    int x, y;
    queue_state(&x, &y, nullptr, nullptr);
    in.x = x, in.y = y;
    in.paths = std::move(drops_);
    drops_.clear();
    queue_post(in, false);
  }

  HostScreen* screen_ = nullptr;
  bool video_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Cursor* cursor_ = nullptr;
  Uint32 wake_type_ = Uint32(-1);
  bool dirty_ = false;
  int dl_ = 0, dt_ = 0, dr_ = 0, db_ = 0;
  steady::time_point last_flush_{};
  bool pending_ = false;
  uint8_t pending_key_ = 0;
  uint16_t pending_mods_ = 0;
  bool pending_repeat_ = false;
  bool dropping_ = false;
  std::vector<std::string> drops_;
#if VX_HAVE_XI
  std::unique_ptr<XiTablet> tablet_;
#endif
};

}  // namespace

std::unique_ptr<Backend> make_window_backend() { return std::make_unique<WindowBackend>(); }

bool window_info(WindowInfo* out) {
  if (!g_live || !g_live->window()) return false;
  out->video_driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  SDL_RendererInfo ri;
  out->renderer = SDL_GetRendererInfo(g_live->renderer(), &ri) == 0 ? ri.name : "";
  SDL_GetWindowSize(g_live->window(), &out->width, &out->height);
  SDL_GetWindowPosition(g_live->window(), &out->x, &out->y);
  out->shown = (SDL_GetWindowFlags(g_live->window()) & SDL_WINDOW_SHOWN) != 0;
  return true;
}

}  // namespace vxhost
