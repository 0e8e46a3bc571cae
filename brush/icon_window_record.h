// The 'BIWR' record of an icon window (824 bytes, in the settings file) and
// the portable names it stores for the program's own default libraries.
#pragma once
#include "platform/base/mactypes.h"
#include "shell/framework/record_fields.h"

constexpr OSType kIconWindowRecordType = FOURCC("BIWR");
constexpr OSType kIconWindowPictureType = FOURCC("BIWP");
constexpr SInt32 kIconWindowRecordSize = 824;
constexpr SInt16 kIconWindowNameSize = 256;  // each name field, zero-terminated
constexpr UInt16 kIconWindowMade = 0x0001;
constexpr UInt16 kIconWindowInverted = 0x8000;  // kind 1: the paper was inverted

// Numbers of the record. The swap hook leaves them in machine order when the
// resource is read and turns them back when it is written.
struct IconWindowNumbers {
  UInt16 flags = 0;
  SInt16 kind = 0;
  SInt16 top = 0, left = 0, bottom = 0, right = 0;
  Fixed paper_scale = 0;
};
extern const RecordFields<IconWindowNumbers> kIconWindowFields;

struct IconWindowRecord {
  IconWindowNumbers numbers;
  char library_name[kIconWindowNameSize] = {};
  char item_name[kIconWindowNameSize] = {};
  char variant_name[kIconWindowNameSize] = {};
};

// False for a record shorter than 824 bytes or with a kind other than 0..2.
// Names are copied bounded, the last byte of each always zero.
bool read_icon_window_record(const uint8_t* bytes, SInt32 size, IconWindowRecord* out);
// All 824 bytes (the reserved longs zero), machine order.
void write_icon_window_record(const IconWindowRecord& r, uint8_t* bytes);

// Library names as a record stores them: a default library's file name
// becomes its portable name (kind 0: string list 3 item 2 -> 1; kind 1: item
// i + 1 -> i for i = 40, 42 ... 62; kind 2: item 8 -> 7), and back.
void portable_library_name(SInt16 kind, ConstStringPtr file_name, StringPtr out);
void library_file_name(SInt16 kind, ConstStringPtr portable, StringPtr out);

