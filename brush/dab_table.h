// Dab tables: for every size and angle step of the current dab settings one
// DabRecord holding coverage masks for several sub-pixel phases. Masks are
// built once per settings change (never while painting) and stored packed in
// the brush library as 'PBDF'.
#pragma once
#include <cstdint>

#include "brush/brush_settings.h"
#include "platform/base/mactypes.h"

constexpr OSType kPackedDabType = FOURCC("PBDF");
constexpr SInt32 kDabRecordBytes = 280;  // a record's size inside a packed table
constexpr int kMaxDabMasks = 64;
constexpr Fixed kSmallProfileSize = 0x51999;  // 5.1 pixels: smaller type-5 dabs get their own profile
constexpr int kProfileEntries = 512;

// One size and angle of the table. Mask references are handles: in a table
// built here each is a mask's own relocatable block; in a packed table each
// points at a slot holding the address of the mask inside the packed block.
// Either way *masks[i] is the mask's bytes.
struct DabRecord {
  Fixed size = 0;
  Fixed rotation[4] = {};  // cos t, thinness x sin t, -sin t, thinness x cos t (tables of several angles)
  SInt16 dab_type = 0;
  SInt16 phases = 0;       // per axis: 1, 2, 4 or 8
  Handle masks[kMaxDabMasks] = {};  // i x phases + j: vertical phase i / n, horizontal phase j / n
};

// DabMask byte layout (little-endian, the same in memory and in 'PBDF'):
//   0 W rows N, 2 W columns N, 4 W origin v, 6 W origin h, 8 L covered pixels,
//   12 L size, 16 L horizontal phase, 20 L vertical phase, 24 W dab type,
//   26 (N + 1) x (L offset of the row's first run record, W run count),
//   then run records: W length (6 + count rounded up to even), W first
//   column, W count, count coverage bytes 1..255, a pad byte when odd.
namespace dabmask {
constexpr int kHeaderBytes = 26;
inline uint16_t u16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t u32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }
inline int rows(const uint8_t* m) { return u16(m); }
inline int columns(const uint8_t* m) { return u16(m + 2); }
inline int origin_v(const uint8_t* m) { return int16_t(u16(m + 4)); }
inline int origin_h(const uint8_t* m) { return int16_t(u16(m + 6)); }
inline uint32_t covered(const uint8_t* m) { return u32(m + 8); }
inline uint32_t row_offset(const uint8_t* m, int r) { return u32(m + kHeaderBytes + 6 * r); }
inline int row_runs(const uint8_t* m, int r) { return u16(m + kHeaderBytes + 6 * r + 4); }
inline uint32_t runs_start(int n) { return uint32_t(kHeaderBytes + 6 * (n + 1)); }
}  // namespace dabmask

// The table built from the live settings (current_dab_block.dab_table and
// dab_count describe it) and the buffers that follow from it.
extern SInt16 dab_source_rows;
extern SInt16 dab_source_stride;
extern UInt32* dab_source_buffer;  // dab_source_rows x dab_source_stride pixels
extern UInt32* dab_row_buffer;     // at least the widest mask's pixels
extern SInt16 dab_row_buffer_pixels;
extern BrushDabSettings last_built_dab_block;
extern Handle packed_dab_block;    // the packed table in use, or none

// Coverage byte of the type-5 profile at distance d pixels inward from the
// edge of a dab of radius R (low bit: 0 within 1.3 pixels of the edge, 1 further in).
UInt8 dab_profile_value(double d, double R);
void fill_dab_profile_table(uint8_t table[kProfileEntries], double R);

Handle build_dab_mask(Fixed size, Fixed angle, Fixed hphase, Fixed vphase, const BrushDabSettings& block,
                      const uint8_t* profile);
Handle build_point_dab_mask(Fixed size, Fixed angle, Fixed hphase, Fixed vphase, const BrushDabSettings& block,
                            const uint8_t* profile);
DabRecord* build_dab_record(Fixed size, Fixed angle, const BrushDabSettings& block, int phases,
                            const uint8_t* profile);
void free_dab_record(DabRecord* record);

// Rebuilds the table, the buffers and last_built_dab_block from `block`
// (always current_dab_block). On failure: no table, message 11.
void build_dab_table(BrushDabSettings* block);
// Frees the live table in whichever form it is (separate blocks or packed).
void free_live_dab_table();

// True when the live dab settings differ from those of the last build.
bool dab_needs_build();

// The packed form. pack_dab_table answers the block (or none) and sets
// *was_live when it is the live packed block itself.
Handle pack_dab_table(Boolean* was_live);
// Makes a packed block the live table; false (and nothing changed) when the
// block is damaged: offsets, counts or phases that do not fit it.
Boolean unpack_dab_table(Handle block);
// Checks a packed block without using it.
Boolean packed_dab_table_valid(Handle block);

void save_dab_table();
void load_dab_table();
void refresh_dab_table();
// Removes the current resource file's packed table of that variant id, when
// there is one (a deleted variant's, or one left under a reused id).
void remove_packed_dab_table(SInt16 id);
