// The portfolio file: a paged store of floaters. Page 0 starts with the
// header; every floater tile fills one page; everything else lives in
// variable-length attribute records inside attribute pages. Freed pages go
// on a free page chain and free record space on a chain of FREE records;
// the file never shrinks. All numbers in the file are big-endian.
#pragma once
#include "platform/base/mactypes.h"

constexpr SInt32 kPortfolioPageBytes = 57856;    // one 120 x 120 tile and 256 bytes
constexpr SInt32 kPortfolioHeaderBytes = 164;
constexpr SInt32 kAttrPageHeaderBytes = 24;
constexpr SInt32 kAttrRecordHeaderBytes = 16;
constexpr SInt32 kFlotAttrBytes = 248;           // before the list of tiles or members
constexpr SInt32 kThumbnailSide = 32;
constexpr SInt32 kThumbnailBytes = kThumbnailSide * kThumbnailSide * 4;
constexpr OSType kPortfolioFileType = FOURCC("PICD");
constexpr OSType kPortfolioCreator = FOURCC("QVE5");
constexpr OSType kAttrFree = FOURCC("FREE"), kAttrFloater = FOURCC("FLOT"), kAttrOutlines = FOURCC("QVKT"),
                 kAttrThumbnail = FOURCC("PICT");

struct AttrAddress {
  SInt32 page = -1;  // -1: the null address
  SInt32 offset = 0;
  bool null() const { return page == -1; }
  bool operator==(const AttrAddress&) const = default;
};

struct PortfolioHeader {
  UInt32 signature = kPortfolioFileType;
  SInt32 first_free_tile_index = -1;
  SInt32 n_free_tiles = 0;
  SInt32 next_attr_tile_index = -1;
  SInt32 attr_free_page = 0;  // attr_free_list
  SInt32 attr_free_offset = kPortfolioHeaderBytes;
  SInt32 n_free_attr = 1;
  SInt32 n_portfolio_items = 0;
  SInt32 tile_hwm = 1;
  UInt8 reserved[128] = {};  // carried unchanged
};

struct PortfolioStore {
  PortfolioHeader header;  // the truth while the file is open, written back after every change
  SInt16 file = 0;
  Str63 name = {0};
  Boolean open = false;
  SInt16 volume = 0;
  // The walks' cursor.
  SInt32 walk_page = 0, walk_next = -1, walk_offset = kPortfolioHeaderBytes, walk_end = kPortfolioPageBytes;
  SInt32 walk_pages_seen = 0;
  Boolean walk_damaged = false;  // the last walk stopped at a record that cannot be right
};

// The current portfolio (none after a failed reopen).
extern PortfolioStore* floater_library_store;

// ---- Pages and records ----
Boolean portfolio_read_header(PortfolioStore* store);
Boolean portfolio_write_header(PortfolioStore* store);
// 57,600 bytes at the start of the page, 120 rows of 120 pixels 0xMMRRGGBB.
Boolean portfolio_read_tile(PortfolioStore* store, SInt32 page, UInt32* pixels);
Boolean portfolio_write_tile(PortfolioStore* store, SInt32 page, const UInt32* pixels);
// The first of n fresh pages, or -1 when the disk is full.
SInt32 portfolio_alloc_pages(PortfolioStore* store, SInt32 n);
Boolean portfolio_reserve_pages(PortfolioStore* store, SInt32 k);
void portfolio_free_page(PortfolioStore* store, SInt32 page);
// `body` in the file's byte order. The null address when it cannot be placed.
AttrAddress add_attr_record(PortfolioStore* store, const UInt8* body, SInt32 body_size, OSType type);
// A new handle with the record's body in the file's byte order, its type in
// *type; none when unreadable, damaged or memory is short.
Handle read_attr_record(PortfolioStore* store, AttrAddress address, OSType* type);
void free_attr_record(PortfolioStore* store, AttrAddress address);
// Writes a new body over the record's, which must be at least as large.
Boolean rewrite_attr_record(PortfolioStore* store, AttrAddress address, const UInt8* body, SInt32 body_size);
void portfolio_rewind(PortfolioStore* store);
// The next 'FLOT' record's body (a new handle) and its address; none at the end.
Handle portfolio_next_floater(PortfolioStore* store, AttrAddress* address);

// ---- Files ----
Boolean portfolio_create(ConstStringPtr name, SInt16 volume);
// The store becomes the current portfolio (the previous one is closed first).
PortfolioStore* open_portfolio_store(ConstStringPtr name, SInt16 volume);
// A store that does not become current.
PortfolioStore* portfolio_open(ConstStringPtr name, SInt16 volume);
void portfolio_close(PortfolioStore* store);

// Longs of a buffer in place between the machine's order and the file's.
void swap_longs(void* data, SInt32 bytes);
