// The tile swap file: slot k (from 1) at byte k x 57,856 holds one tile's
// cells. Every tile that can exist keeps a slot while the file is open, so
// evicting a tile never needs new disk space.
#pragma once
#include "picture/tile_types.h"

constexpr SInt32 kSwapSlotSize = 57856;  // 113 blocks of 512 bytes
// Offsets are kept in 31 bits: the last usable slot ends below 2^31.
constexpr SInt32 kMaxSwapSlots = SInt32(0x7FFFFFFF / kSwapSlotSize);

extern Boolean swap_file_open;
extern SInt32 swap_slots_in_file;
extern UInt8* swap_slot_map;
extern SInt32 swap_slot_map_capacity;
extern Boolean swap_io_error;  // a read or write failed; the main loop shows message 75
extern SInt32 swap_slot_size;
// Tiles read back from the file since start-up: what the pool's eviction
// order costs, as the tests and benchmarks see it.
extern UInt32 swap_tile_reads;

// Where the file is made: the shell sets the preferences' temporary volume
// (or the program folder) at start-up; by default the default folder.
void set_swap_file_location(SInt16 vRefNum, SInt32 dirID);

Boolean open_swap_file();
void close_swap_file();
Boolean ensure_swap_slots(SInt32 n);
Boolean assign_swap_slot(TileEntry* entry);
void free_swap_slot(UInt32 offset);

Boolean write_tile_to_swap(Handle tile, UInt32 offset);
Boolean read_tile_from_swap(Handle tile, UInt32 offset);

// Allocates the slot map at its start capacity (start-up).
Boolean init_swap_slot_map();
void dispose_swap_slot_map();
