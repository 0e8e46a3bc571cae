#include <cstring>

#include "brush/brush_controls.h"
#include "brush/brush_library_state.h"
#include "brush/brush_variant.h"
#include "brush/dab_table.h"
#include "brush/memory_reserve.h"
#include "brush/variant_store.h"
#include "brush/res_file_scope.h"
#include "resources/resource_ids.h"
#include "shell/framework/volumes.h"
#include "platform/base/log.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "shell/framework/messages.h"

namespace {

// Stop alert 3: the dab settings changed since the last build.
void alert_unbuilt_settings() { stop_alert(res::alert::dab_not_built); }

void no_table() {
  last_built_dab_block.min_size = 0;
  last_built_dab_block.max_size = 0;
  show_message(res::message::out_of_memory);
}

bool current_variant_id(SInt16* id) {
  if (variant_count <= 0 || current_variant < 1 || current_variant > variant_count) return false;
  *id = variant_ids[current_variant - 1];
  return true;
}

// Replaces a damaged or old-layout 'PBDF' by a fresh build from the variant.
void rebuild_packed_table(Handle res) {
  RemoveResource(res);
  DisposeHandle(res);
  load_current_variant();
  save_dab_table();
}

}  // namespace

void save_dab_table() {
  if (dab_needs_build()) {
    alert_unbuilt_settings();
    return;
  }
  Boolean was_live = false;
  Handle block = pack_dab_table(&was_live);
  if (!block) return;

  ResFileScope scope;
  UseResFile(brush_library_file);
  SInt16 wanted;
  if (!current_variant_id(&wanted)) {
    if (!was_live) DisposeHandle(block);
    return;
  }
  Handle variant = Get1Resource(kVariantType, wanted);
  SInt16 id = wanted;
  ResType type;
  Str255 name;
  name[0] = 0;
  if (variant) GetResInfo(variant, &id, &type, name);
  SetResLoad(false);
  Handle old = Get1Resource(kPackedDabType, id);
  SetResLoad(true);
  if (old) {
    RemoveResource(old);
    DisposeHandle(old);
  }
  if (was_live) HUnlock(block);
  AddResource(block, kPackedDabType, id, name);
  if (ResError() == noErr) {
    WriteResource(block);
    DetachResource(block);
  }
  if (was_live) {
    HLock(block);  // stays the live table; its records point into it
  } else {
    DisposeHandle(block);
  }
  UpdateResFile(brush_library_file);
  flush_volume(brush_library_volume);
}

void load_dab_table() {
  free_live_dab_table();
  ResFileScope scope;
  UseResFile(brush_library_file);
  SInt16 id;
  if (!current_variant_id(&id)) {
    no_table();
    return;
  }
  SetResLoad(false);
  Handle res = Get1Resource(kPackedDabType, id);
  SetResLoad(true);
  if (!res) {
    no_table();
    return;
  }
  const SInt32 size = SizeResource(res);
  if (!reserve_memory_checked(size)) {
    PurgeMem(size + kHeapReserve);
    if (!reserve_memory_checked(size)) {
      ReleaseResource(res);
      no_table();
      return;
    }
  }
  LoadResource(res);
  if (!*res || GetHandleSize(res) == 0) {
    ReleaseResource(res);
    no_table();
    return;
  }
  if (!packed_dab_table_valid(res)) {
    // Older layout (no packed flag) or damaged: never used, rebuilt instead.
    rebuild_packed_table(res);
    return;
  }
  DetachResource(res);
  if (!unpack_dab_table(res)) {
    DisposeHandle(res);
    no_table();
    return;
  }
  load_brush_controls();
}

void refresh_dab_table() {
  load_current_variant();
  save_dab_table();
}

void remove_packed_dab_table(SInt16 id) {
  SetResLoad(false);
  Handle h = Get1Resource(kPackedDabType, id);
  SetResLoad(true);
  if (!h) return;
  RemoveResource(h);
  DisposeHandle(h);
}
