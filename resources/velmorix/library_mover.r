# The library mover (dialog 45): two libraries of one kind side by side.
# 1 Done, 2 Copy, 3 Remove, 4 left Open/Close, 5 left list, 6 left name,
# 7 right Open/Close, 8 New, 9 right list, 10 right name, 11 Rename,
# 12 capture a brush icon, 13 preview, 14 the item's name, 15 title.
resource 'DLOG' 45 symbol library_mover purgeable {
  rect 0 0 330 470
  proc 1
  visible false
  items 45
  title "Mover"
}

resource 'DITL' 45 purgeable {
  button 296 380 316 450 "Done"
  button 120 190 140 280 "Copy >>"
  button 150 190 170 280 "Remove"
  button 262 20 282 100 "Open…"
  user 52 20 252 170
  static 34 20 50 170 "" disabled
  button 262 300 282 380 "Open…"
  button 262 386 282 450 "New…"
  user 52 300 252 450
  static 34 300 50 450 "" disabled
  button 180 190 200 280 "Rename…"
  button 210 190 230 280 "Icon…"
  user 52 201 117 269
  user 236 176 252 294
  static 8 20 26 450 "" disabled
}

# Renaming an item: 3 the name, 4 the prompt.
resource 'DLOG' 46 symbol mover_rename purgeable {
  rect 0 0 110 320
  proc 1
  visible false
  items 46
  title "Rename"
}

resource 'DITL' 46 purgeable {
  button 76 230 96 300 "Rename"
  button 76 140 96 210 "Cancel"
  edit 40 20 56 300 ""
  static 12 20 30 300 "" disabled
}

# Stop alert 47: a brush icon is captured from a selection.
resource 'ALRT' 47 symbol no_selection_for_icon purgeable {
  rect 40 40 140 380
  items 47
  stages 0x5555
}

resource 'DITL' 47 purgeable {
  button 66 260 86 320 "OK"
  static 10 70 56 320 "Select the part of the picture the brush's icon is to show first." disabled
}

# Dialog 48: the brush's icon (3) and the one captured (4); 1 Replace, 2 Cancel.
resource 'DLOG' 48 symbol replace_brush_icon purgeable {
  rect 0 0 170 300
  proc 1
  visible false
  items 48
  title "Brush Icon"
}

resource 'DITL' 48 purgeable {
  button 136 210 156 280 "Replace"
  button 136 120 156 190 "Cancel"
  user 40 40 106 107
  user 40 180 106 247
  static 10 20 30 280 "Replace the icon of “^0”?" disabled
}

# Caution alerts 49 and 50: removing or renaming a built-in brush (^0).
resource 'ALRT' 49 symbol remove_built_in_brush purgeable {
  rect 40 40 150 390
  items 49
  stages 0xDDDD
}

resource 'DITL' 49 purgeable {
  button 76 270 96 330 "Remove"
  button 76 190 96 260 "Cancel"
  static 10 70 66 330 "“^0” is one of the library’s built-in brushes. Remove it?" disabled
}

resource 'ALRT' 50 symbol rename_built_in_brush purgeable {
  rect 40 40 150 390
  items 50
  stages 0xDDDD
}

resource 'DITL' 50 purgeable {
  button 76 270 96 330 "Rename"
  button 76 190 96 260 "Cancel"
  static 10 70 66 330 "“^0” is one of the library’s built-in brushes. Rename it?" disabled
}
