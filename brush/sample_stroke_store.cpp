/*
 * Packs the pad's stroke, background kind and two colours into one resource record and unpacks
 * them again. The record for id 0 is the pad's own and lives in the settings file; the others
 * belong to looks and are found by name in the looks library. Both readers pass through
 * take_sample_stroke_record, which checks the size and fills the globals, but nothing here
 * repaints the pad.
 */
#include "brush/sample_stroke_store.h"

#include <algorithm>
#include <cstring>

#include "brush/brush_clients.h"
#include "brush/looks_commands.h"
#include "brush/looks_palette.h"
#include "brush/res_file_scope.h"
#include "brush/sample_stroke_pad.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "session/recording/session_library_files.h"
#include "shell/framework/program_env.h"
#include "shell/framework/record_fields.h"
#include "shell/framework/volumes.h"

namespace {

constexpr OSType kSampleStrokeType = FOURCC("BSDP");
constexpr ByteOrder kOrder = ByteOrder::kMachine;  // the byte-order hook converts the record

struct SampleStrokeHeader {
  SInt16 height = 0, width = 0, count = 0, kind = 0;
  UInt32 colour_1 = 0, colour_2 = 0;
};
using H = SampleStrokeHeader;
// The numbers are byte offsets in the stored record; moving one would make records already saved
// read wrongly.
constexpr Field kHeader[] = {
    field<&H::height>("height", 0), field<&H::width>("width", 2), field<&H::count>("count", 4),
    field<&H::kind>("kind", 6),     field<&H::colour_1>("colour 1", 8), field<&H::colour_2>("colour 2", 12),
};
constexpr Field kPoint[] = {
    field<&StrokePoint::x>("x", 0),          field<&StrokePoint::y>("y", 4),
    field<&StrokePoint::time>("time", 8),    field<&StrokePoint::pressure>("pressure", 12),
    field<&StrokePoint::tilt>("tilt", 16),   field<&StrokePoint::bearing>("bearing", 20),
};
constinit const RecordFields<SampleStrokeHeader> kHeaderFields{kHeader};
constinit const RecordFields<StrokePoint> kPointFields{kPoint};

}  // namespace

// A refused record leaves the present stroke and background untouched. The stored height and width
// are read but not used.
Boolean take_sample_stroke_record(const uint8_t* bytes, SInt32 size) {
  if (!bytes || size < kSampleStrokeHeaderSize || !sample_stroke_points) return false;
  H h;
  read_fields(kHeaderFields, kOrder, bytes, size, &h);
  // The stored count may promise more points than the pad or the record holds.
  const SInt32 n = std::clamp<SInt32>(h.count, 0,
                                      std::min<SInt32>(sample_stroke_capacity,
                                                       (size - kSampleStrokeHeaderSize) / kSampleStrokePointSize));
  for (SInt32 i = 0; i < n; ++i)
    read_fields(kPointFields, kOrder, bytes + kSampleStrokeHeaderSize + i * kSampleStrokePointSize,
                kSampleStrokePointSize, &sample_stroke_points[i]);
  sample_stroke_count = SInt16(n);
  sample_pad_background = h.kind;
  sample_pad_colour_1 = h.colour_1 & 0x00FFFFFF;
  sample_pad_colour_2 = h.colour_2 & 0x00FFFFFF;
  return true;
}

// Sets the defaults first, so a missing file or record leaves an empty stroke on plain white.
void load_sample_stroke() {
  sample_stroke_count = 0;
  sample_pad_background = 0;
  sample_pad_colour_1 = 0x00FFFFFF;
  sample_pad_colour_2 = 0;
  if (settings_resource_file <= 0) return;
  ResFileScope scope;
  UseResFile(settings_resource_file);
  Handle h = Get1Resource(kSampleStrokeType, 0);
  if (!h) return;
  // The master pointer is null when the resource's data is not in memory. The points are copied
  // out, so the handle can be released straight after.
  if (*h) take_sample_stroke_record(reinterpret_cast<const uint8_t*>(*h), GetHandleSize(h));
  ReleaseResource(h);
}

Boolean save_sample_stroke(SInt16 id, ConstStringPtr name) {
  if (!sample_stroke_points) return false;
  const SInt16 file = id == 0 ? settings_resource_file : looks_library_file;
  if (file <= 0) return false;
  const SInt32 n = std::clamp<SInt32>(sample_stroke_count, 0, sample_stroke_capacity);
  const SInt32 size = kSampleStrokeHeaderSize + n * kSampleStrokePointSize;
  Handle h = NewHandleClear(size);
  if (!h) return false;
  auto* bytes = reinterpret_cast<uint8_t*>(*h);
  const H head{sample_pad_height, sample_pad_width, SInt16(n), sample_pad_background, sample_pad_colour_1,
               sample_pad_colour_2};
  write_fields(kHeaderFields, kOrder, head, bytes, size);
  for (SInt32 i = 0; i < n; ++i)
    write_fields(kPointFields, kOrder, sample_stroke_points[i],
                 bytes + kSampleStrokeHeaderSize + i * kSampleStrokePointSize, kSampleStrokePointSize);
  ResFileScope scope;
  UseResFile(file);
  // The earlier record is removed first, so that the file does not end up with two under the same
  // id or name.
  Handle old = id == 0 ? Get1Resource(kSampleStrokeType, 0) : Get1NamedResource(kSampleStrokeType, name);
  if (old) RemoveResource(old);
  static const unsigned char kNoName[1] = {0};
  AddResource(h, kSampleStrokeType, id, id == 0 ? kNoName : name);
  // Until it is added, the handle is an ordinary one and goes to DisposeHandle; afterwards it
  // belongs to the resource file and is given up with ReleaseResource.
  if (ResError() != noErr) {
    DisposeHandle(h);
    return false;
  }
  WriteResource(h);
  // Read before ReleaseResource, which sets the error code anew.
  const bool written = ResError() == noErr;
  ReleaseResource(h);
  return written;
}

// A look without a stroke of its own leaves the pad's present one in place.
void find_look_sample_stroke(ConstStringPtr name) {
  if (looks_library_file <= 0 || !sample_stroke_points) return;
  ResFileScope scope;
  UseResFile(looks_library_file);
  Handle h = Get1NamedResource(kSampleStrokeType, name);
  if (!h) return;
  if (*h) take_sample_stroke_record(reinterpret_cast<const uint8_t*>(*h), GetHandleSize(h));
  ReleaseResource(h);
}

// Cancelling the question saves nothing. The library file is updated before its volume is flushed,
// so that the flush covers the new resources.
void save_pad_look() {
  Str255 name;
  name[0] = 0;
  SInt16 id = 0;
  if (!brush_look_saver.ask(false, name, &id)) return;
  save_look_icon(name);
  save_sample_stroke(id, name);
  if (looks_library_file > 0) UpdateResFile(looks_library_file);
  flush_volume(looks_library_volume);
}
