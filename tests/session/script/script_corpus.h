// A script that uses every command keyword, its blocks and optional words.
#pragma once

// Supplies one long script text that tests can share, running from the artist name and start time
// to the end time. Optional words such as shiny, masked, wraps and inverted appear in one line and
// are left out of another, to cover both forms. Counts must agree with what follows when lines are
// changed: lights 2 needs two light lines, size 3 needs three hex bytes over its hex_data lines,
// and points 4 needs four fpnt lines. The first frisket declares one hole, so a whole frisket
// block sits between frisket_hole 0 and frisket_end_hole 0.
inline const char* const kEveryKeywordScript = R"(artist_name "Ann"
start_time date Mon, Dec 21, 2026 time 9:05 PM
playback_reference_rectangle top 0 left 0 bottom 100 right 200
new width 640 height 480 resolution 72 width_unit 1 height_unit 2 resolution_unit 2 paper_color red 250 green 240 blue 230
variant "Brushes" "Pencils" "2B Pencil"
color red 255 green 128 blue 0
background_color red 1 green 2 blue 3
texture "Papers" "Basic Paper"
penetration_slider 50 percent
concentration_slider 1 percent
scale_slider 1.5
jitter_slider 0
advance_slider 0.25
min_advance_slider 0.1
n_multi_slider 3
resaturation_slider 20 percent
bleed_slider 30 percent
clone_jitter_amount_slider 0.5
clone_jitter_time_slider 0.5
wet_fringe_slider 0.5
size_slider 12.5
plus_or_minus_size_slider 2
percent_of_size_slider 0.5
base_angle_slider 90 degrees
delta_angle_slider -45 degrees
angle_delta_slider 10 degrees
thinness_slider 60 percent
value_variability_slider 5 percent
hue_variability_slider 6 percent
saturation_variability_slider 7 percent
contact_slider 30 degrees
bristle_scale_slider 80 percent
turn_angle_slider 15 degrees
post_diffuse_slider 0.5
mask_threshold_slider 40 percent
method 4
grain_inverted checked
multiple_bristles unchecked
use_clone_color checked
expression_palette_radius 1
expression_palette_jitter 2
expression_palette_penetration 3
expression_palette_concentration 4
expression_palette_color 5
expression_palette_angle 6
brush_tip 2
build
new_brush_model checked
spread_bristles unchecked
edge_soften checked
random_grain checked
random_cloning unchecked
expression_palette_resaturation 7
expression_palette_bleed 8
delay 3
stroke_start
pnt x 10.5 y 20.25 time 7
pnt x 11 y 21 time 8 prs 0.5
pnt x 12 y 22 time 9 prs 0.75 tlt 0.25 brg 0.5
pnt x 13 y 23 time 10 prs 1 tlt 0.5 brg 0
stroke_end
motion_blur radius 5 angle 1.5 thinness 0.5
enforce_printables
apply_screen using 3 threshold1 0.25 threshold2 0.75 red1 1 green1 2 blue1 3 red2 4 green2 5 blue2 6 red3 7 green3 8 blue3 9
apply_surface_texture amount 5 light_direction 2 using 3 shiny
apply_surface_texture amount 5 light_direction 2 using 3
adjust_dye_concentration maximum 2.5 minimum 0.5 using 1
color_overlay opacity 0.5 using 2 model 1
sharpen radius 3 highlight 0.5 shadow 0.25
soften radius 2
highpass radius 4
posterize levels 8
negative
rectangle_selection top 1 left 2 bottom 30 right 40
frisket_selection top 0 left 0 bottom 50 right 50 count 2 feather 1.5
frisket points 4 holes 1 inverted
frisket_start_points
  fpnt x 0 y 0
  fpnt x 50 y 0
  fpnt x 50 y 50
  fpnt x 0 y 50
frisket_end_points
frisket_hole 0
frisket points 3 holes 0
frisket_start_points
  fpnt x 10 y 10
  fpnt x 20 y 10
  fpnt x 15 y 20
frisket_end_points
end_frisket
frisket_end_hole 0
end_frisket
frisket points 3 holes 0
frisket_start_points
  fpnt x 1.25 y 2.5
  fpnt x 3 y 4
  fpnt x -5 y 6
frisket_end_points
end_frisket
frisket_selection_end
clear_friskets
frisket_draw_mode 1
frisket_display_mode 2
deselect
float_selection top 1 left 2 bottom 3 right 4 rectangular option
float_selection top 1 left 2 bottom 3 right 4 option
float_move top 5 left 6 bottom 7 right 8
float_move_delta x -5 y 7
delete_floating_selection
drop_floating_selection masked
drop_floating_selection
undo
fade 40
cut
copy
paste
paste_into_new_picture
clear
new_tool 3
distort top 0 left 0 bottom 10 right 10 oversampled
quad1 p0X 0 p0Y 0 p1X 10 p1Y 0 p2X 10 p2Y 10 p3X 0 p3Y 10
quad2 p01X 5 p01Y 0 p12X 10 p12Y 5 p23X 5 p23Y 10 p30X 0 p30Y 5
rotate 12.5
flip_vertical
flip_horizontal
playback_session "Other"
fill
delete
equalize black_point 10 white_point 240 gamma 100 gamma_width 120 entire_image
equalize black_point 0 white_point 255 gamma 150 gamma_width 60
paint_bucket_options what 1 with 2 direction 3
paint_bucket_click x 5 y 6
open "Sky.rif"
clone_open "Source.rif"
close
clone
change_file "Renamed"
blobs n 20 min_size 1 max_size 5 subsample 2
apply_marbling spacing 0.5 offset 0.25 pull 2 waviness 1 wavelength 0.5 phase 0 quality 2 horizontal
apply_marbling spacing 0.5 offset 0.25 pull 2 waviness 1 wavelength 0.5 phase 0 quality 2 vertical
apply_lighting exposure 1 ambient red 0.5 green 0.25 blue 0 lights 2
  light x 0.5 y 0.5 dist 1 vx 0 vy 0 vz 1 spread 0.5 brightness 1 color red 255 green 255 blue 200
  light x 0.25 y 0.75 dist 2 vx 1 vy -1 vz 0.5 spread 1 brightness 0.5 color red 10 green 20 blue 30
end_lighting
glass_distortion scale 2 using 3 normalize 1 nsamples 4
wet_paint on
wet_paint off
dry
enforce_video_legal system 2
brightness_contrast brightness 0.5 contrast -0.25
stroke_record
stroke_start_playback
stroke_stop_playback
stroke_playback x 3.5 y 4 centered
stroke_playback x 1 y 2
auto_playback 100
auto_clone 200
grid_paper kind 1 offset x 0 y 0 spacing x 10 y 10 thickness 1 units x 0 y 0 thickness 0 transparent
grid_paper2 color red 0 green 0 blue 255 background_color red 255 green 255 blue 255
seed_fill_data hue min 10 max 20 wraps saturation min 0 max 255 value min 5 max 250
seed_fill_data hue min 10 max 20 saturation min 0 max 255 value min 5 max 250
set_clone_source "Source"
plugin_filter "Filters" "Blur" size 3
  hex_data  0A 1b
  hex_data  FF
plugin_filter "Filters" "None" size 0
scale_selection xfactor 2 yfactor 0.5
grain_position oper 1 row 2 column 3
annotation source x 1 y 2 dest x 3 y 4
paint_bucket_limit_rect top 1 left 2 bottom 3 right 4
drop_command
floating_select "1/2"
floating_name_and_options "Floater 1" top 5 left 6 algorithm 2
floating_open_group
floating_close_group
floating_group_items
floating_ungroup_items
floating_bring_to_front
floating_send_to_back
floating_forward_one
floating_backward_one
floating_duplicate_selection
floating_feather 2.5
floating_opacity 0.5
floating_item_masking 2
floating_background_masking 3
drop_all
floating_restore_frisket
portfolio_change "Portfolio"
portfolio_place "Rock" x 10 y 20
generate_mask 2 inverted
generate_mask 1
end_time date Mon, Dec 21, 2026 time 9:45 PM
)";
