# The new-picture dialog and the unit menus of its pop-ups.

resource 'DLOG' 9 symbol new_picture purgeable {
  rect 0 0 196 330
  proc 1
  visible false
  goaway false
  items 9
  title "New Picture"
}

resource 'DITL' 9 purgeable {
  button 160 246 180 316 "OK"
  button 160 162 180 232 "Cancel"
  edit 20 80 36 150 ""
  edit 48 80 64 150 ""
  edit 76 80 92 150 ""
  user 18 160 38 300
  user 46 160 66 300
  user 74 160 94 300
  static 108 120 124 170 "" disabled
  static 108 172 124 220 "" disabled
  button 132 14 152 120 "Paper Color…"
  user 132 130 152 160
  static 20 4 36 78 "Width:" disabled
  static 48 4 64 78 "Height:" disabled
  static 76 4 92 78 "Resolution:" disabled
  static 108 4 124 116 "Image size:" disabled
}

resource 'MENU' 105 {
  title "Width"
  item "pixels"
  item "inches"
  item "cm"
  item "points"
  item "picas"
  item "columns"
}

resource 'MENU' 106 {
  title "Height"
  item "pixels"
  item "inches"
  item "cm"
  item "points"
  item "picas"
  item "columns"
}

resource 'MENU' 107 {
  title "Resolution"
  item "pixels per inch"
  item "pixels per cm"
}

# The memory and printing options opened from the preferences dialog.
resource 'DLOG' 53 symbol memory_options purgeable {
  rect 0 0 176 320
  proc 1
  visible false
  goaway false
  items 53
  title "Options"
}

resource 'DITL' 53 purgeable {
  button 140 236 160 306 "OK"
  button 140 152 160 222 "Cancel"
  radio 14 14 32 306 "Use all available memory for the tile pool"
  radio 34 14 52 306 "Keep half of the memory for other programs"
  checkbox 62 14 80 306 "Print with the printer's own halftones"
  checkbox 82 14 100 306 "Print colors as separations"
  checkbox 102 14 120 306 "Use the large file dialogs"
}

# The preferences dialog. Items 1 to 32 have fixed numbers; the labels follow.
resource 'DLOG' 21 symbol preferences purgeable {
  rect 0 0 360 470
  proc 1
  visible false
  goaway false
  items 21
  title "Preferences"
}

resource 'DITL' 21 purgeable {
  button 326 386 346 456 "OK"
  button 326 302 346 372 "Cancel"
  button 326 14 346 110 "Options…"
  checkbox 250 14 268 300 "Show the clone source while cloning"
  checkbox 270 14 288 300 "Don't write tiles to disk while idle"
  edit 14 150 30 456 ""
  edit 38 150 54 456 ""
  edit 62 150 78 456 ""
  static 134 14 150 146 "Temporary files on:" disabled
  user 132 150 152 330
  radio 162 14 180 120 "Shaped cursor"
  radio 162 130 180 240 "Plain cursor"
  radio 186 14 202 60 "1"
  radio 186 64 202 110 "2"
  radio 186 114 202 160 "3"
  radio 186 164 202 210 "4"
  radio 206 14 222 60 "5"
  radio 206 64 222 110 "6"
  radio 206 114 222 160 "7"
  radio 206 164 222 210 "8"
  user 186 400 222 440
  static 164 250 180 330 "Direction:" disabled
  user 186 220 222 254
  user 186 258 222 292
  user 186 296 222 330
  user 186 334 222 368
  static 164 400 180 456 "Preview" disabled
  checkbox 290 14 308 456 "Draw reduced views at full resolution"
  checkbox 310 14 326 300 "Warn before painting outside the frisket" 
  edit 86 150 102 456 ""
  edit 110 150 126 456 ""
  edit 134 400 150 456 ""
  static 14 14 30 146 "Brush library:" disabled
  static 38 14 54 146 "Paper library:" disabled
  static 62 14 78 146 "Frisket library:" disabled
  static 86 14 102 146 "Portfolio:" disabled
  static 110 14 126 146 "Color set:" disabled
  static 134 340 150 396 "Margin:" disabled
}

# Filled with the mounted volumes when the preferences dialog opens.
resource 'MENU' 128 {
  title "Volumes"
}
