// Effects > Lighting: the dialog places the lights, the engine applies them
// to the target, and the light list is emptied however the command ends.
#include "color/effect_commands.h"
#include "color/effect_frame.h"
#include "color/effect_recording.h"
#include "color/lighting_dialog.h"
#include "color/lights.h"
#include "picture/picture_globals.h"
#include "platform/memory/memory.h"
#include "resources/resource_ids.h"
#include "shell/framework/messages.h"
#include "shell/framework/program_hooks.h"

namespace {

// The lights in list order, as sessions keep them; false without memory.
bool record_lights() {
  const SInt16 n = light_count();
  Ptr block = n > 0 ? NewPtr(Size(n) * Size(sizeof(LightValues))) : nullptr;
  if (n > 0 && !block) return false;
  LightValues* v = reinterpret_cast<LightValues*>(block);
  SInt16 i = 0;
  for (LightRecord* l = first_light(); l && i < n; l = next_light(l), ++i)
    v[i] = LightValues{l->x, l->y, l->distance, l->vx, l->vy, l->vz, l->spread, l->brightness, l->colour};
  record_apply_lighting(lighting_exposure, lighting_ambient_red, lighting_ambient_green, lighting_ambient_blue, v, n);
  if (block) DisposePtr(block);
  return true;
}

}  // namespace

void run_lighting(SInt16 replaying) {
  EffectTarget t;
  if (!current_picture || !find_effect_target(&t)) {
    free_light_list();
    return;
  }
  if (!replaying && !lighting_dialog(t.record, t.rect, t.limit_to_selection)) {
    free_light_list();
    menus_changed();
    return;
  }
  // The rows come first: without them nothing is recorded, saved or changed.
  LightRows rows;
  if (!alloc_light_rows(&rows, t.rect.right - t.rect.left, t.limit_to_selection) || !record_lights()) {
    free_light_rows(&rows);
    show_message(res::message::out_of_memory);
    free_light_list();
    return;
  }
  save_effect_undo(t);
  apply_lights(t.record, t.rect, t.limit_to_selection, &rows);
  free_light_rows(&rows);
  finish_effect(t);
  free_light_list();
}
