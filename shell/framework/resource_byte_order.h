// Byte order of the program's own resource types. Stored records are
// big-endian; the program works on them in machine order. The kit calls
// MYAPPBYTESWAP for every resource of a type in own_resource_type_list: with
// direction 1 after reading, and with 0 before writing (then 1 again after).
// The picture file's chunk reader and writer call swap_app_resource directly.
//
// Every conversion works in place, converts only fields that lie wholly
// inside the given size (records come from users' library files and may be
// short), and is its own inverse except the two whose layout depends on a
// count inside the record ('ENCV', 'QVMX'), which are told the direction.
#pragma once
#include "platform/base/mactypes.h"

constexpr int kOwnResourceTypeCount = 35;

// The 35 own types in index order, then a zero entry.
extern const OSType own_resource_type_list[kOwnResourceTypeCount + 1];

// Index of a type in own_resource_type_list, -1 when it is not one of ours
// (such a record or chunk is read and written without conversion).
SInt16 own_resource_type_index(OSType type);

// Direction values of the callback.
constexpr SInt16 kSwapToFile = 0;     // machine order -> file order, before writing
constexpr SInt16 kSwapFromFile = 1;   // file order -> machine order, after reading

// The callback handed to the kit; answers swap_app_resource's result.
SInt16 MYAPPBYTESWAP(SInt16 direction, SInt16 index, SInt32 size, void* data);

// Converts the record of the type at `index` in place. Always answers 1; an
// index outside the list or a type with no conversion leaves the record alone.
SInt16 swap_app_resource(SInt16 direction, SInt16 index, SInt32 size, void* data);

// One routine per layout; size is the record's size in bytes.
void swap_annotation_records(void* data, SInt32 size);          // 'ANNO'
void swap_floater_record(void* data, SInt32 size);              // 'FLOT', 'FLO2'
void swap_floater_params(void* data, SInt32 size);              // 'IPAR'
void swap_colour_presets(void* data, SInt32 size);              // 'ARPL'
void swap_point_table(void* data, SInt32 size);                 // 'PST2'
void swap_icon_window_record(void* data, SInt32 size);          // 'BIWR'
void swap_new_picture_defaults(void* data, SInt32 size);        // 'NEWP'
void swap_brush_variant(void* data, SInt32 size);               // 'QVVG'
void swap_paper_record(void* data, SInt32 size);                // 'QVPG'
void swap_palette_layout(void* data, SInt32 size);              // 'PLOC'
void swap_encv_record(void* data, SInt32 size, SInt16 direction);  // 'ENCV'
void swap_sample_stroke(void* data, SInt32 size);               // 'BSDP'
void swap_light_set(void* data, SInt32 size);                   // 'LITE'
// 'QENC': `count` 16-byte records, further limited to the whole records of size.
void swap_qenc_records(void* data, SInt32 size, SInt32 count);
void swap_light_preview(void* data, SInt32 size);               // 'LITP'
void swap_icon_picture_header(void* data, SInt32 size);         // 'BIWP'
void swap_separation_setup(void* data, SInt32 size);            // 'QVEP'
void swap_colour_cube(void* data, SInt32 size, SInt16 direction);  // 'QVMX'
// A word followed by three extended reals (at +2, +14, +26); size counts the
// bytes available from data.
void swap_extended_triple(void* data, SInt32 size);
