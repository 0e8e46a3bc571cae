#include "brush/variant_store.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "brush/brush_controls.h"
#include "brush/brush_library_state.h"
#include "brush/brush_variant.h"
#include "brush/dab_table.h"
#include "brush/res_file_scope.h"
#include "brush/resource_listing.h"
#include "brush/variant_replace_alert.h"
#include "color/model/color_block.h"
#include "shell/framework/volumes.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"

namespace {

bool read_record(Handle h, uint8_t* out) {
  if (!h || !*h || GetHandleSize(h) < kVariantRecordSize) return false;
  std::memcpy(out, *h, kVariantRecordSize);
  return true;
}

bool same_name(ConstStringPtr a, ConstStringPtr b) { return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0; }

}  // namespace

void load_current_variant() {
  if (variant_count <= 0) return;
  variant_count = std::min<SInt16>(variant_count, kMaxVariants);
  if (current_variant <= 0 || current_variant > variant_count) current_variant = 1;
  uint8_t rec[kVariantRecordSize];
  {
    ResFileScope scope;
    UseResFile(brush_library_file);
    Handle h = Get1Resource(kVariantType, variant_ids[current_variant - 1]);
    const bool ok = read_record(h, rec);
    if (h) HPurge(h);  // the record is not kept
    if (!ok) return;
  }

  BrushDabSettings dab;
  read_dab_block(rec, &dab);
  // The live table stays until the rebuild frees it.
  dab.dab_count = current_dab_block.dab_count;
  dab.dab_table = current_dab_block.dab_table;
  validate_dab_block(&dab);

  BrushStrokeSettings stroke;
  read_stroke_block(rec, &stroke);
  validate_stroke_block(&stroke);
  if (stroke.stroke_version < 3) {
    // Older records have one setting for penetration and concentration.
    stroke.expression_concentration = stroke.expression_penetration;
    stroke.concentration = stroke.penetration;
  }
  ColorCell cell0;
  read_color_cell(rec, 0, &cell0);
  stroke.hue_variability = cell0.hue_variability;
  stroke.saturation_variability = cell0.saturation_variability;
  stroke.value_variability = cell0.value_variability;
  for (ExpressionSource* e : {&stroke.expression_color, &stroke.expression_angle, &stroke.expression_bleed,
                              &stroke.expression_resaturation})
    if (*e == 0) *e = kExpressionNone;

  current_dab_block = dab;
  current_stroke_block = stroke;
  set_variability_sliders(stroke.hue_variability, stroke.saturation_variability, stroke.value_variability);
  load_brush_controls();
  build_dab_table(&current_dab_block);
}

void save_variant(ConstStringPtr name) {
  Str63 wanted;
  wanted[0] = uint8_t(std::min<int>(name ? name[0] : 0, kVariantNameMax));
  if (wanted[0]) std::memcpy(wanted + 1, name + 1, wanted[0]);

  ResFileScope scope;

  // 1. A variant of this brush with the same name (byte for byte)?
  Handle found = nullptr;
  SInt16 found_index = -1;
  variant_count = std::min<SInt16>(variant_count, kMaxVariants);
  UseResFile(brush_library_file);
  for (SInt16 i = 0; i < variant_count && !found; ++i) {
    Handle h = Get1Resource(kVariantType, variant_ids[i]);
    uint8_t rec[kVariantRecordSize];
    if (!read_record(h, rec)) continue;
    Str63 stored;
    read_variant_name(rec, stored);
    if (same_name(stored, wanted)) {
      found = h;
      found_index = i;
    }
  }

  // 2. Ask before replacing it.
  if (found && !ask_replace_variant(variant_ids[found_index], wanted, current_brush_name)) {
    ReleaseResource(found);
    return;
  }

  // 3. The new record from the live copies.
  Handle rec = NewHandleClear(kVariantRecordSize);
  if (!rec) return;
  uint8_t* p = reinterpret_cast<uint8_t*>(*rec);
  write_dab_block(current_dab_block, 0, p);  // the table pointer never reaches a file
  BrushStrokeSettings stroke = current_stroke_block;
  stroke.stroke_version = kStrokeVersion;
  write_stroke_block(stroke, p);
  if (current_color_block) {
    for (int i = 0; i < kColorCellCount; ++i) write_color_cell(current_color_block[i], i, p);
  } else {
    // Without the colour palette, keep the variabilities where loading reads them.
    ColorCell cell0;
    cell0.hue_variability = stroke.hue_variability;
    cell0.saturation_variability = stroke.saturation_variability;
    cell0.value_variability = stroke.value_variability;
    write_color_cell(cell0, 0, p);
  }
  write_variant_flags(kVariantLastUsed, p);
  write_variant_name(wanted, p);

  // 4. Remove the confirmed same-named variant.
  UseResFile(brush_library_file);
  if (found) {
    RemoveResource(found);
    DisposeHandle(found);
  }

  // 5. The new record becomes the last used one.
  if (variant_count > 0 && current_variant >= 1 && current_variant <= variant_count &&
      (!found || found_index != current_variant - 1)) {
    Handle cur = Get1Resource(kVariantType, variant_ids[current_variant - 1]);
    if (cur && *cur && GetHandleSize(cur) >= kVariantRecordSize) {
      uint8_t* c = reinterpret_cast<uint8_t*>(*cur);
      write_variant_flags(UInt16(read_variant_flags(c) & ~kVariantLastUsed), c);
      ChangedResource(cur);
      WriteResource(cur);
    }
  }

  // 6, 7. Add it under a user id with the brush's name.
  const SInt16 id = unused_resource_id(kVariantType, kFirstUserVariantId);
  if (id < kFirstUserVariantId) {
    DisposeHandle(rec);
    return;
  }
  AddResource(rec, kVariantType, id, current_brush_name);
  if (ResError() != noErr) {
    DisposeHandle(rec);
    return;
  }
  WriteResource(rec);
  // A packed table left under this id by a deleted variant is not this one's.
  remove_packed_dab_table(id);
  DetachResource(rec);
  DisposeHandle(rec);
  UpdateResFile(brush_library_file);
  flush_volume(brush_library_volume);
}
