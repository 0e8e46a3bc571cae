// The message interface of *.EFF filter modules: what "PI_QueryMenu"
// answers, how an entry is called, the frame commands a module sends while
// it runs and the image description block the host fills. Modules include
// this header.
#pragma once
#include <cstdint>

#include "platform/win/wintypes.h"

// "PI_QueryMenu" (frame window) answers a global handle of a menu block:
// a 16-bit entry count at offset 4, then the entries from offset 6.
using EffQueryMenuProc = HGLOBAL (*)(HWND frame);
constexpr int kEffMenuCountOffset = 4;
constexpr int kEffMenuEntriesOffset = 6;
constexpr int kEffMenuEntrySize = 36;
constexpr int kEffMenuTextSize = 32;
// An entry: enabled (16-bit, 0 leaves it out), the text (zero-terminated
// within 32 bytes), the ordinal of its procedure (16-bit, 0 leaves it out).
struct EffMenuEntry {
  uint16_t enabled;
  char text[kEffMenuTextSize];
  uint16_t ordinal;
};
static_assert(sizeof(EffMenuEntry) == kEffMenuEntrySize, "an entry is 36 bytes");

// An entry (frame window, 1, source slot | destination slot << 16, primary
// colour, secondary colour; colours 0x00BBGGRR) answers non-zero when it
// changed the picture.
using EffEntryProc = int32_t (*)(HWND frame, uint16_t one, uint32_t slots, uint32_t primary, uint32_t secondary);

// Frame commands (WM_COMMAND ids; the parameter as each says).
enum : uint16_t {
  kEffBeginProgress = 4347,         // low: handle of a title; high: total. Cancel allowed.
  kEffUpdateProgress = 4348,        // high: step from 1. Answers 1 when cancelled.
  kEffEndProgress = 4349,
  kEffBeginProgressNoCancel = 4352,  // as 4347, cancel not allowed
  kEffFreeImage = 4353,             // low: slot
  kEffAllowCancel = 4355,
  kEffDescribeImage = 4356,         // low: slot; high: handle of an image description block
  kEffSettingsPath = 4361,          // the address of a buffer of kEffPathBufferSize bytes
  kEffCreateImage = 4362,           // low: handle of a creation block
  kEffStartRows = 4363,             // low: slot; high: first row
  kEffEndRows = 4364,               // low: slot
  kEffNextRow = 4365,               // low: slot. Answers the row's address (RGB bytes).
  kEffFirstCommand = 4347,
  kEffLastCommand = 4371,
};
constexpr int kEffPathBufferSize = 128;
constexpr int kEffSlots = 4;

// The image description block (16-bit words unless stated).
enum : int {
  kEffInfoBitsPerPixel = 0,
  kEffInfoWidth = 1,
  kEffInfoHeight = 2,
  kEffInfoOne = 3,
  kEffInfoSegmentBytesLow = 5,
  kEffInfoSegmentBytesHigh = 6,
  kEffInfoSegments = 7,
  kEffInfoSegmentRows = 8,
  kEffInfoLastSegmentRows = 9,
  kEffInfoRowBytes = 10,
  kEffInfoDestination = 11,
  kEffInfoAlsoOne = 12,
  kEffInfoPathByte = 36,  // the scratch file's full path, zero-terminated
  kEffInfoPathBytes = 136,
  kEffInfoResolutionH = 86,
  kEffInfoResolutionV = 87,
  kEffInfoLastOne = 88,
  kEffInfoBlockSize = 178,
};
// A creation block: byte 0 a flag; words 1 to 3 bits per pixel, width, height.
constexpr int kEffCreateBlockSize = 8;
