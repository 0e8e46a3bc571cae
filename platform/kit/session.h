// The kit session: the records the program hands over at start-up, the
// low-memory globals the kit writes through the program's variables, the
// file-type and menu-extra tables, and the session's end.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/win/wintypes.h"

// Callbacks the program gives the kit.
using KitProcMaker = FARPROC (*)(FARPROC proc, HINSTANCE instance);  // APP_MAKEPROCINST
using KitProcFreer = void (*)(FARPROC instance);                     // APP_FREEPROCINST
using KitScrapProc = SInt16 (*)(SInt16 request, SInt16 format, HDC dc, Handle scrap, OSType scrapType,
                                void* data, SInt32* length);        // MYAPPSCRAP
using KitByteSwapProc = SInt16 (*)(SInt16 direction, SInt16 index, SInt32 size, void* data);  // MYAPPBYTESWAP
using KitPrintDlgHook = UINT (*)(HWND, UINT, WPARAM, LPARAM);       // MYPRINTDLGHOOK

// The session record. Fields are native width here; the record size says how
// many bytes of the 52-byte record the caller filled (fields at the stored
// offsets 0..51), and the kit takes only the fields lying inside it.
struct PortSessionRecord {
  UInt16 recordSize = 52;         // offset 0
  UInt16 version = 0x0100;        // 2
  UInt32 reserved0 = 0;           // 4: the kit keeps its session-started mark here
  HINSTANCE instance = nullptr;   // 8
  HWND frame = nullptr;           // 10
  HWND client = nullptr;          // 12
  UInt32 sessionFlags = 0;        // 14: bit 0 documents are MDI children
  HACCEL accelerators = nullptr;  // 18
  KitProcMaker procMaker = nullptr;      // 20
  KitProcFreer procFreer = nullptr;      // 24
  KitScrapProc scrapProc = nullptr;      // 28
  KitByteSwapProc byteSwapProc = nullptr;  // 32
  const OSType* ownResourceTypes = nullptr;  // 36: 0-terminated
  const char* commandLine = nullptr;     // 40
  KitPrintDlgHook printDlgHook = nullptr;  // 44
  UInt32 reserved1 = 0;                  // 48
};
constexpr UInt32 kKitSessionStarted = 0x41534931;  // the mark kept in reserved0

// The globals record: 220 bytes stored, 54 slots each pointing at a program variable.
constexpr int kPortGlobalSlots = 54;
struct PortGlobalsRecord {
  UInt16 recordSize = 220;
  UInt16 version = 0x0100;
  void* slot[kPortGlobalSlots] = {};
};
// Slot numbers the kit and the managers write.
enum : int {
  kGlobSFSaveDisk = 0,
  kGlobCurDirStore = 1,
  kGlobSFThird = 2,
  kGlobMainDevice = 3,
  kGlobDeviceList = 4,
  kGlobWMgrPort = 5,
  kGlobEventQueue = 6,
  kGlobMBarHeight = 7,
  kGlobMemErr = 8,
  kGlobGrayRgn = 9,
  kGlobWindowList = 10,
  kGlobThePort = 11,
  kGlobWhite = 12,
  kGlobBlack = 13,
  kGlobGray = 14,
  kGlobLtGray = 15,
  kGlobDkGray = 16,
  kGlobArrow = 17,
  kGlobScreenBits = 18,
  kGlobRandSeed = 19,
  kGlobScrapInfo = 20,
  kGlobPrintErr = 21,
  kGlobTicks = 22,
  kGlobCaretTime = 27,
  kGlobHiliteMode = 29,
  kGlobTheGDevice = 30,
  kGlobResErr = 31,
  kGlobHiliteRGB = 33,
  kGlobFractEnable = 38,
  kGlobTheMenu = 40,
  kGlobResumeProc = 41,
  kGlobSysEvtMask = 42,
  kGlobDoubleTime = 43,
  kGlobTheZone = 44,
  kGlobMenuList = 45,
  kGlobTEScrpLength = 47,
  kGlobTEScrpHandle = 48,
  kGlobResLoad = 49,
};

// 40-byte file-type entry; the table ends with an entry whose type is 0.
struct FileTypeEntry {
  OSType type = 0;        // machine byte order
  char extension[3] = {};  // no terminator
  char caption[33] = {};   // zero-terminated
};
// 72-byte Windows-only menu entry; the table ends with flags 0x8000.
struct MenuExtraEntry {
  UInt16 flags = 0;  // 0x0200 position counts from the end; 0x8000 end of table
  UInt16 menu = 0;   // position of the menu in the menu bar, 1 = first
  UInt16 position = 0;
  char letter = 0;
  char zero = 0;
  char text[64] = {};
};
constexpr UInt16 kMenuExtraFromEnd = 0x0200;
constexpr UInt16 kMenuExtraEnd = 0x8000;

// Answers 0; the session stays started until ASI_EXITSESSION.
SInt16 ASI_INITSESSION(PortSessionRecord* record);
// 0 fine, 1 Windows older than 3.0, 2 a processor older than the 386, 3 not in protected mode.
SInt16 ASI_INITGLOBALS(PortGlobalsRecord* record);
void ASI_SET_MACWIN(const FileTypeEntry* fileTypes, const MenuExtraEntry* menuExtras);
void ASI_EXITSESSION();
// The kit's option bits: the bits of mask take those of value; answers the previous options.
UInt32 ASI_SETFLAGS(SInt16 reserved1, SInt16 reserved2, UInt32 mask, UInt32 value);
UInt32 vx_kit_options();
// The kit's system values (0..15): with set 1 the value at index becomes
// `value`; answers the value it had.
SInt32 ASI_SYSTEMVALUE(SInt16 set, SInt16 index, SInt32 value, SInt32 reserved);

// The session as the kit keeps it (the copy of the record, and whether it runs).
bool vx_kit_session_started();
const PortSessionRecord& vx_kit_session();
const PortGlobalsRecord* vx_kit_globals();
// The program variable of a globals slot, or nullptr when the program gave none.
void* vx_kit_global_slot(int slot);
// Writes the kit-kept globals (Ticks, MemErr, ResErr, MBarHeight, DoubleTime,
// CaretTime, SysEvtMask, EventQueue) through the record; the event calls run it.
void vx_kit_sync_globals();
// Writes one value into a slot's variable (no-op without one). Width from T.
template <class T>
inline void vx_kit_write_global(int slot, const T& value) {
  if (void* p = vx_kit_global_slot(slot)) *static_cast<T*>(p) = value;
}

// File types and their extensions, from the table the program handed over
// (ended by an entry of type 0; nullptr when there are none).
const FileTypeEntry* vx_kit_file_types();
const MenuExtraEntry* vx_kit_menu_extras();
OSType vx_kit_type_for_extension(const char* extension);  // 0 when unknown; case ignored
bool vx_kit_extension_for_type(OSType type, char extension[4]);

// Calls the program's scrap callback (0 when none).
SInt16 vx_kit_call_scrap(SInt16 request, SInt16 format, HDC dc, Handle scrap, OSType type, void* data,
                         SInt32* length);
// The program's own resource types and byte-swap callback (from the session record).
const OSType* vx_kit_own_resource_types();
KitByteSwapProc vx_kit_byte_swap_proc();
// Ends any session and forgets the tables (tests).
void vx_kit_reset();
