# The colour-range selection (dialog 106): 1 OK, 2 Cancel, 3 to 5 the hue,
# saturation and value range sliders (user items), 6 the instructions.
resource 'DLOG' 106 symbol colour_range purgeable {
  rect 0 0 176 380
  proc 4
  visible false
  goaway true
  items 106
  title "Color Range"
}

resource 'DITL' 106 purgeable {
  button 146 296 166 366 "OK"         # 1
  button 146 212 166 282 "Cancel"     # 2
  user 10 10 34 370                   # 3 hue
  user 42 10 66 370                   # 4 saturation
  user 74 10 98 370                   # 5 value
  static 106 12 140 370 "Click a colour of the picture; drag or Shift-click to take in more. Each slider's handles set its range." disabled
}

# The scales the sliders show: hue (as the colour palette's), value and saturation.
resource 'PICT' 90 "hue range" { image "color_palette/hue_track.png" }
resource 'PICT' 91 "value range" { image "colour_range/value_track.png" }
resource 'PICT' 92 "saturation range" { image "colour_range/saturation_track.png" }
