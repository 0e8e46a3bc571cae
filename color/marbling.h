// Marbling: comb lines, straight or wavy, drag the target's pixels along
// themselves, most next to a line and not at all halfway between two.
#pragma once
#include "color/effect_frame.h"
#include "platform/base/mactypes.h"

// The settings (16.16 fractions unless said), kept for the run.
extern Fixed marbling_spacing;     // of the extent across the lines
extern Fixed marbling_offset;      // of the spacing
extern UInt8 marbling_direction;   // 1 horizontal lines, 0 vertical
extern Fixed marbling_pull;        // signed, of the spacing
extern Fixed marbling_waviness;    // of the spacing
extern Fixed marbling_wavelength;  // of the extent along the lines
extern Fixed marbling_phase;       // of the wavelength
extern SInt16 marbling_quality;    // 1 nearest .. 4 adaptive bilinear

constexpr SInt16 kPullTableSize = 1024;

// One run's comb over a rectangle ("along" is the lines' own axis).
struct MarbleComb {
  Fixed S = 0, A = 0, L = 0, ph = 0, P = 0;
  Fixed base = 0;
  Fixed along_min = 0, along_max = 0, across_min = 0, across_max = 0;
  Fixed M = 0;
  Fixed* pull = nullptr;  // kPullTableSize entries
  Fixed* wave = nullptr;  // extent along + 1 entries; none when A is 0
  Boolean horizontal = true;
};

// -ln(sin(pi (j + 0.5) / 1024)) for j = 0 .. 1023, in 16.16.
void fill_pull_table(Fixed* table);
// A sin(2 pi (i - ph) / L) for i = 0 .. count - 1.
void fill_wave_table(Fixed* table, SInt32 count, Fixed amplitude, Fixed wavelength, Fixed phase);
// The comb's numbers for the rectangle; its tables are the caller's (wave
// may be none when the waviness or wavelength is 0).
void set_up_marble_comb(MarbleComb* c, const Rect& r, Fixed spacing, Fixed offset, Boolean horizontal, Fixed pull,
                        Fixed waviness, Fixed wavelength, Fixed phase);
// Entries the comb's wave table needs (0 when there is no wave).
SInt32 marble_wave_entries(const Rect& r, Boolean horizontal, Fixed spacing, Fixed waviness, Fixed wavelength);
Fixed wave_at(const MarbleComb& c, Fixed along);
// The source (16.16) of a destination position, both as (along, across).
void marbling_source_point(const MarbleComb& c, Fixed along, Fixed across, Fixed* src_along, Fixed* src_across);

// The engine's lines and tables; false with message 11 shown.
struct MarbleBuffers {
  SInt32 length = 0, wave_entries = 0;
  UInt32* out = nullptr;
  Fixed* previous = nullptr;  // the previous line's sources, two values a pixel
  UInt32* old_line = nullptr;
  UInt32* new_line = nullptr;
  Fixed* pull = nullptr;
  Fixed* wave = nullptr;
};
Boolean alloc_marble_buffers(MarbleBuffers* buffers, const Rect& r, Boolean horizontal, Fixed spacing,
                             Fixed waviness, Fixed wavelength);
void free_marble_buffers(MarbleBuffers* buffers);

// The engine over the target (its undo level begun): the lines are written
// into the saved copy first, then exchanged with the target's.
void apply_marble_displacement(const EffectTarget& target, MarbleBuffers* buffers, Fixed spacing, Fixed offset,
                               Boolean horizontal, Fixed pull, Fixed waviness, Fixed wavelength, Fixed phase,
                               SInt16 quality);

// Dialog 80: true for OK with the settings written back.
Boolean marbling_dialog(const EffectTarget& target);
