// The preferences the rest of the program reads: the record kept as
// 'PTRP' 1 in the settings file, loaded at start-up and written back when
// the preferences dialog is confirmed.
#pragma once
#include "platform/base/mactypes.h"

enum : UInt16 {
  kPrefShowCloneSource = 0x01,
  kPrefNoIdleTileWriting = 0x02,
  kPrefResetAtNextStart = 0x04,
  kPrefFullResolutionReduce = 0x08,
  kPrefWarnOutsideFrisket = 0x10,
};

enum : UInt16 {
  kPrefOptionHalfTilePool = 0x01,
  kPrefOptionKitFlag = 0x20,  // turns on the kit's option 0x1000
};

// The flags byte of the record (mirrored here for the code that tests it).
extern UInt16 preference_flags;

constexpr SInt32 kPreferenceRecordSize = 424;
constexpr SInt16 kPreferenceVersion = 4;          // written by the dialog
constexpr SInt16 kPreferenceDefaultsVersion = 3;  // defaults, rebuilt at every start
constexpr int kLibraryNameSize = 64;              // zero-terminated names
constexpr int kPrefVolumeNameSize = 32;           // length-prefixed
constexpr int kPrefReservedSize = 62;
constexpr Fixed kDefaultSelectionMargin = 0x00100000;  // 16.0
constexpr Fixed kMaxSelectionMargin = 50 << 16;

struct PreferenceRecord {
  UInt8 version = 0;
  UInt8 flags = 0;
  SInt16 cursor_choice = 1;  // 1 ... 33
  char startup_paper_library[kLibraryNameSize] = {};
  UInt16 preference_options = 0;
  UInt8 reserved[kPrefReservedSize] = {};
  UInt8 temporary_volume_name[kPrefVolumeNameSize] = {};
  char startup_brush_library[kLibraryNameSize] = {};
  char startup_frisket_library[kLibraryNameSize] = {};
  char startup_portfolio[kLibraryNameSize] = {};
  char startup_color_set[kLibraryNameSize] = {};
  Fixed selection_margin = kDefaultSelectionMargin;
};

extern PreferenceRecord preferences;

// The record as the resource's data holds it in memory: the machine order
// of the 16-bit program (little-endian), which the byte-order hook turns
// into the stored order (only the cursor word big-endian).
void encode_preference_record(const PreferenceRecord& r, UInt8 out[kPreferenceRecordSize]);
// False for a block of any other size. Names are made to end within their
// fields, the volume name length, cursor choice and margin brought in range.
bool decode_preference_record(const UInt8* data, SInt32 size, PreferenceRecord* out);

// Start-up: reads 'PTRP' 1 from the settings file, or builds and stores the
// defaults when it is missing, damaged, older or marked for reset; then
// sets the kit's options from it.
void load_preferences();
// Stores `preferences` as 'PTRP' 1 (noErr or the error; on failure the
// stored record keeps its old content).
OSErr save_preferences();
