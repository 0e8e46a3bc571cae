// The *.EFF plug-in bridge's side of the frame window.
#include "fileio/plugin_bridge.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "color/effect_frame.h"
#include "color/model/painting_colour_forms.h"
#include "fileio/document_open.h"
#include "fileio/plugin_callbacks.h"
#include "fileio/rgb_rows.h"
#include "picture/picture_record.h"
#include "picture/selection_state.h"
#include "picture/tile_grid.h"
#include "picture/tile_spans.h"
#include "picture/undo_level.h"
#include "platform/base/log.h"
#include "platform/events/events.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "platform/win/dos.h"
#include "platform/win/globalmem.h"
#include "platform/win/module.h"
#include "resources/resource_ids.h"
#include "shell/framework/progress.h"

namespace {

// Images whose 24-bit data exceeds this are described to the module in several segments of whole
// rows.
constexpr SInt32 kSegmentLimit = 65536;
constexpr const char* kScratchFile = "DUMMY.TMP";
constexpr const char* kSettingsFile = "VUDADED.INI";

// Where a slot's rows come from: the picture as it was before the effect, the picture as it
// stands, or a grid the slot owns.
enum class Pixels { none, before_change, picture, own };

// One image the module addresses by number. Its rows are visited in one pass at a time: start_rows
// opens it, next_row hands out the single row buffer again and again, and end_rows closes it.
// `pending` means the buffer holds a destination row not yet written back; `written` records that
// at least one was.
struct EffImageSlot {
  Pixels pixels = Pixels::none;
  PictureRecord* picture = nullptr;
  TileGrid own{};  // the grid of an image the module made
  UInt8* row = nullptr;
  std::vector<UInt32> keep;  // the row's pixels as they are, for their mask bytes
  Rect rect{0, 0, 0, 0};
  SInt32 current = 0;  // relative to rect.top
  Boolean destination = false, in_use = false, started = false, pending = false, written = false;
  UInt8 creation_flag = 0;
  TileGrid* grid() { return pixels == Pixels::own ? &own : &picture->pixel_grid; }
  SInt32 width() const { return rect.right - rect.left; }
  SInt32 height() const { return rect.bottom - rect.top; }
};

// State of one filter run. run_eff_filter resets it before calling the module, and the module's
// messages then work on it.
struct Bridge {
  EffImageSlot slots[kEffSlots];
  SInt32 total = 0;
  Boolean cancel_allowed = false, user_abort = false, progress_open = false, running = false,
          scratch_made = false;
};
Bridge bridge;

// Messages pack two 16-bit values into one parameter, often a slot number in the low word and a
// row, step or handle in the high word.
WORD low(LPARAM p) { return WORD(UInt32(p) & 0xFFFF); }
WORD high(LPARAM p) { return WORD(UInt32(p) >> 16); }
HGLOBAL handle_of(WORD w) { return reinterpret_cast<HGLOBAL>(uintptr_t(w)); }

// Slot numbers start at 1, so 0 can mean failure. A number that is out of range or already freed
// gives null.
EffImageSlot* slot_at(WORD n) {
  if (n < 1 || n > kEffSlots || !bridge.slots[n - 1].in_use) return nullptr;
  return &bridge.slots[n - 1];
}

// 1 to 4, or 0 when every slot is in use.
int take_slot() {
  for (int i = 0; i < kEffSlots; ++i)
    if (!bridge.slots[i].in_use) {
      bridge.slots[i] = EffImageSlot{};
      bridge.slots[i].in_use = true;
      return i + 1;
    }
  return 0;
}

std::string program_file(const char* name) { return vx_program_dir() + "/" + name; }
std::string program_file_dos(const char* name) { return vx_host_to_dos_path(program_file(name)); }

// 32-bit pixels to red, green, blue bytes in place, front to back.
void pixels_to_rgb(UInt8* row, SInt32 n) { pixels_to_rgb_bytes(reinterpret_cast<const UInt32*>(row), n, row); }

// Red, green, blue bytes back to pixels, back to front; each pixel keeps
// the mask byte `masks` holds, so a selection still limits the result.
void rgb_to_pixels(UInt8* row, SInt32 n, const UInt32* masks) {
  auto* px = reinterpret_cast<UInt32*>(row);
  // A pixel grows from 3 bytes to 4 in the same buffer, so the last goes first: pixel 1 is written
  // to bytes 4 to 7 while pixel 0 still waits in bytes 0 to 2.
  for (SInt32 i = n - 1; i >= 0; --i) {
    const UInt32 rgb = UInt32(row[3 * i]) << 16 | UInt32(row[3 * i + 1]) << 8 | row[3 * i + 2];
    px[i] = (masks[i] & 0xFF000000u) | rgb;
  }
}

void write_pending_row(EffImageSlot& s) {
  if (!s.pending || !s.destination || !s.row) return;
  s.pending = false;
  const SInt32 w = s.width(), y = s.rect.top + s.current;
  s.keep.resize(size_t(w));
  // The grid's own pixels are read again because the buffer holds only three bytes per pixel and
  // has lost the mask bytes.
  tile_grid_read_row(s.grid(), y, s.rect.left, w, s.keep.data());
  rgb_to_pixels(s.row, w, s.keep.data());
  tile_grid_write_row(s.grid(), y, s.rect.left, w, reinterpret_cast<const UInt32*>(s.row));
  s.written = true;
}

// Writes back the last row handed out, which no later next_row would do. Calling it again, or with
// no row open, does no harm: the pending flag and pointer are already clear.
void end_rows(EffImageSlot& s) {
  write_pending_row(s);
  if (s.row) DisposePtr(reinterpret_cast<Ptr>(s.row));
  s.row = nullptr;
  s.started = false;
}

// Only a grid the module had made is freed here; the picture's grid belongs to the picture.
void free_slot(EffImageSlot& s) {
  end_rows(s);
  if (s.pixels == Pixels::own) free_tile_grid(&s.own);
  s = EffImageSlot{};
}

// Reads the current row into the buffer as red, green, blue bytes.
void read_current(EffImageSlot& s) {
  const SInt32 y = s.rect.top + s.current;
  auto* px = reinterpret_cast<UInt32*>(s.row);
  if (s.pixels == Pixels::before_change)
    read_row_before_change(s.picture, y, s.rect.left, s.width(), px);
  else
    tile_grid_read_row(s.grid(), y, s.rect.left, s.width(), px);
  pixels_to_rgb(s.row, s.width());
}

bool user_cancelled() {
  EventRecord e;
  // EventAvail looks at the key without taking it. Command-period cancels, and the flush keeps the
  // same keystroke from being met again; user_abort remembers the answer for later updates.
  if (EventAvail(keyDownMask | autoKeyMask, &e) && (e.modifiers & cmdKey) && (e.message & 0x7F) == 0x2E) {
    FlushEvents(keyDownMask | autoKeyMask, 0);
    bridge.user_abort = true;
    return true;
  }
  return false;
}

// The low word of p is a global handle to the title text, the high word the number of steps.
void begin_eff_progress(LPARAM p, bool cancel) {
  bridge.cancel_allowed = cancel;
  bridge.total = high(p);
  Str255 title;
  title[0] = 0;
  if (HGLOBAL h = handle_of(low(p)); vx_global_valid(h)) {
    const auto* text = static_cast<const char*>(GlobalLock(h));
    // The text may fill its block without a terminator, so the search stops at the block's size,
    // and at the 255 characters a Pascal string can hold.
    const size_t n = strnlen(text, std::min<size_t>(GlobalSize(h), 255));
    title[0] = UInt8(n);
    std::memcpy(title + 1, text, n);
    GlobalUnlock(h);
  }
  if (bridge.progress_open) end_progress();
  begin_progress(title);
  bridge.progress_open = true;
}

// Fills the module's global block with 16-bit words about the image in the low word's slot.
// Returns the block's handle, or 0 when the slot or block is unusable.
LRESULT describe_image(LPARAM p) {
  EffImageSlot* s = slot_at(low(p));
  HGLOBAL h = handle_of(high(p));
  if (!s || !vx_global_valid(h) || GlobalSize(h) < kEffInfoBlockSize) return 0;
  auto* block = static_cast<UInt8*>(GlobalLock(h));
  auto word = [block](int i, UInt32 v) {
    const uint16_t w = uint16_t(v);
    std::memcpy(block + 2 * i, &w, 2);
  };
  const EffSegments g = eff_segments(s->width(), s->height());
  word(kEffInfoBitsPerPixel, 24);
  word(kEffInfoWidth, UInt32(s->width()));
  word(kEffInfoHeight, UInt32(s->height()));
  word(kEffInfoOne, 1);
  word(kEffInfoSegmentBytesLow, UInt32(g.segment_bytes) & 0xFFFF);
  word(kEffInfoSegmentBytesHigh, UInt32(g.segment_bytes) >> 16);
  word(kEffInfoSegments, UInt32(g.segments));
  word(kEffInfoSegmentRows, UInt32(g.segment_rows));
  word(kEffInfoLastSegmentRows, UInt32(g.last_rows));
  word(kEffInfoRowBytes, UInt32(g.row_bytes));
  word(kEffInfoDestination, s->destination ? 1 : 0);
  word(kEffInfoAlsoOne, 1);
  // A path the block cannot hold whole is left out rather than cut short.
  std::memset(block + kEffInfoPathByte, 0, kEffInfoPathBytes);
  const std::string path = program_file_dos(kScratchFile);
  // Strictly shorter, so at least one of the zeros just set remains as the terminator.
  if (path.size() < size_t(kEffInfoPathBytes)) std::memcpy(block + kEffInfoPathByte, path.c_str(), path.size());
  word(kEffInfoResolutionH, 72);
  word(kEffInfoResolutionV, 72);
  word(kEffInfoLastOne, 1);
  GlobalUnlock(h);
  return LRESULT(high(p));
}

// Returns the new slot's number, 0 for a bad block or size, -1 when no slot is free, -10 for a
// depth other than 24 bits and -2 when the grid can't be made.
LRESULT create_image(LPARAM p) {
  HGLOBAL h = handle_of(low(p));
  if (!h || !vx_global_valid(h) || GlobalSize(h) < kEffCreateBlockSize) return 0;
  const auto* block = static_cast<const UInt8*>(GlobalLock(h));
  uint16_t w[4];
  std::memcpy(w, block, sizeof w);
  const UInt8 flag = block[0];
  GlobalUnlock(h);
  // Read as signed, so a size of 32768 or more turns negative and is refused below.
  const int bits = w[1], width = int16_t(w[2]), height = int16_t(w[3]);
  if (width < 1 || height < 1) return 0;
  const int n = take_slot();
  if (!n) return -1;
  EffImageSlot& s = bridge.slots[n - 1];
  if (bits != 24) {
    // The default slot is not in use, so this gives the number back.
    s = EffImageSlot{};
    return -10;
  }
  if (!create_tile_grid(&s.own, nullptr, width, height, kGridWithClearedTiles)) {
    s = EffImageSlot{};
    return -2;
  }
  s.pixels = Pixels::own;
  s.rect = Rect{0, 0, SInt16(height), SInt16(width)};
  s.creation_flag = flag;
  if (!bridge.scratch_made) {
    // The unnamed stream creates the file empty and closes it at once. One file serves the whole
    // run, and free_all_eff_slots removes it.
    std::ofstream(program_file(kScratchFile), std::ios::binary | std::ios::trunc);
    bridge.scratch_made = true;
  }
  return n;
}

// Refuses a second pass until end_rows has closed the first. No row is read yet; for first = 0,
// `current` waits at -1.
LRESULT start_rows(LPARAM p) {
  EffImageSlot* s = slot_at(low(p));
  const SInt32 first = high(p);
  if (!s || s->started || first >= s->height()) return 0;
  s->started = true;
  s->current = first - 1;  // the first advance moves onto it
  return LRESULT(low(p));
}

// Writes back the row handed out before, then steps on and returns the same buffer with the next
// one, so the module must be done with a row before asking again. Returns 0 at the end.
LRESULT next_row(LPARAM p) {
  EffImageSlot* s = slot_at(low(p));
  if (!s || !s->started) return 0;
  if (!s->row) {
    // Sized for 32-bit pixels although the module sees 3 bytes each, because rows are read and
    // converted in place.
    s->row = reinterpret_cast<UInt8*>(NewPtr((s->width() + 16) * 4));
    if (!s->row) return 0;
  } else {
    write_pending_row(*s);
  }
  if (s->current + 1 >= s->height()) return 0;  // past the rectangle
  ++s->current;
  read_current(*s);
  // A destination row is written back whether or not the module changed it.
  s->pending = s->destination;
  return reinterpret_cast<LRESULT>(s->row);
}

}  // namespace

// Splits an image into segments of whole rows. At 200 by 200, a row has 600 bytes and the total of
// 120000 is over the limit: 109 rows fit a segment, which makes 2 segments, the last with 91 rows.
EffSegments eff_segments(SInt32 width, SInt32 height) {
  EffSegments g;
  g.row_bytes = 3 * width;
  if (width <= 0 || height <= 0) return g;
  if (SInt64(g.row_bytes) * height <= kSegmentLimit) {
    g.segment_bytes = g.row_bytes * height;
    g.segments = 1;
    g.segment_rows = g.last_rows = height;
    return g;
  }
  // A row longer than the limit still gets a segment to itself.
  g.segment_rows = std::max<SInt32>(1, kSegmentLimit / g.row_bytes);
  g.segment_bytes = g.segment_rows * g.row_bytes;
  g.segments = (height + g.segment_rows - 1) / g.segment_rows;
  g.last_rows = height - (g.segments - 1) * g.segment_rows;
  return g;
}

LRESULT handle_eff_message(UINT id, LPARAM p) {
  switch (id) {
    case kEffBeginProgress: begin_eff_progress(p, true); return 0;
    case kEffBeginProgressNoCancel: begin_eff_progress(p, false); return 0;
    case kEffUpdateProgress: {
      const SInt32 step = high(p);
      // The step named is the one beginning, so one fewer is done: step 3 of 4 gives 32768, half
      // of 65536. The product is taken in 64 bits because it can pass the 32-bit range.
      if (bridge.total > 0) update_progress(SInt32(SInt64(std::max<SInt32>(step - 1, 0)) * 65536 / bridge.total));
      // Keys are looked at only when cancelling is allowed and no abort has been noted yet.
      return bridge.cancel_allowed && (bridge.user_abort || user_cancelled()) ? 1 : 0;
    }
    case kEffEndProgress:
      if (bridge.progress_open) end_progress();
      bridge.progress_open = false;
      return 0;
    case kEffAllowCancel: bridge.cancel_allowed = true; return 0;
    case kEffFreeImage: {
      EffImageSlot* s = slot_at(low(p));
      if (!s) return 0;
      free_slot(*s);
      return 1;
    }
    case kEffDescribeImage: return describe_image(p);
    case kEffSettingsPath: {
      char* buffer = reinterpret_cast<char*>(p);
      const std::string path = program_file_dos(kSettingsFile);
      // The path must fit together with its terminator, which the copy includes.
      if (!buffer || path.size() >= size_t(kEffPathBufferSize)) return 0;
      std::memcpy(buffer, path.c_str(), path.size() + 1);
      return 1;
    }
    case kEffCreateImage: return create_image(p);
    case kEffStartRows: return start_rows(p);
    case kEffNextRow: return next_row(p);
    case kEffEndRows: {
      EffImageSlot* s = slot_at(low(p));
      if (!s || !s->started) return 0;
      end_rows(*s);
      return 1;
    }
    default: return 0;
  }
}

Boolean plugin_entry_running() { return bridge.running; }

// Frees the slots the module left open as well. A scratch file that can't be removed is ignored,
// since the error code keeps remove from throwing.
void free_all_eff_slots() {
  for (EffImageSlot& s : bridge.slots)
    if (s.in_use) free_slot(s);
  if (bridge.scratch_made) {
    std::error_code ec;
    std::filesystem::remove(program_file(kScratchFile), ec);
  }
  bridge.scratch_made = false;
}

int32_t run_eff_filter(EffEntryProc entry) {
  EffectTarget t;
  if (!entry || !find_effect_target(&t) || t.floater) return 0;
  if (t.rect.bottom <= t.rect.top || t.rect.right <= t.rect.left) return 0;
  PictureRecord* doc = t.document;
  // Must come before the module runs, as the picture's rows are overwritten while it works.
  save_effect_undo(t);
  // With every slot fresh, the two take_slot calls below return 1 and 2 and can't fail.
  bridge = Bridge{};
  const int a = take_slot();
  bridge.slots[a - 1].pixels = Pixels::before_change;
  bridge.slots[a - 1].picture = doc;
  bridge.slots[a - 1].rect = t.rect;
  const int b = take_slot();
  bridge.slots[b - 1].pixels = Pixels::picture;
  bridge.slots[b - 1].picture = doc;
  bridge.slots[b - 1].rect = t.rect;
  bridge.slots[b - 1].destination = true;
  // Swaps red and blue: 0xFF8000 becomes 0x0080FF.
  auto bgr = [](UInt32 rgb) { return (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF); };
  bridge.running = true;
  // The source slot goes in the low word and the destination in the high word, here 0x00020001.
  const int32_t result = entry(static_cast<HWND>(plugin_platform_data()), 1, UInt32(a) | UInt32(b) << 16,
                               bgr(primary_color_rgb), bgr(secondary_color_rgb));
  bridge.running = false;
  // Pending rows go back before the result is looked at.
  end_rows(bridge.slots[b - 1]);
  // Read now, because freeing the slots resets the flag.
  const bool written = bridge.slots[b - 1].written;
  free_all_eff_slots();
  if (bridge.progress_open) end_progress();
  bridge.progress_open = false;
  // A nonzero result keeps the effect, confined to the selection where that applies. Zero abandons
  // it: if rows were written, the undo level is swapped back in, and it is then cleared either
  // way.
  if (result != 0) {
    if (t.limit_to_selection) apply_through_mask(doc, &doc->selection_rect);
    finish_effect(t);
  } else {
    if (written) {
      undo_swap();
      finish_effect(t);
    }
    clear_undo();
  }
  return result;
}
