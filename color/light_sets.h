// Named light sets in the settings file: a 'LITE' resource of the set's
// exposure, ambient light and lights, and a 'LITP' picture of the same name,
// the set's lights on a still life, that the lighting dialog lists.
#pragma once
#include <vector>

#include "platform/base/mactypes.h"
#include "platform/quickdraw/qdtypes.h"
#include "shell/framework/record_fields.h"

constexpr SInt16 kLightSetHeaderSize = 60;
constexpr SInt16 kStoredLightSize = 80;

struct LightSetHeader {
  UInt16 version = 0;
  UInt16 count = 0;
  UInt32 exposure = 0;  // float bits
  UInt32 ambient[3] = {0, 0, 0};
};
// x, y, distance, vx, vy, vz, spread, brightness as float bits, then the colour.
struct StoredLight {
  UInt32 values[8] = {};
  UInt32 colour = 0;
};
extern const RecordFields<LightSetHeader> light_set_header_fields;
extern const RecordFields<StoredLight> stored_light_fields;

// The lights a set of `size` bytes holds: the stored count, at most as
// many as fit.
SInt32 light_set_capacity(const LightSetHeader& header, SInt32 size);

// The bytes of a set of the current exposure, ambient and lights in list
// order (machine order, as resources are kept in memory); none without memory.
Handle encode_light_set();
// The lights, exposure and ambient of a set's bytes; false (nothing
// changed) when too short for the header. Lights are added one by one, so
// the list ends in reverse order of the set.
Boolean decode_light_set(const UInt8* bytes, SInt32 size);

// The set named `name` loaded from the settings file; false when missing.
Boolean load_named_light_set(ConstStringPtr name);
Boolean light_set_exists(ConstStringPtr name);
// Writes the set and then removes a same-named old one; false (message 20)
// when a write fails, the old set kept.
Boolean write_light_set(ConstStringPtr name);
// The set's lights on 'PICT' 13 stored as its 'LITP' (an old one replaced);
// false (message 11 or 20) when it could not be made or written.
Boolean make_light_set_picture(ConstStringPtr name);

// The names of the 'LITP' pictures of the settings file by id.
std::vector<std::vector<UInt8>> light_set_names();
// The named 'LITP' of the settings file, or none; the caller releases it.
PicHandle light_set_thumbnail(ConstStringPtr name);
