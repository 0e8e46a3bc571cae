/*
 * Turns the live lights into a block of bytes and back, and keeps such blocks as named resources
 * in the settings file beside a picture of the same name. Writing encodes the light list and
 * passes it to replace_resource, which the picture uses too; loading decodes a block over the
 * current exposure, ambient light and list. light_set_names goes by the pictures while loading and
 * light_set_exists go by the sets, so a set needs both to be listed and loadable. The calls that
 * use the file give up at once when settings_resource_file is not positive.
 */
#include "color/light_sets.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "brush/brush_library_icons.h"
#include "brush/res_file_scope.h"
#include "brush/resource_listing.h"
#include "color/lights.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/quickdraw.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "shell/framework/messages.h"
#include "shell/framework/pixmaps.h"
#include "shell/framework/program_env.h"
#include "shell/framework/volumes.h"

namespace {

constexpr OSType kLightSetType = FOURCC("LITE");
constexpr OSType kThumbnailType = FOURCC("LITP");
constexpr SInt16 kSceneId = 13;
constexpr SInt16 kFirstSetId = 128;

// The numbers are byte offsets. The fields end at byte 20 of the 60-byte header, and the rest
// stays zero from NewHandleClear.
constexpr Field kHeaderFields[] = {
    field<&LightSetHeader::version>("version", 0),
    field<&LightSetHeader::count>("count", 2),
    field<&LightSetHeader::exposure>("exposure", 4),
    field<&LightSetHeader::ambient>("ambient", 8),
};
// Bytes 4 to 39 of each 80-byte light; the bytes around them are not read and are written as zero.
constexpr Field kLightFields[] = {
    field<&StoredLight::values>("values", 4),
    field<&StoredLight::colour>("colour", 36),
};

// Floats travel as raw 32-bit patterns, so the field tables can treat them as plain integers.
inline UInt32 bits(float f) { return std::bit_cast<UInt32>(f); }
// A damaged set's NaN or infinity reads as 0.
inline float real(UInt32 b) {
  const float f = std::bit_cast<float>(b);
  return std::isfinite(f) ? f : 0.0f;
}

// With loading off, the handle comes back without its data being read in, which is enough to test
// for a resource or remove it. Don't read through it. Loading is switched back on at once because
// the setting affects every later resource call.
Handle named(OSType type, ConstStringPtr name) {
  SetResLoad(false);
  Handle h = Get1NamedResource(type, name);
  SetResLoad(true);
  return h;
}

// Adds `data` under the name with a fresh id and writes it; on failure
// the half-made resource is taken out again.
bool add_and_write(Handle data, OSType type, ConstStringPtr name) {
  const SInt16 id = unused_resource_id(type, kFirstSetId);
  if (id == 0) return false;
  AddResource(data, type, id, name);
  if (ResError() != noErr) return false;
  // WriteResource puts out the data and UpdateResFile the resource map; the disk can fill at
  // either, so each has its own error check.
  WriteResource(data);
  OSErr err = ResError();
  if (err == noErr) {
    UpdateResFile(settings_resource_file);
    err = ResError();
  }
  if (err != noErr) {
    // Takes the resource out of the map but does not free the handle, so after any failure `data`
    // is still the caller's to dispose of.
    RemoveResource(data);
    UpdateResFile(settings_resource_file);
    return false;
  }
  return true;
}

// The new resource goes in before the old one goes out, so a full disk
// keeps the old one.
bool replace_resource(Handle data, OSType type, ConstStringPtr name) {
  ResFileScope scope;
  UseResFile(settings_resource_file);
  // Looked up before the new one is added; afterwards two resources share the name and the search
  // could find the wrong one.
  Handle old = named(type, name);
  // `data` is used up on both paths, so callers must not touch it after this function.
  if (!add_and_write(data, type, name)) {
    DisposeHandle(data);
    show_message(res::message::file_not_written_disk_full);
    return false;
  }
  // The handle now belongs to the resource map, and disposing of it undetached would leave the map
  // pointing at freed memory.
  DetachResource(data);
  DisposeHandle(data);
  if (old) {
    // Removing unlinks the old resource without freeing it, hence the DisposeHandle, and the
    // update makes the removal reach the file.
    RemoveResource(old);
    DisposeHandle(old);
    UpdateResFile(settings_resource_file);
  }
  flush_volume(program_folder_volume);
  return true;
}

}  // namespace

const RecordFields<LightSetHeader> light_set_header_fields{kHeaderFields};
const RecordFields<StoredLight> stored_light_fields{kLightFields};

// A stored count of 5 in 230 bytes gives 2, since (230 - 60) / 80 rounds down; a damaged count
// thus cannot lead the decoder past the end.
SInt32 light_set_capacity(const LightSetHeader& h, SInt32 size) {
  if (size < kLightSetHeaderSize) return 0;
  return std::min<SInt32>(h.count, (size - kLightSetHeaderSize) / kStoredLightSize);
}

Handle encode_light_set() {
  const SInt16 n = light_count();
  // Three lights take 60 + 3 * 80 = 300 bytes. Clearing gives the bytes that no field covers a
  // fixed value.
  Handle h = NewHandleClear(Size(kLightSetHeaderSize) + Size(n) * kStoredLightSize);
  if (!h) return nullptr;
  const SInt32 size = SInt32(GetHandleSize(h));
  UInt8* p = reinterpret_cast<UInt8*>(*h);
  LightSetHeader head;
  head.count = UInt16(n);
  head.exposure = bits(lighting_exposure);
  head.ambient[0] = bits(lighting_ambient_red);
  head.ambient[1] = bits(lighting_ambient_green);
  head.ambient[2] = bits(lighting_ambient_blue);
  write_fields(light_set_header_fields, ByteOrder::kMachine, head, p, size);
  SInt32 at = kLightSetHeaderSize;
  for (LightRecord* l = first_light(); l && at + kStoredLightSize <= size; l = next_light(l)) {
    StoredLight s;
    // This order is the file format: decode_light_set hands the eight values to add_light by
    // position.
    const float v[8] = {l->x, l->y, l->distance, l->vx, l->vy, l->vz, l->spread, l->brightness};
    for (int i = 0; i < 8; ++i) s.values[i] = bits(v[i]);
    s.colour = l->colour;
    write_fields(stored_light_fields, ByteOrder::kMachine, s, p + at, kStoredLightSize);
    at += kStoredLightSize;
  }
  return h;
}

Boolean decode_light_set(const UInt8* p, SInt32 size) {
  if (!p || size < kLightSetHeaderSize) return false;
  LightSetHeader head;
  read_fields(light_set_header_fields, ByteOrder::kMachine, p, size, &head);
  // The size test has to come before this, as the old lights cannot be brought back once freed.
  free_light_list();
  lighting_exposure = real(head.exposure);
  lighting_ambient_red = real(head.ambient[0]);
  lighting_ambient_green = real(head.ambient[1]);
  lighting_ambient_blue = real(head.ambient[2]);
  const SInt32 n = light_set_capacity(head, size);
  for (SInt32 k = 0; k < n; ++k) {
    StoredLight s;
    read_fields(stored_light_fields, ByteOrder::kMachine, p + kLightSetHeaderSize + k * kStoredLightSize,
                kStoredLightSize, &s);
    float v[8];
    for (int i = 0; i < 8; ++i) v[i] = real(s.values[i]);
    add_light(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], s.colour);
  }
  return true;
}

Boolean load_named_light_set(ConstStringPtr name) {
  if (settings_resource_file <= 0 || !name || name[0] == 0) return false;
  ResFileScope scope;
  UseResFile(settings_resource_file);
  Handle h = Get1NamedResource(kLightSetType, name);
  if (!h) return false;
  // decode_light_set keeps a raw pointer into the block while it adds lights, so the block must
  // not move in memory.
  HLock(h);
  const Boolean ok = decode_light_set(reinterpret_cast<const UInt8*>(*h), SInt32(GetHandleSize(h)));
  HUnlock(h);
  ReleaseResource(h);
  return ok;
}

Boolean light_set_exists(ConstStringPtr name) {
  if (settings_resource_file <= 0 || !name || name[0] == 0) return false;
  ResFileScope scope;
  UseResFile(settings_resource_file);
  return named(kLightSetType, name) != nullptr;
}

Boolean write_light_set(ConstStringPtr name) {
  if (settings_resource_file <= 0 || !name || name[0] == 0) return false;
  Handle data = encode_light_set();
  if (!data) {
    show_message(res::message::out_of_memory);
    return false;
  }
  return replace_resource(data, kLightSetType, name);
}

Boolean make_light_set_picture(ConstStringPtr name) {
  if (settings_resource_file <= 0) return false;
  PicHandle scene = GetPicture(kSceneId);
  // Without the scene an empty header stands in, and the test below then fails before any pixels
  // are asked for.
  const Picture head = scene ? vx_picture_header(scene) : Picture{};
  const SInt16 h = SInt16(head.picFrame.bottom - head.picFrame.top);
  const SInt16 w = SInt16(head.picFrame.right - head.picFrame.left);
  std::vector<UInt32> lit;
  PicHandle pic = nullptr;
  std::vector<UInt32> pixels;
  if (scene && h > 0 && w > 0 && picture_pixels(scene, h, w, &pixels)) {
    lit.resize(pixels.size());
    // No set is loaded here and no lights are passed in, so `name` merely labels the picture.
    light_preview_rows(pixels.data(), lit.data(), h, w, false);
    // Opaque: readers that take the fourth plane as alpha see every pixel.
    for (UInt32& p : lit) p |= 0xFF000000u;
    pic = picture_of_pixels(lit.data(), h, w, 4);
  }
  // A missing scene, an empty frame, unreadable pixels and a failed build all end here with the
  // same message.
  if (!pic) {
    show_message(res::message::out_of_memory);
    return false;
  }
  // In memory a picture keeps its header native, as the Resource Manager
  // leaves a 'LITP' it has read.
  Handle data = reinterpret_cast<Handle>(pic);
  return replace_resource(data, kThumbnailType, name);
}

std::vector<std::vector<UInt8>> light_set_names() {
  std::vector<std::vector<UInt8>> names;
  if (settings_resource_file <= 0) return names;
  ResFileScope scope;
  UseResFile(settings_resource_file);
  std::vector<ListedResource> all = list_resources(kThumbnailType);
  // Order follows the ids, not the names. Replacing a picture adds the new one while the old id is
  // still taken, so a saved set can change its place in the list.
  std::stable_sort(all.begin(), all.end(), [](const ListedResource& a, const ListedResource& b) { return a.id < b.id; });
  // Pascal strings: byte 0 is the length, so a name of 4 letters is copied from bytes 1 to 4.
  for (const ListedResource& r : all) names.emplace_back(r.name + 1, r.name + 1 + r.name[0]);
  return names;
}

PicHandle light_set_thumbnail(ConstStringPtr name) {
  if (settings_resource_file <= 0 || !name || name[0] == 0) return nullptr;
  ResFileScope scope;
  UseResFile(settings_resource_file);
  // Loading is left on here, unlike in light_set_exists, because the caller wants the picture's
  // data. The handle still belongs to the resource file.
  return reinterpret_cast<PicHandle>(Get1NamedResource(kThumbnailType, name));
}
