# ---- Rotate, Scale and Distort: small dialogs beside the picture ----
# Rotate: 1 OK, 2 Cancel, 3 the angle in degrees.
resource 'DLOG' 42 symbol rotate purgeable {
  rect 0 0 104 270
  proc 4
  visible false
  items 42
  title "Rotate Selection"
}

resource 'DITL' 42 purgeable {
  button 72 190 92 258 "OK"
  button 72 110 92 178 "Cancel"
  edit 20 126 36 186 ""
  static 20 14 36 120 "Rotation Angle:" disabled
  static 20 194 36 258 "degrees" disabled
}

# Scale: 1 OK, 2 Cancel, 3 horizontal and 4 vertical percent, 5 keep the
# proportions, 6 about the centre.
resource 'DLOG' 96 symbol scale purgeable {
  rect 0 0 160 280
  proc 4
  visible false
  items 96
  title "Scale Selection"
}

resource 'DITL' 96 purgeable {
  button 128 200 148 268 "OK"
  button 128 120 148 188 "Cancel"
  edit 16 110 32 170 ""
  edit 44 110 60 170 ""
  checkbox 72 14 90 266 "Constrain Aspect Ratio"
  checkbox 96 14 114 266 "Preserve Center"
  static 16 14 32 104 "Horizontal:" disabled
  static 16 176 32 196 "%" disabled
  static 44 14 60 104 "Vertical:" disabled
  static 44 176 60 196 "%" disabled
}

# Distort: 1 OK, 2 Cancel, 3 oversampled.
resource 'DLOG' 63 symbol distort purgeable {
  rect 0 0 112 270
  proc 4
  visible false
  items 63
  title "Distort"
}

resource 'DITL' 63 purgeable {
  button 80 190 100 258 "OK"
  button 80 110 100 178 "Cancel"
  checkbox 44 14 62 258 "Better (slower)"
  static 12 14 40 258 "Drag a corner or an edge of the outline." disabled
}

# ---- Grid options ----
# 1 OK, 2 Cancel, 3 kind pop-up, 4-6 spacing and thickness, 7-9 their unit
# pop-ups, 10 line and 11 background colour, 12 transparent background.
resource 'DLOG' 102 symbol grid_options purgeable {
  rect 0 0 256 360
  proc 1
  visible false
  items 102
  title "Grid Options"
}

resource 'DITL' 102 purgeable {
  button 222 278 242 346 "OK"
  button 222 198 242 266 "Cancel"
  user 14 152 32 346
  edit 50 156 66 210 ""
  edit 78 156 94 210 ""
  edit 106 156 122 210 ""
  user 48 218 66 346
  user 76 218 94 346
  user 104 218 122 346
  user 136 156 156 196
  user 164 156 184 196
  checkbox 194 14 212 346 "Transparent Background"
  static 14 14 30 148 "Grid Type:" disabled
  static 50 14 66 152 "Horizontal Spacing:" disabled
  static 78 14 94 152 "Vertical Spacing:" disabled
  static 106 14 122 152 "Line Thickness:" disabled
  static 138 14 154 152 "Grid Color:" disabled
  static 166 14 182 152 "Background Color:" disabled
}

resource 'MENU' 120 {
  title "Grid Type"
  item "Rectangular Grid"
  item "Vertical Lines"
  item "Horizontal Lines"
  item "Dot Grid"
}

resource 'MENU' 117 {
  title "Horizontal Units"
  item "pixels"
  item "inches"
  item "cm"
  item "points"
  item "picas"
}

resource 'MENU' 118 {
  title "Vertical Units"
  item "pixels"
  item "inches"
  item "cm"
  item "points"
  item "picas"
}

resource 'MENU' 119 {
  title "Thickness Units"
  item "pixels"
  item "inches"
  item "cm"
  item "points"
  item "picas"
}
