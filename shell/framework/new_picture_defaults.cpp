#include "shell/framework/new_picture_defaults.h"

#include "platform/base/bigendian.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "shell/framework/program_env.h"
#include "shell/framework/settings_records.h"

NewPictureSettings new_picture_settings;
UInt32 paper_color = 0x00FFFFFF;

namespace {

constexpr OSType kNewpType = FOURCC("NEWP");
constexpr SInt16 kNewpId = 0;
constexpr double kMinField = 0.2, kMaxField = 10000.0;

UInt32 to_fixed(double v) { return UInt32(SInt32(v * 65536.0 + 0.5)); }
double from_fixed(UInt32 v) { return SInt32(v) / 65536.0; }

bool size_unit(SInt16 u) { return u >= 1 && u <= 7; }

}  // namespace

void encode_new_picture_defaults(const NewPictureDefaults& d, UInt8 out[kNewPictureDefaultsSize]) {
  put_le32(out + 0, to_fixed(d.width));
  put_le32(out + 4, to_fixed(d.height));
  put_le16(out + 8, UInt16(d.width_unit));
  put_le16(out + 10, UInt16(d.height_unit));
  put_le32(out + 12, to_fixed(d.resolution));
  put_le16(out + 16, UInt16(d.resolution_unit));
  put_le32(out + 18, d.paper_color);
}

bool decode_new_picture_defaults(const UInt8* data, SInt32 size, NewPictureDefaults* out) {
  if (!data || size != kNewPictureDefaultsSize) return false;
  NewPictureDefaults d;
  d.width = from_fixed(get_le32(data + 0));
  d.height = from_fixed(get_le32(data + 4));
  d.width_unit = SInt16(get_le16(data + 8));
  d.height_unit = SInt16(get_le16(data + 10));
  d.resolution = from_fixed(get_le32(data + 12));
  d.resolution_unit = SInt16(get_le16(data + 16));
  d.paper_color = get_le32(data + 18) & 0x00FFFFFF;
  if (!size_unit(d.width_unit) || !size_unit(d.height_unit)) return false;
  if (d.resolution_unit != 1 && d.resolution_unit != 2) return false;
  // The stored resolution is in pixels per inch; typed per centimetre it
  // can reach 2.54 times the field's limit.
  if (d.resolution < kMinField - 0.0001 || d.resolution > kMaxField * 2.54 + 0.0001) return false;
  if (d.width < 0 || d.width > kMaxField || d.height < 0 || d.height > kMaxField) return false;
  *out = d;
  return true;
}

bool load_new_picture_defaults(NewPictureDefaults* out) {
  SInt16 saved = CurResFile();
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
