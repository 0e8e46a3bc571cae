// The tile pool: equal-sized tile blocks reserved from the free memory at
// start-up and made when first used, handed out least recently used first
// (tiles that keep coming back last), written to the swap file when evicted
// and lent back to the heap on request.
#pragma once
#include "picture/tile_types.h"

extern UInt32 tiles_allocated;
extern UInt32 max_tiles;
extern UInt32 half_max_tiles;
extern UInt32 tile_pool_target;
extern SInt32 free_heap_floor;
extern UInt32 lru_clock;
extern Boolean minimal_tile_reserve;

// Start-up. `half_pool` is bit 0 of the preference options. False when there
// is not memory for 8 tiles and the heap floor (message 67 was shown; the
// program must end).
Boolean init_tile_pool(Boolean half_pool);
void refill_tile_pool();

Handle load_tile(TileGrid* grid, SInt32 column, SInt32 row);
Handle bind_new_tile(TileGrid* grid, SInt32 column, SInt32 row);
Handle take_lru_tile();
Boolean unload_tile(Handle tile);
Boolean flush_one_dirty_tile();
SInt32 count_free_tiles();
void reset_tile_header(Handle tile);

// The tiles' stamps by pool index, kept beside the headers so that finding
// the eviction victim reads one small array rather than every tile's
// header; an unused index holds kNoTileStamp. The top bit marks a hot tile
// (one the pool keeps through a walk wider than itself), so that the array
// sorts free, erased, cold and then hot tiles, each by stamp.
extern UInt32* tile_stamps;
constexpr UInt32 kNoTileStamp = 0xFFFFFFFFu;
constexpr UInt32 kHotStampBit = 0x80000000u;
constexpr UInt32 kStampLimit = 0x7FFFFFFFu;  // the clock stays below the hot bit

// Sets a tile's stamp; 0 (free) and 1 (erased) also make it cold.
void set_tile_stamp(TileHeader* h, UInt32 stamp);

// Stamps a resident tile as just used.
inline void stamp_tile(TileHeader* h) {
  h->stamp = lru_clock;
  UInt32& s = tile_stamps[h->self];
  s = (s & kHotStampBit) | lru_clock;
  // 0 marks free tiles, 1 erased ones.
  if (++lru_clock == kStampLimit) lru_clock = 2;
}

// Pool internals shared with the lending and grid code.
Handle allocate_pool_tile();            // a new free tile at the tail, or none
void dispose_pool_tile(Handle tile);    // unlinks and frees a (free) tile
// Gives back the memory of a free tile whose block was never made; false
// when every free tile is made.
Boolean drop_uncommitted_tile();
void move_tile_to_head(Handle tile);
void move_tile_to_tail(Handle tile);
// Calls fn for every tile of the pool, head to tail.
template <class F>
void for_each_pool_tile(F fn);
Handle pool_first_tile();
Handle pool_next_tile(Handle tile);  // none after the last

template <class F>
void for_each_pool_tile(F fn) {
  for (Handle t = pool_first_tile(); t;) {
    Handle n = pool_next_tile(t);
    fn(t);
    t = n;
  }
}

// Stand-in and tests: frees every tile, the table and the slot map and
// closes the swap file, so that init_tile_pool may run again.
void vx_tile_pool_shutdown();
