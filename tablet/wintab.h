// The WinTab services the driver uses, as this platform provides them: a
// tablet device fed by the host's pen input (drive-script `pen` lines, or a
// pen the host window reports). The pen's packets queue up between reads,
// as a WinTab context's do; while the pen is away the host mouse acts as the
// device's puck, so mouse strokes still arrive as packets (full pressure).
#pragma once
#include "platform/base/mactypes.h"
#include "platform/win/wintypes.h"

using HCTX = void*;

// Categories and indexes of WTInfo that the driver asks for.
constexpr UINT WTI_DEFCONTEXT = 3;
constexpr UINT WTI_DEVICES = 100;
constexpr UINT DVC_PKTRATE = 5;
constexpr UINT DVC_NPRESSURE = 15;

// Context options, packet data bits and packet status bits.
constexpr UINT CXO_SYSTEM = 0x0001;
constexpr DWORD PK_STATUS = 0x0002;
constexpr DWORD PK_CURSOR = 0x0020;
constexpr DWORD PK_BUTTONS = 0x0040;
constexpr DWORD PK_X = 0x0080;
constexpr DWORD PK_Y = 0x0100;
constexpr DWORD PK_NORMAL_PRESSURE = 0x0400;
constexpr DWORD PK_ORIENTATION = 0x1000;
constexpr UINT TPS_PROXIMITY = 0x0001;

struct AXIS {
  LONG axMin = 0;
  LONG axMax = 0;
  UINT axUnits = 0;
  LONG axResolution = 0;
};

struct LOGCONTEXT {
  UINT lcOptions = 0;
  UINT lcPktRate = 0;
  DWORD lcPktData = 0;
  DWORD lcPktMode = 0;
  DWORD lcMoveMask = 0;
  DWORD lcBtnDnMask = 0;
  DWORD lcBtnUpMask = 0;
  LONG lcInOrgX = 0, lcInOrgY = 0;
  LONG lcInExtX = 0, lcInExtY = 0;
  LONG lcOutOrgX = 0, lcOutOrgY = 0;
  LONG lcOutExtX = 0, lcOutExtY = 0;
  BOOL lcSysMode = 0;
  int lcSysOrgX = 0, lcSysOrgY = 0;
  int lcSysExtX = 0, lcSysExtY = 0;
};

struct ORIENTATION {
  int orAzimuth = 0;
  int orAltitude = 0;
  int orTwist = 0;
};

// Cursor numbers: which tool of the device made the packet.
constexpr UINT kCursorPuck = 0;
constexpr UINT kCursorPen = 1;
constexpr UINT kCursorEraser = 2;

struct PACKET {
  UINT pkStatus = 0;
  UINT pkCursor = 0;
  DWORD pkButtons = 0;
  LONG pkX = 0, pkY = 0;
  UINT pkNormalPressure = 0;
  ORIENTATION pkOrientation;
};

// The entry points, bound when the library is loaded (0 when one is missing).
struct WinTabEntries {
  UINT (*WTInfo)(UINT category, UINT index, void* out) = nullptr;
  HCTX (*WTOpen)(HWND hwnd, LOGCONTEXT* context, BOOL enable) = nullptr;
  BOOL (*WTClose)(HCTX ctx) = nullptr;
  int (*WTPacketsGet)(HCTX ctx, int maxPackets, void* buffer) = nullptr;
  BOOL (*WTEnable)(HCTX ctx, BOOL enable) = nullptr;
  BOOL (*WTOverlap)(HCTX ctx, BOOL top) = nullptr;
  BOOL (*WTGet)(HCTX ctx, LOGCONTEXT* context) = nullptr;
  int (*WTQueueSizeGet)(HCTX ctx) = nullptr;
  BOOL (*WTQueueSizeSet)(HCTX ctx, int packets) = nullptr;
};

// Loads the library: false when no tablet device is attached.
bool load_wintab(WinTabEntries* entries);
void unload_wintab();

// The stand-in device (tests and the host's set-up). `present` false: no
// WinTab. Extents are in tablet units; the device maps them onto the whole screen.
struct VxWinTabDevice {
  bool present = true;
  int packet_rate = 100;     // packets per second
  int pressure_max = 1023;   // NPRESSURE's axMax
  int extent_x = 0;          // 0: ten units per screen pixel
  int extent_y = 0;
  int default_queue = 32;    // packets a new context holds
  int max_queue = 1000;      // the largest queue WTQueueSizeSet grants
};
// nullptr: the default device (attached where the host can give pen input: headless).
void vx_wintab_configure(const VxWinTabDevice* device);
VxWinTabDevice vx_wintab_device();
// Packets waiting in the open context, and the packets it can hold (tests).
int vx_wintab_queued();
int vx_wintab_queue_size();
// Whether the open context takes packets (activation switches it).
bool vx_wintab_enabled();
