// The light list of the lighting effect: coloured spot lights over a flat
// picture plus an ambient light, and the engine that lights pixels with
// them (a picture's target rectangle, or a small buffer for previews).
#pragma once
#include "platform/base/mactypes.h"
#include "platform/quickdraw/qdtypes.h"
#include "shell/framework/lists.h"

struct PictureRecord;

struct LightRecord {
  ListHead links;
  float x = 0, y = 0;    // aim point, fractions of the rectangle's width and height
  float distance = 0;    // aim point to light, fraction of the width
  float px = 0, py = 0, d = 0;  // placed: aim point and distance in pixels
  float vx = 0, vy = 0, vz = 0;  // unit vector from the aim point toward the light
  float spread = 0;      // half-angle of the cone, radians
  float brightness = 0;
  UInt32 colour = 0;     // 0x00RRGGBB
  // Prepared for the rectangle.
  float sx = 0, sy = 0, sz = 0;
  float cos_spread = 0, sz2 = 0, sz_vz = 0, factor = 0;
  float red = 0, green = 0, blue = 0;  // colour x brightness / 255
  Boolean lit = false;   // false: the light adds nothing (below the picture, no cone)
};

// Empty outside the command, which empties it however it ends.
extern ListHead light_list;
extern float lighting_exposure;
extern float lighting_ambient_red, lighting_ambient_green, lighting_ambient_blue;

// Start-up: no lights, ambient 0.3, exposure 1.
void reset_lights();
// A light at the head of the list, its direction made a unit vector (a
// zero vector stays); none when memory is short.
LightRecord* add_light(float x, float y, float distance, float vx, float vy, float vz, float spread,
                       float brightness, UInt32 colour);
// A light at the tail, its values as given (sessions keep their order).
LightRecord* append_light(float x, float y, float distance, float vx, float vy, float vz, float spread,
                          float brightness, UInt32 colour);
void free_light_list();
SInt16 light_count();
inline LightRecord* first_light() {
  return light_list.next && light_list.next != &light_list ? reinterpret_cast<LightRecord*>(light_list.next)
                                                           : nullptr;
}
inline LightRecord* next_light(LightRecord* l) {
  return l->links.next != &light_list ? reinterpret_cast<LightRecord*>(l->links.next) : nullptr;
}

void place_light(LightRecord* light, const Rect& rect);
void prepare_light(LightRecord* light);

// The engine's working rows: the row read, its copy when limited, and
// every pixel's red, green and blue sums. False (nothing held) when short.
struct LightRows {
  UInt32* row = nullptr;
  UInt32* copy = nullptr;
  float* sums = nullptr;
  SInt32 width = 0;
};
Boolean alloc_light_rows(LightRows* rows, SInt32 width, Boolean limit);
void free_light_rows(LightRows* rows);

// The engine over the rectangle of the picture (or floater); with `limit`
// the result is merged through the mask. The cancel keys stop it after a
// row, the rows done staying lit. Without `rows` it takes its own, and
// without memory for them changes nothing.
void apply_lights(PictureRecord* picture, const Rect& rect, Boolean limit, LightRows* rows = nullptr);

// The same lighting on a buffer of rows x columns pixels, as if it were the
// rectangle (0, 0, rows, columns). Nothing without memory for a row.
void light_preview_rows(const UInt32* source, UInt32* destination, SInt32 rows, SInt32 columns, Boolean limit);
void light_preview_pixmap(PixMapHandle source, PixMapHandle destination, Boolean limit);
