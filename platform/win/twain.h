// The TWAIN 1.x application interface as the stand-in's source manager
// (TWAIN.DLL in the Windows directory) speaks it: identities, the
// containers of capabilities, image information and native-memory
// transfers, and the codes of the triplets. Structures are native here,
// fields in the interface's order; containers in global memory are laid
// out byte by byte (see the container notes).
#pragma once
#include <cstdint>

#include "platform/win/wintypes.h"

using TW_UINT16 = uint16_t;
using TW_UINT32 = uint32_t;
using TW_INT16 = int16_t;
using TW_INT32 = int32_t;
using TW_MEMREF = void*;
using TW_STR32 = char[34];

struct TW_FIX32 {
  TW_INT16 Whole;
  TW_UINT16 Frac;
};

struct TW_VERSION {
  TW_UINT16 MajorNum, MinorNum, Language, Country;
  TW_STR32 Info;
};

struct TW_IDENTITY {
  TW_UINT32 Id;
  TW_VERSION Version;
  TW_UINT16 ProtocolMajor, ProtocolMinor;
  TW_UINT32 SupportedGroups;
  TW_STR32 Manufacturer, ProductFamily, ProductName;
};

struct TW_USERINTERFACE {
  TW_UINT16 ShowUI, ModalUI;
  HWND hParent;
};

// The container handle is movable global memory. One value: 2-byte item
// type, 4-byte value. Enumeration: 2-byte item type, 4-byte count, current
// and default index, then the items, each as wide as its type.
struct TW_CAPABILITY {
  TW_UINT16 Cap, ConType;
  HGLOBAL hContainer;
};
constexpr int kTwOneValueSize = 6;
constexpr int kTwEnumerationHeader = 14;

struct TW_IMAGEINFO {
  TW_FIX32 XResolution, YResolution;
  TW_INT32 ImageWidth, ImageLength;  // -1: not known yet
  TW_INT16 SamplesPerPixel;
  TW_INT16 BitsPerSample[8];
  TW_INT16 BitsPerPixel;
  TW_UINT16 Planar;  // 1 planar, 0 chunky
  TW_INT16 PixelType;
  TW_UINT16 Compression;
};

struct TW_SETUPMEMXFER {
  TW_UINT32 MinBufSize, MaxBufSize, Preferred;
};

struct TW_MEMORY {
  TW_UINT32 Flags, Length;
  TW_MEMREF TheMem;
};

// A strip: Rows rows of BytesPerRow bytes for Columns pixels at (XOffset,
// YOffset). Planar strips count rows through the planes one after another
// (YOffset from 0 to 3 x length).
struct TW_IMAGEMEMXFER {
  TW_UINT16 Compression;
  TW_UINT32 BytesPerRow, Columns, Rows, XOffset, YOffset, BytesWritten;
  TW_MEMORY Memory;
};

struct TW_PENDINGXFERS {
  TW_UINT16 Count;
  TW_UINT32 Reserved;
};

struct TW_EVENT {
  TW_MEMREF pEvent;  // a MSG*
  TW_UINT16 TWMessage;
};

using DSMENTRYPROC = TW_UINT16 (*)(TW_IDENTITY* origin, TW_IDENTITY* dest, TW_UINT32 dg, TW_UINT16 dat,
                                   TW_UINT16 msg, TW_MEMREF data);

enum : TW_UINT32 { DG_CONTROL = 1, DG_IMAGE = 2 };
enum : TW_UINT16 {
  DAT_CAPABILITY = 1,
  DAT_EVENT = 2,
  DAT_IDENTITY = 3,
  DAT_PARENT = 4,
  DAT_PENDINGXFERS = 5,
  DAT_SETUPMEMXFER = 6,
  DAT_USERINTERFACE = 9,
  DAT_IMAGEINFO = 0x0101,
  DAT_IMAGEMEMXFER = 0x0103,
};
enum : TW_UINT16 {
  MSG_NULL = 0,
  MSG_GET = 1,
  MSG_GETDEFAULT = 3,
  MSG_SET = 6,
  MSG_XFERREADY = 0x0101,
  MSG_CLOSEDSREQ = 0x0102,
  MSG_OPENDSM = 0x0301,
  MSG_CLOSEDSM = 0x0302,
  MSG_OPENDS = 0x0401,
  MSG_CLOSEDS = 0x0402,
  MSG_USERSELECT = 0x0403,
  MSG_DISABLEDS = 0x0501,
  MSG_ENABLEDS = 0x0502,
  MSG_PROCESSEVENT = 0x0601,
  MSG_ENDXFER = 0x0701,
};
enum : TW_UINT16 {
  TWRC_SUCCESS = 0,
  TWRC_FAILURE = 1,
  TWRC_CHECKSTATUS = 2,
  TWRC_CANCEL = 3,
  TWRC_DSEVENT = 4,
  TWRC_NOTDSEVENT = 5,
  TWRC_XFERDONE = 6,
};
enum : TW_UINT16 { TWON_ONEVALUE = 5, TWON_ENUMERATION = 4 };
enum : TW_UINT16 { TWTY_INT8 = 0, TWTY_INT16 = 1, TWTY_INT32 = 2, TWTY_UINT8 = 3, TWTY_UINT16 = 4, TWTY_UINT32 = 5,
                   TWTY_FRAME = 8 };
enum : TW_UINT16 {
  CAP_XFERCOUNT = 1,
  ICAP_COMPRESSION = 0x0100,
  ICAP_PIXELTYPE = 0x0101,
  ICAP_XFERMECH = 0x0103,
  ICAP_PLANARCHUNKY = 0x111F,
};
enum : TW_INT16 { TWPT_GRAY = 1, TWPT_RGB = 2 };
enum : TW_UINT16 { TWSX_MEMORY = 2 };
constexpr TW_UINT32 TWMF_APPOWNS = 1, TWMF_POINTER = 8;
constexpr TW_UINT32 DG_CONTROL_AND_IMAGE = DG_CONTROL | DG_IMAGE;
