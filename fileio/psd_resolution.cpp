// The resolution a Photoshop document holds, in both of its forms.
#include "fileio/psd_header.h"
#include "picture/picture_record.h"

// `pixels_per_unit` is per inch whatever the unit, so a metric picture is converted here: 254 per
// inch gives about 100 per centimetre, stored as 100 * 65536. Adding 0.5 rounds to the nearest
// step.
PsdResolution psd_resolution_of(const PictureRecord* p) {
  // The value counts pixels per display unit.
  const UInt16 unit = p->resolution_unit == 2 ? 2 : 1;
  const float per_unit = unit == 2 ? p->pixels_per_unit / 2.54f : p->pixels_per_unit;
  const UInt32 fixed = UInt32(per_unit * 65536.0f + 0.5f);
  return PsdResolution{fixed, unit, unit, fixed, unit, unit};
}

// Resource 1005 wins over 1001 unless its horizontal value is zero; the vertical value is not
// consulted. Metric values are turned back to per inch, 100 becoming 254.
void apply_psd_resolution(const PsdFoundResolution& found, PictureRecord* p) {
  if (found.from_info && found.info.horizontal > 0) {
    const double v = found.info.horizontal / 65536.0;
    p->pixels_per_unit = float(found.info.horizontal_unit == 2 ? v * 2.54 : v);
    p->resolution_unit = found.info.horizontal_unit == 2 ? 2 : 1;
  } else if (found.from_whole) {
    const double v = found.whole.value ? found.whole.value : 72.0;
    const bool metric = found.whole.per_centimetre == 1;
    p->pixels_per_unit = float(metric ? v * 2.54 : v);
    p->resolution_unit = metric ? 2 : 1;
  } else {
    p->pixels_per_unit = 72.0f;
    p->resolution_unit = 1;
  }
}
