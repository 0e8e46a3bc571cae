// A virtual tablet (a uinput device with pressure, tilt and a pen tool) on a
// private X server, read by the window host through XInput2 into pen
// samples. Needs /dev/uinput and an X server that takes uinput devices:
// Xvfb reads no input devices, so there it skips.
#include <gtest/gtest.h>

#include <string>

#if VX_HAVE_XI
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <fcntl.h>
#include <linux/uinput.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/host/host.h"
#include "platform/host/host_internal.h"
#endif

namespace {

#if VX_HAVE_XI
constexpr const char* kTabletName = "Velmorix virtual tablet";

// The X server the test starts, stopped with it.
struct XServer {
  pid_t pid = -1;
  std::string display;
  ~XServer() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
  bool start() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid = fork();
    if (pid == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    char buf[16] = {};
    const ssize_t n = pid > 0 ? read(fds[0], buf, sizeof buf - 1) : -1;
    close(fds[0]);
    if (n <= 0) return false;
    display = ":" + std::string(buf, size_t(n));
    while (!display.empty() && (display.back() == '\n' || display.back() == ' ')) display.pop_back();
    return true;
  }
};

struct Uinput {
  int fd = -1;
  ~Uinput() {
    if (fd >= 0) {
      ioctl(fd, UI_DEV_DESTROY);
      close(fd);
    }
  }
  void emit(int type, int code, int value) {
    input_event e{};
    e.type = uint16_t(type), e.code = uint16_t(code), e.value = value;
    if (write(fd, &e, sizeof e) != ssize_t(sizeof e)) ADD_FAILURE() << "uinput write";
  }
  void sync() { emit(EV_SYN, SYN_REPORT, 0); }
  bool create() {
    fd = open("/dev/uinput", O_WRONLY | O_NONBLOCK);
    if (fd < 0) return false;
    ioctl(fd, UI_SET_EVBIT, EV_KEY);
    ioctl(fd, UI_SET_KEYBIT, BTN_TOOL_PEN);
    ioctl(fd, UI_SET_KEYBIT, BTN_TOUCH);
    ioctl(fd, UI_SET_KEYBIT, BTN_STYLUS);
    ioctl(fd, UI_SET_EVBIT, EV_ABS);
    ioctl(fd, UI_SET_PROPBIT, INPUT_PROP_POINTER);
    const struct { int code, min, max; } axes[] = {
        {ABS_X, 0, 10240}, {ABS_Y, 0, 7680}, {ABS_PRESSURE, 0, 1023}, {ABS_TILT_X, -64, 63}, {ABS_TILT_Y, -64, 63}};
    for (const auto& a : axes) {
      ioctl(fd, UI_SET_ABSBIT, a.code);
      uinput_abs_setup s{};
      s.code = uint16_t(a.code);
      s.absinfo.minimum = a.min, s.absinfo.maximum = a.max;
      if (ioctl(fd, UI_ABS_SETUP, &s) != 0) return false;
    }
    uinput_setup u{};
    u.id.bustype = BUS_USB, u.id.vendor = 0x1d50, u.id.product = 0x7a11;
    std::strncpy(u.name, kTabletName, UINPUT_MAX_NAME_SIZE - 1);
    return ioctl(fd, UI_DEV_SETUP, &u) == 0 && ioctl(fd, UI_DEV_CREATE) == 0;
  }
};

bool server_lists(Display* d, const char* name) {
  int n = 0;
  XIDeviceInfo* devices = XIQueryDevice(d, XIAllDevices, &n);
  bool found = false;
  for (int i = 0; i < n; ++i) found |= devices[i].name && std::strstr(devices[i].name, name) != nullptr;
  if (devices) XIFreeDeviceInfo(devices);
  return found;
}

// Input until one matches, for up to two seconds of real time.
template <class Pred>
bool wait_for(std::vector<HostInput>* seen, Pred pred) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (std::chrono::steady_clock::now() < until) {
    HostInput in;
    if (!host_next_input(&in, 1)) continue;
    seen->push_back(in);
    if (pred(in)) return true;
  }
  return false;
}
#endif

TEST(VirtualTablet, APenStrokeOnTheTabletArrivesAsPenSamples) {
#if !VX_HAVE_XI
  GTEST_SKIP() << "built without libXi: the window host reads no tablet";
#else
  if (access("/dev/uinput", W_OK) != 0) GTEST_SKIP() << "/dev/uinput is not usable here";
  Uinput tablet;
  if (!tablet.create()) GTEST_SKIP() << "cannot make a uinput device here";
  XServer server;
  if (!server.start()) GTEST_SKIP() << "no X server could be started";
  Display* d = XOpenDisplay(server.display.c_str());
  ASSERT_NE(d, nullptr) << server.display;
  int opcode, event, error, major = 2, minor = 0;
  if (!XQueryExtension(d, "XInputExtension", &opcode, &event, &error) || XIQueryVersion(d, &major, &minor) != Success) {
    XCloseDisplay(d);
    GTEST_SKIP() << "the X server has no XInput2";
  }
  bool listed = false;
  for (int i = 0; i < 20 && !(listed = server_lists(d, kTabletName)); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  XCloseDisplay(d);
  if (!listed) GTEST_SKIP() << "the X server did not take the uinput device (Xvfb reads no input devices)";

  setenv("DISPLAY", server.display.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  HostScreen screen;
  screen.width = 640, screen.height = 480;
  std::string why;
  ASSERT_TRUE(vxhost::start_backend(false, screen, &why)) << why;
  EXPECT_TRUE(host_pen_attached());

  // The middle of the X screen, where the window sits; pen in range, then touching.
  tablet.emit(EV_KEY, BTN_TOOL_PEN, 1);
  tablet.emit(EV_ABS, ABS_X, 5120), tablet.emit(EV_ABS, ABS_Y, 3840);
  tablet.sync();
  std::vector<HostInput> seen;
  EXPECT_TRUE(wait_for(&seen, [](const HostInput& in) { return in.kind == HostInputKind::PenSample; }));
  tablet.emit(EV_KEY, BTN_TOUCH, 1);
  tablet.emit(EV_ABS, ABS_PRESSURE, 512), tablet.emit(EV_ABS, ABS_TILT_X, 63);
  tablet.sync();
  EXPECT_TRUE(wait_for(&seen, [](const HostInput& in) { return in.kind == HostInputKind::MouseDown; }));
  tablet.emit(EV_ABS, ABS_X, 5200), tablet.emit(EV_ABS, ABS_PRESSURE, 1023);
  tablet.sync();
  EXPECT_TRUE(wait_for(&seen, [](const HostInput& in) {
    return in.kind == HostInputKind::PenSample && in.pressure > 0.99;
  }));
  tablet.emit(EV_KEY, BTN_TOUCH, 0), tablet.emit(EV_ABS, ABS_PRESSURE, 0);
  tablet.sync();
  EXPECT_TRUE(wait_for(&seen, [](const HostInput& in) { return in.kind == HostInputKind::MouseUp; }));
  tablet.emit(EV_KEY, BTN_TOOL_PEN, 0);
  tablet.sync();
  EXPECT_TRUE(wait_for(&seen, [](const HostInput& in) { return in.kind == HostInputKind::PenAway; }));
  host_stop();

  // The stroke: half pressure leaning right, then full; one press and one
  // release, none of the pointer's own for the same taps.
  int downs = 0, ups = 0;
  bool half = false;
  for (const HostInput& in : seen) {
    downs += in.kind == HostInputKind::MouseDown;
    ups += in.kind == HostInputKind::MouseUp;
    if (in.kind == HostInputKind::PenSample && std::abs(in.pressure - 512.0 / 1023) < 1e-6) {
      half = true;
      EXPECT_NEAR(in.tilt_x, 1, 1e-6);
      EXPECT_NEAR(in.bearing, 0.25, 1e-6);
    }
  }
  EXPECT_TRUE(half);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
#endif
}

}  // namespace
