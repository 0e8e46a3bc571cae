# The frisket library dialog, the name of a frisket being saved and the
# question before a saved frisket is replaced.

# Dialog 23: 1 Load, 2 Cancel, 3 Save, 4 Remove, 5 the list, 6 the
# silhouette of the chosen frisket, 7 the library's name, 8 Open library,
# 9 Export EPS, 10 Import EPS.
resource 'DLOG' 23 symbol frisket_library purgeable {
  rect 0 0 262 420
  proc 1
  visible false
  goaway false
  items 23
  title "Frisket Library"
}

resource 'DITL' 23 purgeable {
  button 226 334 246 404 "Load"
  button 226 250 246 320 "Cancel"
  button 226 16 246 86 "Save…"
  button 226 100 246 170 "Remove"
  user 36 16 212 196
  user 36 212 176 404
  static 10 16 28 300 "" disabled
  button 8 310 28 404 "Library…"
  button 186 212 206 304 "Export EPS…"
  button 186 312 206 404 "Import EPS…"
}

# Dialog 24: 1 Save, 2 Cancel, 3 the frisket's name.
resource 'DLOG' 24 symbol frisket_name purgeable {
  rect 0 0 110 320
  proc 1
  visible false
  goaway false
  items 24
  title "Save Frisket"
}

resource 'DITL' 24 purgeable {
  button 76 234 96 304 "Save"
  button 76 150 96 220 "Cancel"
  edit 42 16 58 304 ""
  static 12 16 30 304 "Name of the frisket:" disabled
}

# Caution alert 25: a frisket of the name typed (^0) is in the library.
# 1 Replace, 2 Cancel.
resource 'ALRT' 25 symbol frisket_name_taken purgeable {
  rect 40 40 150 380
  items 25
  stages 0x5555
}

resource 'DITL' 25 purgeable {
  button 76 260 96 320 "Replace"
  button 76 180 96 240 "Cancel"
  static 10 70 66 320 "A frisket named “^0” is already in the library. Replace it?" disabled
}
