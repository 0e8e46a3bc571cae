/*
 * Keeps a temporary file of equal-sized slots to which memory tiles are written and from which
 * they are read back. Opening creates the file with no usable slots, ensure_swap_slots lengthens
 * it, and assign_swap_slot then marks a free slot and puts its byte offset in the tile's entry.
 * Reads, writes and freeing work from that offset. A map with one byte per slot records which are
 * taken, and closing deletes the file.
 */
#include "picture/swap_file.h"

#include <algorithm>
#include <cstring>

#include "platform/files/files.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"

Boolean swap_file_open = false;
// Counts slot 0 too, which is never handed out, so an open file with no usable slots has 1 here.
SInt32 swap_slots_in_file = 0;
UInt8* swap_slot_map = nullptr;
SInt32 swap_slot_map_capacity = 1000;
Boolean swap_io_error = false;
SInt32 swap_slot_size = kSwapSlotSize;
UInt32 swap_tile_reads = 0;

namespace {
SInt16 g_ref = 0;
SInt16 g_vref = 0;
SInt32 g_dir = 0;
Str255 g_name = {0};

constexpr OSType kSwapCreator = FOURCC("QVE5");
constexpr OSType kSwapType = FOURCC("TEMP");

// The file's name: string list 3 item 17.
void load_swap_file_name() {
  GetIndString(g_name, res::string_list::file_name, res::file_name::swap_file);
  if (g_name[0] == 0) {
    // No resource file yet (tests, tools): a fixed name keeps the pool working.
    static const char kFallback[] = "VELMORIX.SWP";
    // The name is a length byte and characters; sizeof counts the closing zero, so one is taken
    // off, giving 12.
    g_name[0] = sizeof(kFallback) - 1;
    std::memcpy(g_name + 1, kFallback, sizeof(kFallback) - 1);
  }
}
}  // namespace

// Set this before opening and leave it while the file is open, because closing deletes by the same
// volume, directory and name.
void set_swap_file_location(SInt16 vRefNum, SInt32 dirID) {
  g_vref = vRefNum;
  g_dir = dirID;
}

Boolean init_swap_slot_map() {
  if (swap_slot_map) return true;
  swap_slot_map_capacity = 1000;
  swap_slot_map = reinterpret_cast<UInt8*>(NewPtrClear(swap_slot_map_capacity));
  return swap_slot_map != nullptr;
}

void dispose_swap_slot_map() {
  if (swap_slot_map) DisposePtr(reinterpret_cast<Ptr>(swap_slot_map));
  swap_slot_map = nullptr;
  swap_slot_map_capacity = 1000;
}

Boolean open_swap_file() {
  if (swap_file_open) return true;
  if (!swap_slot_map && !init_swap_slot_map()) return false;
  load_swap_file_name();
  // A file left under this name is deleted first; if it still exists, the dupFNErr from HCreate is
  // accepted and it is opened and reused.
  HDelete(g_vref, g_dir, g_name);
  OSErr err = HCreate(g_vref, g_dir, g_name, kSwapCreator, kSwapType);
  if (err != noErr && err != dupFNErr) return false;
  if (HOpen(g_vref, g_dir, g_name, fsRdWrPerm, &g_ref) != noErr) {
    HDelete(g_vref, g_dir, g_name);
    return false;
  }
  swap_file_open = true;
  // The map outlives a closed file, so marks from earlier use must be cleared.
  std::memset(swap_slot_map, 0, size_t(swap_slot_map_capacity));
  swap_slots_in_file = 1;
  swap_slot_size = kSwapSlotSize;
  FlushVol(nullptr, g_vref);
  return true;
}

void close_swap_file() {
  if (!swap_file_open) return;
  FSClose(g_ref);
  HDelete(g_vref, g_dir, g_name);
  g_ref = 0;
  swap_file_open = false;
  swap_slots_in_file = 0;
}

// Makes room for n usable slots, opening the file if needed; slot 0 adds one, so n of 1000 needs
// 1001.
Boolean ensure_swap_slots(SInt32 n) {
  if (n < 0) return false;
  // Sizes in 64 bits: a count past the 31-bit offsets is refused, never wrapped.
  int64_t needed = int64_t(n) + 1;
  if (swap_slots_in_file >= needed) return true;
  if (needed > kMaxSwapSlots) return false;
  if (!swap_file_open && !open_swap_file()) return false;
  if (needed > swap_slot_map_capacity) {
    // At least doubles, or takes half as much again as needed: from 1000, a need of 1001 gives
    // 2000 and a need of 3001 gives 4501.
    int64_t cap = std::max<int64_t>(int64_t(swap_slot_map_capacity) * 2, needed * 3 / 2);
    cap = std::min<int64_t>(cap, kMaxSwapSlots + 1);
    UInt8* map = reinterpret_cast<UInt8*>(NewPtrClear(Size(cap)));
    if (!map) return false;
    // Only slots already in the file are copied; the rest of the new map is zero and so free.
    std::memcpy(map, swap_slot_map, size_t(swap_slots_in_file));
    DisposePtr(reinterpret_cast<Ptr>(swap_slot_map));
    swap_slot_map = map;
    swap_slot_map_capacity = SInt32(cap);
  }
  SInt32 old = swap_slots_in_file;
  if (SetEOF(g_ref, SInt32(needed * kSwapSlotSize)) != noErr) {
    SInt32 eof = 0;
    GetEOF(g_ref, &eof);
    SInt32 have = eof / kSwapSlotSize;
    // A failed extension may still have lengthened the file, so whole slots that fit are kept and
    // the count never drops, though the result is false.
    swap_slots_in_file = std::max(old, std::min<SInt32>(have, SInt32(needed)));
    return false;
  }
  swap_slots_in_file = SInt32(needed);
  FlushVol(nullptr, g_vref);
  return true;
}

// Takes the lowest free slot and keeps the kSwapNoCopy bit. The entry's previous slot is not freed
// here, and false means the file must grow first.
Boolean assign_swap_slot(TileEntry* entry) {
  for (SInt32 k = 1; k < swap_slots_in_file; ++k) {
    if (swap_slot_map[k] == 0) {
      swap_slot_map[k] = 1;
      entry->swap_word = (entry->swap_word & kSwapNoCopy) | UInt32(k) * UInt32(kSwapSlotSize);
      return true;
    }
  }
  return false;
}

void free_swap_slot(UInt32 offset) {
  SInt32 k = SInt32(offset / UInt32(kSwapSlotSize));
  // Offset 0 and slots beyond the file are ignored, so freeing an entry without a slot changes
  // nothing.
  if (k > 0 && k < swap_slots_in_file && swap_slot_map) swap_slot_map[k] = 0;
}

Boolean write_tile_to_swap(Handle tile, UInt32 offset) {
  SInt32 count = kTileCellBytes;
  OSErr err = SetFPos(g_ref, fsFromStart, SInt32(offset));
  if (err == noErr) err = FSWrite(g_ref, &count, tile_cells(tile));
  // FSWrite puts the bytes actually written in count, so a short write fails like an error.
  if (err != noErr || count != kTileCellBytes) {
    swap_io_error = true;
    return false;
  }
  return true;
}

Boolean read_tile_from_swap(Handle tile, UInt32 offset) {
  // Counts attempts, so failed reads are included.
  ++swap_tile_reads;
  SInt32 count = kTileCellBytes;
  OSErr err = SetFPos(g_ref, fsFromStart, SInt32(offset));
  if (err == noErr) err = FSRead(g_ref, &count, tile_cells(tile));
  if (err != noErr || count != kTileCellBytes) {
    swap_io_error = true;
    return false;
  }
  return true;
}
