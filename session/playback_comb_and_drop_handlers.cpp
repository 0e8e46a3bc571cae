// Playback of marbling and blobs: the recorded settings go into the
// effect's own settings before it runs with its replay flag.
#include "color/blobs.h"
#include "color/effect_commands.h"
#include "color/marbling.h"
#include "session/playback_handlers.h"
#include "session/recording/session_opcodes.h"
#include "shell/framework/program_env.h"

namespace {

// Passed to the effect once its settings are in place.
constexpr SInt16 kReplay = 1;

// All eight values are read, in record order, before the first is stored, so a record that ends
// early fails with the current marbling settings unchanged.
bool play_marbling(PlaybackRun&, PlaybackRecord& record) {
  Fixed spacing, offset, pull, waviness, wavelength, phase;
  SInt16 horizontal, quality;
  if (!record.fixed(&spacing) || !record.fixed(&offset) || !record.s16(&horizontal) || !record.fixed(&pull) ||
      !record.fixed(&waviness) || !record.fixed(&wavelength) || !record.fixed(&phase) || !record.s16(&quality))
    return false;
  marbling_spacing = spacing;
  marbling_offset = offset;
  // Any nonzero recorded value selects direction 1.
  marbling_direction = horizontal != 0 ? 1 : 0;
  marbling_pull = pull;
  marbling_waviness = waviness;
  marbling_wavelength = wavelength;
  marbling_phase = phase;
  marbling_quality = quality;
  run_marbling(kReplay);
  return true;
}

bool play_blobs(PlaybackRun&, PlaybackRecord& record) {
  // Answering true lets the session go on without the effect; false would report the record as
  // failed.
  if (!has_fpu) return true;  // skipped, unread
  SInt16 count, subsample;
  float minimum, maximum;
  if (!record.s16(&count) || !record.f32(&minimum) || !record.f32(&maximum) || !record.s16(&subsample)) return false;
  blob_count = count;
  blob_min_size = minimum;
  blob_max_size = maximum;
  blob_subsample = subsample;
  run_blobs(kReplay);
  return true;
}

}  // namespace

// add_effect_handlers enters play_effect under both of these opcodes, and the last assignment
// wins. This has to run after it for the recorded settings to be read.
void add_comb_and_drop_handlers(PlaybackHandler t[]) {
  t[op_apply_marbling] = play_marbling;
  t[op_blobs] = play_blobs;
}
