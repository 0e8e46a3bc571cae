// Tiles, tile entries and tile grids: every raster of the program is a grid
// of 120 x 120-pixel tiles held in the tile pool and swapped to a file.
#pragma once
#include "platform/base/mactypes.h"

struct PictureRecord;

constexpr SInt32 kTileSide = 120;
constexpr SInt32 kTileCells = kTileSide * kTileSide;       // 14,400
constexpr SInt32 kTileRowBytes = kTileSide * 4;            // 480
constexpr SInt32 kTileCellBytes = kTileCells * 4;          // 57,600
constexpr SInt32 kTileHeaderBytes = 32;
constexpr SInt32 kTileBlockBytes = kTileHeaderBytes + kTileCellBytes;  // 57,632
constexpr SInt32 kMaxGridTiles = 8192;  // entry positions are computed in 16 bits

// swap_word: bit 31 set = the swap file holds no valid copy (picture grids:
// blank, never written; undo grids: not saved yet); bits 0-30 = slot offset.
constexpr UInt32 kSwapNoCopy = 0x80000000u;
constexpr UInt32 kSwapOffsetMask = 0x7FFFFFFFu;

// TileHeader flags.
enum : UInt32 {
  kTileFree = 1,
  kTileLocked = 4,
  kTileDirty = 8,
};

struct TileGrid;

// The 32 bytes in front of a tile's cells. The pool links are indexes into
// the pool's table of tile handles (index 0 is the list's sentinel), which
// keeps the header at 32 bytes with native pointers; the owning entry is
// found from the grid and the tile's column and row.
struct TileHeader {
  UInt32 next;
  UInt32 prev;
  UInt32 self;      // this tile's index in the pool table
  UInt32 flags;
  UInt32 stamp;     // lru_clock at the last access; 0 for a free tile
  UInt16 column;    // tile position in its grid
  UInt16 row;
  TileGrid* grid;   // owning grid; none when free
};
static_assert(sizeof(TileHeader) == kTileHeaderBytes, "a tile header is 32 bytes");

struct TileEntry {
  Handle tile;      // none when not resident
  UInt32 swap_word;
  UInt32 last_use;  // the tile's stamp when it last left the pool; 0 = never resident
};

struct TileGrid {
  SInt16 grid_columns;
  SInt16 grid_rows;
  PictureRecord* owner;
  TileEntry* entries;  // grid_columns x grid_rows, row-major
};

inline TileHeader* tile_header(Handle tile) { return reinterpret_cast<TileHeader*>(*tile); }
inline UInt32* tile_cells(Handle tile) { return reinterpret_cast<UInt32*>(*tile + kTileHeaderBytes); }

inline SInt32 grid_tile_count(const TileGrid* g) {
  return (g && g->entries) ? SInt32(g->grid_columns) * SInt32(g->grid_rows) : 0;
}
inline TileEntry* grid_entry(TileGrid* g, SInt32 column, SInt32 row) {
  return &g->entries[row * g->grid_columns + column];
}
inline bool entry_is_blank(const TileEntry* e) { return (e->swap_word & kSwapNoCopy) != 0; }
inline UInt32 entry_slot_offset(const TileEntry* e) { return e->swap_word & kSwapOffsetMask; }

// The entry that owns a resident tile; none for a free tile.
inline TileEntry* tile_owner_entry(const TileHeader* h) {
  return h->grid ? grid_entry(h->grid, h->column, h->row) : nullptr;
}

// The tile's rectangle in its grid's pixel coordinates; empty when free.
Rect tile_header_rect(const TileHeader* h);

// Number of tiles needed to cover `pixels` (ceil(pixels / 120)).
inline SInt32 tiles_for_pixels(SInt32 pixels) { return pixels > 0 ? (pixels + kTileSide - 1) / kTileSide : 0; }
