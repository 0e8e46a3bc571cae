// The image effects started from the Effects and Edit menus. Each works on
// the current picture (or its current floater) and does nothing without
// one; an argument of 0 means interactive (the effect's dialog is shown),
// session playback passes the recorded values instead.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/quickdraw/qdtypes.h"

void run_fade(SInt16 replay);
void run_resize(SInt16 replay);
void run_generate_mask(SInt16 replay);
void fill_with_current_color(SInt16 replay);

void run_brightness_contrast(Fixed brightness, Fixed contrast, SInt16 replay);
void run_equalize(SInt16 modifiers);
void run_posterize(SInt16 replay);
void run_negative(SInt16 replay);
void run_printable_colors(SInt16 replay);
void run_video_legal_colors(SInt16 replay);

void run_flip_horizontal(SInt16 replay);
void run_flip_vertical(SInt16 replay);

void run_color_overlay(SInt16 replay);
void run_dye_concentration(SInt16 replay);
void run_lighting(SInt16 replay);
void run_surface_texture(SInt16 replay);
void run_color_screen(SInt16 replay);

void run_sharpen(SInt16 replay);
void run_soften(SInt16 replay);
void run_motion_blur(SInt16 replay);
void run_glass_distortion(SInt16 replay);

void run_marbling(SInt16 replay);
void run_blobs(SInt16 replay);
void run_highpass(SInt16 replay);
// The point-table clone over the whole picture (nothing selected): dabs of
// the current brush at `density` dabs per dab area, turned along the clone
// source's luminance blurred `passes` times at `radius`. `dirty` receives
// the changed rectangle in picture coordinates (empty when nothing changed).
// False when nothing was painted.
Boolean run_point_table_clone(double density, double radius, SInt16 passes, Rect* dirty);
