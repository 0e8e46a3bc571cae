# The text tool's point size and font (dialog 65) and the choice of an
# installed TrueType font (dialog 66).

# Dialog 65: 1 OK, 2 Cancel, 3 the point size, 4 the font's name, 5 choose a
# Type 1 font, 6 choose a TrueType font, 7 no font.
resource 'DLOG' 65 symbol text_size purgeable {
  rect 0 0 170 360
  proc 1
  visible false
  goaway false
  items 65
  title "Text"
}

resource 'DITL' 65 purgeable {
  button 136 274 156 344 "OK"
  button 136 190 156 260 "Cancel"
  edit 16 110 32 160 ""
  static 48 110 66 344 "" disabled
  button 88 16 108 126 "Type 1 Font…"
  button 88 136 108 246 "TrueType Font…"
  button 88 256 108 344 "No Font"
  static 16 16 32 104 "Point Size:" disabled
  static 48 16 66 104 "Font:" disabled
  static 16 168 32 344 "(3 to 300)" disabled
}

# Dialog 66: 1 OK, 2 Cancel, 3 the pop-up of installed TrueType fonts (menu 30).
resource 'DLOG' 66 symbol truetype_font purgeable {
  rect 0 0 110 360
  proc 1
  visible false
  goaway false
  items 66
  title "TrueType Font"
}

resource 'DITL' 66 purgeable {
  button 76 274 96 344 "OK"
  button 76 190 96 260 "Cancel"
  user 20 110 38 344
  static 20 16 38 104 "Font:" disabled
}
