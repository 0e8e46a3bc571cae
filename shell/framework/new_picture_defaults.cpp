/*
 * Keeps the new-picture values between runs by turning them into a fixed-size record and back.
 * Saving encodes into a local buffer and hands it to the settings-record writer; loading reads the
 * resource, decodes it and removes it when decoding fails. Both directions go through the same
 * field table, so offsets and widths are set in one place.
 */
#include "shell/framework/new_picture_defaults.h"

#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "shell/framework/new_picture_record.h"
#include "shell/framework/program_env.h"
#include "shell/framework/settings_records.h"

NewPictureSettings new_picture_settings;
UInt32 paper_color = 0x00FFFFFF;

namespace {

constexpr OSType kNewpType = FOURCC("NEWP");
constexpr SInt16 kNewpId = 0;
constexpr ByteOrder kOrder = ByteOrder::kMachine;  // the byte-order hook has converted the record

// Adding 0.5 before the cut rounds values of zero or more to the nearest step: 0.2 gives 13107.7,
// stored as 13107.
Fixed to_fixed(double v) { return Fixed(SInt32(v * 65536.0 + 0.5)); }
double from_fixed(Fixed v) { return v / 65536.0; }

}  // namespace

void encode_new_picture_defaults(const NewPictureDefaults& d, UInt8 out[kNewPictureDefaultsSize]) {
  NewPictureRecord r;
  r.width = to_fixed(d.width);
  r.height = to_fixed(d.height);
  r.width_unit = d.width_unit;
  r.height_unit = d.height_unit;
  r.resolution = to_fixed(d.resolution);
  r.resolution_unit = d.resolution_unit;
  r.paper_color = d.paper_color;
  write_fields(kNewPictureRecordFields, kOrder, r, out, kNewPictureDefaultsSize);
}

bool decode_new_picture_defaults(const UInt8* data, SInt32 size, NewPictureDefaults* out) {
  if (!data || size != kNewPictureDefaultsSize) return false;
  NewPictureRecord r;
  read_fields(kNewPictureRecordFields, kOrder, data, size, &r);
  // Checked before anything reaches *out, so a refused record leaves the caller's values alone.
  if (first_bad_field(kNewPictureRecordFields, r)) return false;
  NewPictureDefaults d;
  d.width = from_fixed(r.width);
  d.height = from_fixed(r.height);
  d.width_unit = r.width_unit;
  d.height_unit = r.height_unit;
  d.resolution = from_fixed(r.resolution);
  d.resolution_unit = r.resolution_unit;
  // The field table sets no range for the colour, so its top byte is cleared here instead.
  d.paper_color = r.paper_color & 0x00FFFFFF;
  *out = d;
  return true;
}

bool load_new_picture_defaults(NewPictureDefaults* out) {
  SInt16 saved = CurResFile();
  // Get1Resource searches the current file only, so the settings file is made current and the old
  // one put back afterwards.
  UseResFile(settings_resource_file);
  bool ok = false;
  bool damaged = false;
  if (Handle h = Get1Resource(kNewpType, kNewpId)) {
    ok = decode_new_picture_defaults(reinterpret_cast<const UInt8*>(*h), SInt32(GetHandleSize(h)), out);
    ReleaseResource(h);
    damaged = !ok;
  }
  UseResFile(saved);
  // A record that cannot be read is dropped, so the next OK writes a good one.
  if (damaged) remove_settings_record(kNewpType, kNewpId);
  return ok;
}

OSErr save_new_picture_defaults(const NewPictureDefaults& d) {
  UInt8 bytes[kNewPictureDefaultsSize];
  encode_new_picture_defaults(d, bytes);
  return replace_settings_record(kNewpType, kNewpId, bytes, kNewPictureDefaultsSize);
}
