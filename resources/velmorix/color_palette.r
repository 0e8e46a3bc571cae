# The colour palette (dialog 13): the triangle with the two swatches and
# the readout, the hue slider over its track picture, the colour cells with
# the preset name and arrows, and the three variability sliders.
resource 'DLOG' 13 symbol color_palette purgeable {
  rect 60 700 340 962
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
