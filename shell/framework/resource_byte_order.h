// Byte order of the program's own resource types. Stored records are
// big-endian; the program works on them in machine order. The kit calls
// MYAPPBYTESWAP for every resource of a type in own_resource_type_list: with
// direction 1 after reading, and with 0 before writing (then 1 again after).
// The picture file's chunk reader and writer call swap_app_resource directly.
//
// Each type's layout is a field table (own_record_layouts.h); the
// conversion is one loop over it. It works in place, converts only fields
// that lie wholly inside the given size (records come from users' library
// files and may be short), and is its own inverse except for the two types
// whose length a count inside the record gives ('ENCV', 'QVMX'): their count
// is read in the order the block comes in, so they are told the direction.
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
