# The colour palette (dialog 13): the triangle with the two swatches and
# the readout, the hue slider over its track picture, the colour cells with
# the preset name and arrows, and the three variability sliders.
resource 'DLOG' 13 symbol color_palette purgeable {
  rect 80 700 360 962
  proc 56
  visible false
  goaway true
  items 13
  title "Colors"
}

resource 'DITL' 13 purgeable {
  user 4 4 128 140                    # 1 triangle, swatches, readout
  user 130 4 148 140                  # 2 hue slider
  user 4 146 142 258                  # 3 colour cells, preset name, arrows
  user 150 4 164 258                  # 4 label
  user 166 4 182 258                  # 5 hue variability
  user 184 4 200 258                  # 6 saturation variability
  user 202 4 218 258                  # 7 value variability
  checkbox 222 6 238 140 "Use Clone Color"   # 8
  button 222 170 240 256 "Presets…"          # 9
  checkbox 240 6 256 140 "Random Cloning"    # 10
  checkbox 258 6 274 180 "Printable Colors Only"  # 11
}

# Small: the triangle, hue and cells; large: everything.
resource 'nrct' 13 "color palette" {
  rect 0 0 150 262
  rect 0 0 280 262
}

# The triangle's marker: an 11 x 11 ring in the top-left of the icon.
resource 'ICN#' 100 "color marker" {
  hex "00000000 0E000000 3F800000 20800000 60C00000 60C00000 60C00000 20800000 3F800000 0E000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 1F000000 3F800000 7FC00000 FFE00000 F1E00000 F1E00000 F1E00000 FFE00000 7FC00000 3F800000 1F000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 "
}

resource 'PICT' 129 "hue track" {
  image "color_palette/hue_track.png"
}

# Brightness and contrast (dialog 2).
resource 'DLOG' 2 symbol brightness_contrast purgeable {
  rect 80 80 200 400
  proc 4
  visible false
  goaway true
  items 2
  title "Brightness/Contrast"
}

resource 'DITL' 2 purgeable {
  button 86 226 106 306 "OK"          # 1
  button 86 132 106 212 "Cancel"      # 2
  user 26 90 44 306                   # 3 contrast slider
  user 58 90 76 306                   # 4 brightness slider
  button 86 14 106 94 "Reset"         # 5
  static 26 10 44 86 "Contrast"       # 6
  static 58 10 76 86 "Brightness"     # 7
}

# Equalize (dialog 67).
resource 'DLOG' 67 symbol equalize purgeable {
  rect 80 80 300 400
  proc 4
  visible false
  goaway true
  items 67
  title "Equalize"
}

resource 'DITL' 67 purgeable {
  button 186 226 206 306 "OK"         # 1
  button 186 132 206 212 "Cancel"     # 2
  user 10 30 112 290                  # 3 histogram and markers
  user 142 10 160 306                 # 4 gamma slider
  static 116 14 132 80 "" disabled    # 5 black point
  static 116 240 132 306 "" disabled  # 6 white point
  checkbox 164 10 180 200 "Apply to Entire Image"  # 7
}

# Colour presets (dialog 56): 1 Load, 2 Cancel, 3 Save, 4 Delete, 5 the
# names, 6 the selected preset's cells.
resource 'DLOG' 56 symbol color_presets purgeable {
  rect 80 80 300 420
  proc 1
  visible false
  items 56
  title "Color Presets"
}

resource 'DITL' 56 purgeable {
  button 186 250 206 326 "Load"       # 1
  button 186 160 206 236 "Cancel"     # 2
  button 12 250 32 326 "Save…"        # 3
  button 44 250 64 326 "Delete"       # 4
  user 12 12 174 156                  # 5 the list and its scroll bar
  user 76 164 174 326                 # 6 preview
}

# The name of a preset (dialog 59): 1 OK, 2 Cancel, 3 the name.
resource 'DLOG' 59 symbol preset_name purgeable {
  rect 100 100 200 400
  proc 1
  visible false
  items 59
  title ""
}

resource 'DITL' 59 purgeable {
  button 66 214 86 286 "OK"                 # 1
  button 66 130 86 202 "Cancel"             # 2
  edit 34 16 50 284 ""                      # 3
  static 8 12 26 284 "Save the colors as:" disabled
}

# Caution alert 60: a preset of the name typed (^0) exists. 1 Replace, 2 Cancel.
resource 'ALRT' 60 symbol replace_preset purgeable {
  rect 40 40 150 380
  items 60
  stages 0x5555
}

resource 'DITL' 60 purgeable {
  button 76 260 96 320 "Replace"
  button 76 180 96 240 "Cancel"
  static 10 70 66 320 "A preset named “^0” exists. Replace it?" disabled
}

# The colour set window (dialog 117): item 1 the list of swatches; the
# window is sized from the set's layout.
resource 'DLOG' 117 symbol color_set purgeable {
  rect 420 20 520 300
  proc 56
  visible false
  goaway true
  items 117
  title "Color Set"
}

resource 'DITL' 117 purgeable {
  user 0 0 2000 2000                  # 1 the list
}

resource 'nrct' 117 "color set" {
  rect 0 0 100 280
  rect 0 0 100 280
}

resource 'LDEF' 1008 "color set list" { hex "4EF9 0000 0000" }

# Picking a colour set (dialog 115): 1 Add, 2 Done, 3 the name, 4 the
# picked colour, 5 and 6 the count and its word.
resource 'DLOG' 115 symbol color_set_picking purgeable {
  rect 600 20 750 360
  proc 4
  visible false
  goaway true
  items 115
  title "Pick Colors"
}

resource 'DITL' 115 purgeable {
  button 116 250 136 326 "Add"        # 1
  button 116 160 136 236 "Done"       # 2
  edit 20 80 36 326 ""                # 3
  user 12 12 60 68                    # 4
  static 72 80 88 104 "0" disabled    # 5
  static 72 106 88 326 "" disabled    # 6
}

# The layout of a colour set file (dialog 116): 3 rows, 4 columns, 5 width,
# 6 height, 7 text height, 8 spacing.
resource 'DLOG' 116 symbol color_set_layout purgeable {
  rect 100 100 300 360
  proc 1
  visible false
  items 116
  title ""
}

resource 'DITL' 116 purgeable {
  button 166 180 186 246 "OK"         # 1
  button 166 100 186 166 "Cancel"     # 2
  edit 10 140 26 240 ""               # 3
  edit 34 140 50 240 ""               # 4
  edit 58 140 74 240 ""               # 5
  edit 82 140 98 240 ""               # 6
  edit 106 140 122 240 ""             # 7
  edit 130 140 146 240 ""             # 8
  static 10 12 26 130 "Rows" disabled
  static 34 12 50 130 "Columns" disabled
  static 58 12 74 130 "Width" disabled
  static 82 12 98 130 "Height" disabled
  static 106 12 122 130 "Text height" disabled
  static 130 12 146 130 "Spacing" disabled
}

# Annotating colours (dialog 119): 1 Done; the canvas takes the drags.
resource 'DLOG' 119 symbol annotate_colors purgeable {
  rect 600 700 696 980
  proc 4
  visible false
  goaway true
  items 119
  title "Annotate Colors"
}

resource 'DITL' 119 purgeable {
  button 64 196 84 268 "Done"         # 1
  static 8 12 56 268 "Drag from a colour of the picture to place its label. Click a label to select it; Delete removes it." disabled
}

# Fade (dialog 26).
resource 'DLOG' 26 symbol fade purgeable {
  rect 80 80 330 330
  proc 4
  visible false
  goaway true
  items 26
  title "Fade"
}

resource 'DITL' 26 purgeable {
  button 216 160 236 240 "OK"         # 1
  button 216 66 236 146 "Cancel"      # 2
  user 10 25 170 225                  # 3 preview pane
  user 184 10 202 240                 # 4 fade slider
}

# Posterize (dialog 68).
resource 'DLOG' 68 symbol posterize purgeable {
  rect 80 80 320 330
  proc 4
  visible false
  goaway true
  items 68
  title "Posterize"
}

resource 'DITL' 68 purgeable {
  button 206 160 226 240 "OK"         # 1
  button 206 66 226 146 "Cancel"      # 2
  user 10 25 170 225                  # 3 preview pane
  edit 180 130 196 170 ""             # 4 levels
  static 180 25 196 125 "Levels:"     # 5
}
