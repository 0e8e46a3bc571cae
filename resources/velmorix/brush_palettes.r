# The brush and paper palettes, their list definition stubs, the method
# menu, and the dialogs and alerts for naming, replacing and deleting
# brushes, variants and papers.

# ---- Brush palette ----
resource 'DLOG' 12 symbol brush_palette purgeable {
  rect 78 640 308 932
  proc 56
  visible false
  goaway true
  items 12
  title "Brushes"
}

resource 'DITL' 12 purgeable {
  user 4 4 103 288                     # 1 brush list (cells over a scroll bar)
  static 106 6 122 286 "" disabled     # 2 current brush name
  user 124 4 142 288                   # 3 penetration slider
  static 146 6 162 64 "Method:" disabled
  user 146 66 162 286                  # 5 method pop-up
  static 166 6 182 64 "Variant:" disabled
  user 166 66 182 286                  # 7 Variants pop-up
  user 186 4 204 288                   # 8 concentration slider
  button 206 196 226 286 "Library…"    # 9 another brush library
}

resource 'nrct' 12 "brush palette" {
  rect 0 0 230 292
  rect 0 0 230 292
}

# Patched at every list build into a jump to the program's list procedure.
resource 'LDEF' 1002 "brush list" { hex "4EF9 0000 0000" }

# Brush methods in palette order (separators between the families).
resource 'MENU' 129 {
  title "Method"
  item "Build Up"
  item "Grainy Build Up"
  item "Grainy Soft Build Up"
  item "Grainy Hard Build Up"
  item "Hard Build Up"
  separator
  item "Hard Cover"
  item "Soft Cover"
  item "Grainy Flat Cover"
  item "Grainy Soft Cover"
  item "Grainy Edge Cover"
  item "Grainy Hard Cover"
  separator
  item "Paper Color"
  item "Lighten"
  item "Darken"
  item "Color Ramp"
  item "Smear"
  item "Nearest Smear"
  item "Grainy Smear"
  item "Grainy Nearest Smear"
  separator
  item "Hard Mask"
  item "Soft Mask"
  item "Hard Grainy Mask"
  item "Grainy Edge Mask"
  item "Grainy Soft Mask"
  separator
  item "Hard Cloning"
  item "Soft Cloning"
  item "Grainy Hard Cloning"
  item "Grainy Soft Cloning"
  item "Drag Cloning"
  item "-"                             # past the 31 items that carry enable flags
  item "Wet Paint"
  item "Wet Build Up"
  item "Wet Lighten"
}

# Names of brushes and variants (3 is the name).
resource 'DLOG' 7 symbol brush_name purgeable {
  rect 0 0 110 320
  proc 1
  visible false
  items 7
  title "Name"
}

resource 'DITL' 7 purgeable {
  button 76 230 96 300 "OK"
  button 76 140 96 210 "Cancel"
  edit 40 20 56 300 ""
  static 12 20 30 300 "Save as:" disabled
}

resource 'DLOG' 27 symbol item_name purgeable {
  rect 0 0 110 320
  proc 1
  visible false
  items 27
  title "Name"
}

resource 'DITL' 27 purgeable {
  button 76 230 96 300 "OK"
  button 76 140 96 210 "Cancel"
  edit 40 20 56 300 ""
  static 12 20 30 300 "Name:" disabled
}

# Caution alert 8: a brush icon of this name is in the library (^0 says
# whether it is a built-in one). 1 Replace, 2 Cancel; Cancel is the default.
resource 'ALRT' 8 symbol replace_brush purgeable {
  rect 40 40 150 390
  items 8
  stages 0xDDDD
}

resource 'DITL' 8 purgeable {
  button 76 270 96 330 "Replace"
  button 76 190 96 260 "Cancel"
  static 10 70 66 330 "The library already has a brush of this name. ^0 Replace it?" disabled
}

# Caution alert 31: deleting the current variant (never a built-in one).
# 1 Delete, 2 Cancel; Cancel is the default.
resource 'ALRT' 31 symbol delete_variant purgeable {
  rect 40 40 150 390
  items 31
  stages 0xDDDD
}

resource 'DITL' 31 purgeable {
  button 76 270 96 330 "Delete"
  button 76 190 96 260 "Cancel"
  static 10 70 66 330 "^0" disabled
}

# ---- Paper palette ----
resource 'DLOG' 122 symbol paper_palette purgeable {
  rect 300 640 484 932
  proc 56
  visible false
  goaway true
  items 122
  title "Papers"
}

resource 'DITL' 122 purgeable {
  user 4 4 103 288                     # 1 paper list
  static 106 6 122 286 "" disabled     # 2 current paper name
  checkbox 124 6 140 120 "Invert"      # 3
  button 122 196 140 286 "Library…"    # 4
  user 142 4 160 288                   # 5 scale slider
  checkbox 162 6 178 140 "Random Grain"  # 6
  button 160 196 178 286 "Position…"   # 7
}

resource 'nrct' 122 "paper palette" {
  rect 0 0 184 292
  rect 0 0 184 292
}

resource 'LDEF' 1001 "paper list" { hex "4EF9 0000 0000" }

# The grain position: 3 height, 4 width, 5 row, 6 column (shown only);
# 7 Random, 8 Reset.
resource 'DLOG' 120 symbol paper_options purgeable {
  rect 0 0 170 300
  proc 1
  visible false
  items 120
  title "Grain Position"
}

resource 'DITL' 120 purgeable {
  button 136 210 156 280 "OK"
  button 136 120 156 190 "Cancel"
  static 14 120 30 190 "" disabled
  static 36 120 52 190 "" disabled
  static 64 120 80 190 "" disabled
  static 86 120 102 190 "" disabled
  button 64 200 82 280 "Random"
  button 86 200 104 280 "Reset"
  static 14 20 30 110 "Height:" disabled
  static 36 20 52 110 "Width:" disabled
  static 64 20 80 110 "Row:" disabled
  static 86 20 102 110 "Column:" disabled
}

# A new paper's name (3) and blend width (4).
resource 'DLOG' 98 symbol paper_name purgeable {
  rect 0 0 140 320
  proc 1
  visible false
  items 98
  title "Capture Paper"
}

resource 'DITL' 98 purgeable {
  button 106 230 126 300 "OK"
  button 106 140 126 210 "Cancel"
  edit 40 20 56 300 ""
  user 70 16 88 304
  static 12 20 30 300 "Save as:" disabled
}

# Caution alert 97: a paper of this name is in the library. 1 Replace, 2 Cancel.
resource 'ALRT' 97 symbol replace_paper purgeable {
  rect 40 40 150 390
  items 97
  stages 0x5555
}

resource 'DITL' 97 purgeable {
  button 76 270 96 330 "Replace"
  button 76 190 96 260 "Cancel"
  static 10 70 66 330 "The library already has a paper of this name. Replace it?" disabled
}
