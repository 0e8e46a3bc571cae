// The separation engine: 24-bit RGB to three or four printing inks and back,
// through the separation setup ('QVEP') named by the caller and the colour
// cube ('QVMX') the setup names, both read from the separation resource
// file. RGB goes to inks by trilinear interpolation in the cube; inks go back
// to RGB by weighting the measured colour of every ink combination.
//
// Packed inks: ink 1 << 24 | ink 2 << 16 | ink 3 << 8 | ink 4 (0 with three
// inks). Pixels: 0xMMRRGGBB, the mask byte ignored on the way in.
#pragma once
#include "platform/base/mactypes.h"

// The name of the setup every user asks for.
void separation_setup_name(Str255 name);

// Reads the setup and its cube and builds the tables. A missing setup shows
// message 158, a missing cube message 157 (either also when the record is
// damaged); both answer false. A build that runs out of memory answers false
// with no message: the caller shows message 11.
Boolean load_separation_setup(ConstStringPtr setup_name);
// Releases the setup, disposes the cube and frees the tables.
void free_separation_tables();
Boolean separation_tables_loaded();
// For callers that need the tables for one job: loads them unless they are
// loaded already; `loaded_here` says whether this call loaded them.
Boolean ensure_separation_tables(ConstStringPtr setup_name, Boolean* loaded_here);
// Frees the tables when the matching ensure call loaded them.
void release_separation_tables(Boolean loaded_here);

// The conversions need the tables; `source` and `destination` may be the same.
void rgb_to_inks(const UInt32* source, UInt32* destination, SInt32 count);
// One ink (plate 0 to 3) of each pixel.
void rgb_to_ink_plane(const UInt32* source, UInt8* destination, SInt32 count, SInt16 plate);
// Packed inks to 0x00RRGGBB.
void inks_to_rgb(const UInt32* source, UInt32* destination, SInt32 count);
// The colour as it prints (0x00RRGGBB); unchanged while no tables are loaded.
void preview_separated_color(UInt32* colour);
