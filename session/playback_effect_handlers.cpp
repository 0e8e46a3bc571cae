// Playback of the image effects, the paint bucket, colour ranges, grid
// paper, annotations and plug-in filters. Each runs with its replay flag.
#include "color/effect_commands.h"
#include "color/fade.h"
#include "color/generate_mask.h"
#include "color/posterize_negative.h"
#include "color/surface_texture.h"
#include "color/video_legal_colors.h"
#include "fileio/plugin_commands.h"
#include "fileio/plugin_entries.h"
#include "picture/grid.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "platform/base/pending.h"
#include "platform/dialogs/dialogs.h"
#include "platform/memory/memory.h"
#include "resources/resource_ids.h"
#include "selection/colour_range_tables.h"
#include "selection/fill_palette.h"
#include "selection/paint_bucket.h"
#include "session/playback_handlers.h"
#include "session/playback_mapping.h"
#include "session/recording/session_messages.h"
#include "session/recording/session_opcodes.h"
#include "shell/framework/messages.h"
#include "shell/framework/program_env.h"

namespace {

constexpr SInt16 kReplay = 1;

// Effects whose settings travel in the record: the payload is read whole
// (its length bounded by the record) and the effect runs with its replay flag.
bool play_effect(PlaybackRun&, PlaybackRecord& record) {
  const SInt16 op = record.header().opcode;
  // Without an FPU these two effects are passed over as played, and the session goes on.
  if ((op == op_blobs || op == op_apply_lighting) && !has_fpu) return true;  // skipped, unread
  // A payload that cannot be read whole fails the record before the effect touches the picture.
  if (!record.skip_rest()) return false;
  switch (op) {
    case op_motion_blur: run_motion_blur(kReplay); break;
    case op_enforce_printables: run_printable_colors(kReplay); break;
    case op_apply_screen: run_color_screen(kReplay); break;
    case op_apply_surface_texture: run_surface_texture(kReplay); break;
    case op_adjust_dye_concentration: run_dye_concentration(kReplay); break;
    case op_color_overlay: run_color_overlay(kReplay); break;
    case op_sharpen: run_sharpen(kReplay); break;
    case op_soften: run_soften(kReplay); break;
    case op_highpass: run_highpass(kReplay); break;
    case op_negative: run_negative(kReplay); break;
    case op_flip_vertical: run_flip_vertical(kReplay); break;
    case op_flip_horizontal: run_flip_horizontal(kReplay); break;
    case op_fill: fill_with_current_color(kReplay); break;
    case op_equalize: run_equalize(kReplay); break;
    case op_blobs: run_blobs(kReplay); break;
    case op_apply_marbling: run_marbling(kReplay); break;
    case op_apply_lighting: run_lighting(kReplay); break;
    case op_glass_distortion: run_glass_distortion(kReplay); break;
    case op_grid_paper: apply_grid_paper(kReplay); break;
    // Posterize, fade, video legal colours and mask generation have no case above, because
    // add_effect_handlers gives those opcodes handlers of their own.
    default: break;
  }
  return true;
}

// The recorded settings go into the effect's own settings before it runs.
bool play_surface_texture(PlaybackRun&, PlaybackRecord& record) {
  SInt16 amount, direction, using_, shiny;
  // All four values are read before any is stored, so a short record leaves the surface texture
  // settings as they were.
  if (!record.s16(&amount) || !record.s16(&direction) || !record.s16(&using_) || !record.s16(&shiny)) return false;
  surface_amount = amount;
  surface_light_direction = direction;
  surface_using = using_;
  surface_shiny = shiny != 0;
  run_surface_texture(kReplay);
  return true;
}

bool play_video_legal(PlaybackRun&, PlaybackRecord& record) {
  SInt16 system;
  if (!record.s16(&system)) return false;
  replay_video_legal_colors(system);
  return true;
}

bool play_generate_mask(PlaybackRun&, PlaybackRecord& record) {
  SInt16 source, inverted;
  if (!record.s16(&source) || !record.s16(&inverted)) return false;
  replay_generate_mask(source, inverted);
  return true;
}

bool play_brightness_contrast(PlaybackRun&, PlaybackRecord& record) {
  Fixed brightness, contrast;
  if (!record.fixed(&brightness) || !record.fixed(&contrast)) return false;
  // The values go in as arguments; unlike play_surface_texture, this handler stores no settings
  // first.
  run_brightness_contrast(brightness, contrast, kReplay);
  return true;
}

bool play_fade(PlaybackRun&, PlaybackRecord& record) {
  SInt16 percentage;
  if (!record.s16(&percentage)) return false;
  replay_fade(percentage);
  return true;
}

bool play_posterize(PlaybackRun&, PlaybackRecord& record) {
  SInt16 levels;
  if (!record.s16(&levels)) return false;
  replay_posterize(levels);
  return true;
}

// Starts the bucket afresh: new options, default search bounds, no colour ranges and no limit.
// Limit and colour range records therefore have to follow the options record, or their effect is
// undone here.
bool play_bucket_options(PlaybackRun& run, PlaybackRecord& record) {
  SInt16 what, with, direction;
  if (!record.s16(&what) || !record.s16(&with) || !record.s16(&direction)) return false;
  set_fill_options(what, with, direction);
  reset_fill_search_bounds();
  fill_options.use_colour_ranges = false;
  run.bucket_limit_set = false;
  return true;
}

bool play_bucket_limit(PlaybackRun& run, PlaybackRecord& record) {
  Rect r;
  if (!record.rect(&r)) return false;
  // The rectangle was recorded in the original picture's coordinates and has to be mapped before
  // it becomes the search bounds.
  if (playback_mapping.active) map_playback_rect(&r);
  set_fill_search_bounds(r);
  run.bucket_limit_set = true;
  return true;
}

bool play_bucket_click(PlaybackRun& run, PlaybackRecord& record) {
  SInt16 x, y;
  if (!record.s16(&x) || !record.s16(&y)) return false;
  if (playback_mapping.active) map_playback_short_point(&y, &x);
  // Uses whatever options, bounds and ranges the preceding records have set up.
  bucket_fill_at(x, y);
  // Ranges sampled for this click act on it alone.
  fill_options.use_colour_ranges = false;
  // The recorded limit counts for one click, so the run no longer reports one after it.
  run.bucket_limit_set = false;
  return true;
}

// Ranges sampled by a Control drag: the next bucket click tests them.
bool play_colour_range(PlaybackRun&, PlaybackRecord& record) {
  SInt16 v[6];
  UInt8 wraps;
  UInt8 marks[256];
  // The six limits come first, then the wrap byte, then 256 hue marks. Nothing outside this
  // function changes until all of them have been read.
  for (SInt16& r : v)
    if (!record.s16(&r)) return false;
  if (!record.u8(&wraps) || !record.bytes(marks, 256)) return false;
  // Limits are brought into 0 to 255, the span of the 256 hue marks: -5 becomes 0 and 300 becomes
  // 255.
  for (SInt16& r : v) r = r < 0 ? 0 : r > 255 ? 255 : r;
  alloc_colour_range_tables();
  // When the tables could not be allocated the ranges are passed over and the session goes on.
  if (!colour_range_tables) return true;
  colour_range = ColourRange{v[0], v[1], v[2], v[3], v[4], v[5], UInt8(wraps ? 1 : 0)};
  // Any nonzero mark counts as sampled and is stored as exactly 1.
  for (int i = 0; i < 256; ++i) colour_range_tables->sampled_hues[i] = marks[i] ? 1 : 0;
  // The order matters from here: the range and sampled hues are in place before the hue range is
  // chosen, the tables are filled after that, and the bucket is told to use them last.
  hue_range_edited = false;
  choose_hue_range();
  fill_colour_range_tables();
  fill_options.use_colour_ranges = true;
  return true;
}

bool play_annotation(PlaybackRun&, PlaybackRecord& record) {
  SInt16 sx, sy, dx, dy;
  if (!record.s16(&sx) || !record.s16(&sy) || !record.s16(&dx) || !record.s16(&dy)) return false;
  if (playback_mapping.active) {
    map_playback_short_point(&sy, &sx);
    map_playback_short_point(&dy, &dx);
  }
  VX_PENDING("adding a colour annotation from a session (add_annotation)");
  return true;
}

bool play_plugin_filter(PlaybackRun&, PlaybackRecord& record) {
  SInt16 size;
  Str255 plugin, filter;
  if (!record.s16(&size) || !record.pstring(plugin) || !record.pstring(filter)) return false;
  // The size comes from the record, so it is held against the bytes left in it before memory is
  // allocated; a negative size is refused too.
  if (size < 0 || size > record.left()) return false;
  // This function owns the handle, and each way out after a successful allocation disposes of it.
  // A size of 0 gives an empty handle, not a null one.
  Handle data = NewHandle(size);
  if (!data) {
    // Running out of memory cancels the whole playback with a message, while a malformed record
    // just answers false.
    show_session_message(res::message::out_of_memory);
    return cancel_playback();
  }
  if (!record.bytes(*data, size)) {
    DisposeHandle(data);
    return false;
  }
  SInt16 menu = 0, item = 0;
  // The record names the plug-in and filter; the menu and item are looked up now because they
  // depend on the plug-ins installed at playback.
  if (!find_filter_plugin(plugin, filter, &menu, &item)) {
    DisposeHandle(data);
    // Sets the alert's text, the filter as ^0 and the plug-in as ^1, so it has to come before the
    // alert is shown.
    ParamText(filter, plugin, nullptr, nullptr);
    stop_alert(res::alert::playback_plugin_missing);
    return false;
  }
  // An empty record means the filter ran without parameters of its own.
  const bool ran = run_plugin(kPluginFilter, item, menu, data) == 0;
  // The parameters are needed until the plug-in has returned, and its result is already held in
  // ran.
  DisposeHandle(data);
  return ran;
}

}  // namespace

// Enters the general handler for a whole group of opcodes first; the assignments after the loop
// then replace it where a record has its own layout. Moving the loop to the end would put
// play_effect back over those handlers. add_comb_and_drop_handlers likewise has to come later to
// take over blobs and marbling.
void add_effect_handlers(PlaybackHandler t[]) {
  for (SInt16 op : {op_motion_blur, op_enforce_printables, op_apply_screen, op_apply_surface_texture,
                    op_adjust_dye_concentration, op_color_overlay, op_sharpen, op_soften, op_highpass,
                    op_posterize, op_negative, op_fade, op_flip_vertical, op_flip_horizontal, op_fill,
                    op_equalize, op_blobs, op_apply_marbling, op_apply_lighting, op_glass_distortion,
                    op_enforce_video_legal, op_generate_mask, op_grid_paper})
    t[op] = play_effect;
  t[op_brightness_contrast] = play_brightness_contrast;
  t[op_fade] = play_fade;
  t[op_posterize] = play_posterize;
  t[op_apply_surface_texture] = play_surface_texture;
  t[op_enforce_video_legal] = play_video_legal;
  t[op_generate_mask] = play_generate_mask;
  t[op_paint_bucket_options] = play_bucket_options;
  t[op_paint_bucket_limit_rect] = play_bucket_limit;
  t[op_paint_bucket_click] = play_bucket_click;
  // Colour ranges arrive as a record of their own, ahead of the bucket click that uses them.
  t[op_seed_fill_data] = play_colour_range;
  t[op_annotation] = play_annotation;
  t[op_plugin_filter] = play_plugin_filter;
}
