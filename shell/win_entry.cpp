#include "shell/win_entry.h"

#include <cstring>

#include "platform/kit/filenames.h"
#include "platform/kit/forward.h"
#include "platform/kit/init_resources.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/ports.h"
#include "platform/win/clipboard.h"
#include "platform/win/gdi.h"
#include "platform/win/message.h"
#include "platform/win/module.h"
#include "platform/win/msgbox.h"
#include "platform/win/shellapi.h"
#include "platform/win/window.h"
#include "platform/win/winres.h"
#include "shell/app_startup.h"
#include "shell/frame_window.h"
#include "shell/framework/low_memory_globals.h"
#include "shell/framework/resource_byte_order.h"

HINSTANCE app_instance = nullptr;
HACCEL accelerator_table = nullptr;
char help_file_path[260] = {};
HWND next_clipboard_viewer = nullptr;
CATCHBUF quit_catch_point;
int startup_exit_status = 0;
const char* launch_command_line = "";
int launch_show_command = SW_SHOWNORMAL;
UInt32 port_session_flags = 9;
FARPROC kit_proc_instance_maker = nullptr;
FARPROC kit_proc_instance_freer = nullptr;
SInt16 window_update_running = 0;
FileTypeEntry file_type_table[26];
MenuExtraEntry menu_extra_table[3];

namespace {

PortSessionRecord session_record;
PortGlobalsRecord globals_record;

// The types are fixed; extensions and captions come from the string table.
constexpr OSType kFileTypes[25] = {
    FOURCC("RIFF"), FOURCC("TIFF"), FOURCC("PICT"), FOURCC("PCX "), FOURCC("BMP "), FOURCC("TPIC"), FOURCC("GIF "),
    FOURCC("QVPB"), FOURCC("QVPF"), FOURCC("QVPP"), FOURCC("EPSF"), FOURCC("QVSE"), FOURCC("LWFN"), FOURCC("QVST"),
    FOURCC("QVBL"), FOURCC("TEXT"), FOURCC("EPSI"), FOURCC("8BAM"), FOURCC("8BEM"), FOURCC("8BFM"), FOURCC("8BPI"),
    FOURCC("8EFF"), FOURCC("8BPS"), FOURCC("PICD"), FOURCC("VCST")};

void load_tables(HINSTANCE instance) {
  char text[80];
  for (int i = 0; i < 2; ++i) {
    MenuExtraEntry& e = menu_extra_table[i];
    e = MenuExtraEntry{};
    e.flags = kMenuExtraFromEnd;
    e.menu = 1;
    e.position = i == 0 ? 4 : 1;
    text[0] = 0;
    LoadString(instance, 1280 + 2 * i, text, sizeof text);
    e.letter = text[0];
    LoadString(instance, 1281 + 2 * i, e.text, sizeof e.text);
  }
  menu_extra_table[2] = MenuExtraEntry{};
  menu_extra_table[2].flags = kMenuExtraEnd;
  for (int k = 0; k < 25; ++k) {
    FileTypeEntry& e = file_type_table[k];
    e = FileTypeEntry{};
    e.type = kFileTypes[k];
    text[0] = 0;
    LoadString(instance, 4096 + 2 * k, text, sizeof text);
    std::memcpy(e.extension, text, std::min<size_t>(3, std::strlen(text)));
    LoadString(instance, 4097 + 2 * k, e.caption, sizeof e.caption);
  }
  file_type_table[25] = FileTypeEntry{};
}

void fill_globals_record() {
  globals_record = PortGlobalsRecord{};
  void** s = globals_record.slot;
  s[kGlobSFSaveDisk] = &sf_save_disk;
  s[kGlobCurDirStore] = &cur_dir_store;
  s[kGlobMBarHeight] = &menu_bar_height;
  s[kGlobMemErr] = &mem_err;
  s[kGlobGrayRgn] = &gray_rgn;
  s[kGlobThePort] = &qd.thePort;
  s[kGlobWhite] = &qd.white;
  s[kGlobBlack] = &qd.black;
  s[kGlobGray] = &qd.gray;
  s[kGlobLtGray] = &qd.ltGray;
  s[kGlobArrow] = &qd.arrow;
  s[kGlobScreenBits] = &qd.screenBits;
  s[kGlobScrapInfo] = &scrap_info;
  s[kGlobTicks] = &ticks;
}

}  // namespace

FARPROC APP_MAKEPROCINST(FARPROC proc, HINSTANCE instance) { return MakeProcInstance(proc, instance); }
void APP_FREEPROCINST(FARPROC instance) { FreeProcInstance(instance); }

int WinMain(HINSTANCE instance, HINSTANCE previous, const char* commandLine, int showCommand) {
  launch_command_line = commandLine ? commandLine : "";
  // One copy runs at a time: a second start ends at once and leaves the first alone.
  if (previous || FindWindow("ASIMainWndClass", nullptr)) return 0;
  if (!register_window_classes(instance, 0x1000)) return 0;
  int thrown = Catch(quit_catch_point, [&] {
    if (init_application_instance(instance, showCommand))
      run_application();
    else
      startup_exit_status = 1;
  });
  (void)thrown;
  if (frame_window) DestroyWindow(frame_window);
  return startup_exit_status;
}

BOOL register_window_classes(HINSTANCE instance, UINT extraClassStyle) {
  bool queued = false;
  for (int size = 256; size > 8 && !queued; size -= 16) queued = SetMessageQueue(size);
  if (!queued && !SetMessageQueue(8)) return FALSE;

  WNDCLASS wc;
  wc.lpfnWndProc = MAINWNDPROC;
  wc.hInstance = instance;
  wc.hIcon = LoadIcon(instance, "AppIcon");
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(uintptr_t(COLOR_WINDOW + 1));
  wc.lpszMenuName = "ASIMenu";
  wc.lpszClassName = "ASIMainWndClass";
  if (!RegisterClass(&wc)) return FALSE;

  wc.style = CS_OWNDC | CS_SAVEBITS | CS_BYTEALIGNCLIENT | extraClassStyle;
  wc.lpfnWndProc = SUBWNDPROC;
  wc.cbWndExtra = 32;
  wc.lpszMenuName = nullptr;
  wc.lpszClassName = "ASISubWndClass";
  if (!RegisterClass(&wc)) return FALSE;

  if (port_session_flags & 1) {
    wc.lpfnWndProc = SUBMDIWNDPROC;
    wc.hIcon = LoadIcon(instance, "MDIIcon");
    wc.lpszClassName = "ASISubMDIWndClass";
    if (!RegisterClass(&wc)) return FALSE;
  }
  return TRUE;
}

BOOL init_application_instance(HINSTANCE instance, int showCommand) {
  app_instance = instance;
  accelerator_table = LoadAccelerators(instance, "ASIAcc");
  load_tables(instance);
  ASI_SET_MACWIN(file_type_table, menu_extra_table);
  char title[83] = {};
  LoadString(instance, 2176, title, sizeof title);
  return create_main_windows(title, showCommand);
}

BOOL create_main_windows(const char* title, int showCommand) {
  RECT desk;
  GetClientRect(GetDesktopWindow(), &desk);
  frame_window = CreateWindow("ASIMainWndClass", title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                              desk.left, desk.top, desk.right - desk.left, desk.bottom - desk.top, nullptr, nullptr,
                              app_instance, nullptr);
  if (!frame_window) return FALSE;
  RECT fr;
  GetClientRect(frame_window, &fr);
  if (port_session_flags & 1) {
    CLIENTCREATESTRUCT ccs;
    mdi_client_window = CreateWindow("mdiclient", nullptr,
                                     WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL, 0, 0,
                                     fr.right, fr.bottom, frame_window, nullptr, app_instance, &ccs);
  } else {
    mdi_client_window = CreateWindow("ASIMainWndClass", "", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
                                     fr.right, fr.bottom, frame_window, nullptr, app_instance, nullptr);
  }
  if (!mdi_client_window) return FALSE;
  ShowWindow(mdi_client_window, SW_SHOW);

  kit_proc_instance_maker = MakeProcInstance(reinterpret_cast<FARPROC>(&APP_MAKEPROCINST), app_instance);
  kit_proc_instance_freer = MakeProcInstance(reinterpret_cast<FARPROC>(&APP_FREEPROCINST), app_instance);

  session_record = PortSessionRecord{};
  session_record.instance = app_instance;
  session_record.frame = frame_window;
  session_record.client = mdi_client_window;
  session_record.sessionFlags = port_session_flags;
  session_record.accelerators = accelerator_table;
  session_record.procMaker = APP_MAKEPROCINST;
  session_record.procFreer = APP_FREEPROCINST;
  session_record.scrapProc = MYAPPSCRAP;
  session_record.byteSwapProc = MYAPPBYTESWAP;
  session_record.ownResourceTypes = own_resource_type_list;
  session_record.commandLine = launch_command_line;
  session_record.printDlgHook = MYPRINTDLGHOOK;
  ASI_INITSESSION(&session_record);

  char helpName[15] = {};
  LoadString(app_instance, 2177, helpName, sizeof helpName);
  ASI_MAKEAPPPATHNAME(helpName, help_file_path, sizeof help_file_path);

  BOOL result = check_startup_environment();
  launch_show_command = showCommand;
  next_clipboard_viewer = SetClipboardViewer(frame_window);
  return result;
}

SInt16 startup_check_code(HWND frame) {
  fill_globals_record();
  SInt16 code = ASI_INITGLOBALS(&globals_record);
  if (code != 0) return code;
  HDC dc = GetDC(frame);
  int planes = GetDeviceCaps(dc, PLANES);
  int bits = GetDeviceCaps(dc, BITSPIXEL) * planes;
  bool palette = (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) != 0;
  ReleaseDC(frame, dc);
  bool usable = (bits == 16 && planes == 1) || bits >= 15 || (bits == 8 && palette);
  if (!usable) return bits == 8 ? 101 : 100;
  if (SInt32(FreeMem()) < 0x200000) return 102;
  return 0;
}

UINT startup_check_message_id(SInt16 code) {
  switch (code) {
    case 1: return 2049;
    case 2: return 2050;
    case 3: return 2051;
    case 100: return 2052;
    case 101: return 2053;
    case 102: return 2054;
    default: return 2056;
  }
}

BOOL check_startup_environment() {
  SInt16 code = startup_check_code(frame_window);
  if (code == 0) return InitResources() != 0;
  char caption[83] = {};
  char text[257] = {};
  LoadString(app_instance, 2048, caption, sizeof caption);
  LoadString(app_instance, startup_check_message_id(code), text, sizeof text);
  MessageBox(frame_window, text, caption, MB_OK | MB_ICONSTOP);
  return FALSE;
}

void end_port_session() {
  // Leave the chain even as its last viewer, so nobody sends news to a window that is going.
  if (frame_window) ChangeClipboardChain(frame_window, next_clipboard_viewer);
  next_clipboard_viewer = nullptr;
  ASI_EXITSESSION();
  if (kit_proc_instance_maker) FreeProcInstance(kit_proc_instance_maker);
  kit_proc_instance_maker = nullptr;
  if (kit_proc_instance_freer) FreeProcInstance(kit_proc_instance_freer);
  kit_proc_instance_freer = nullptr;
}
