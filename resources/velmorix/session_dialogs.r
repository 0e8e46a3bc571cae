# The dialogs and alerts of session recording and brush looks.

# The name of a session just recorded: 1 Save, 2 Cancel, 3 the name.
resource 'DLOG' 58 symbol session_name purgeable {
  rect 0 0 110 320
  proc 1
  visible false
  goaway false
  items 58
  title "Save Session"
}

resource 'DITL' 58 purgeable {
  button 76 234 96 304 "Save"
  button 76 150 96 220 "Cancel"
  edit 42 16 58 304 ""
  static 12 16 30 304 "Name of the recorded session:" disabled
}

# The name of a brush look: 1 Save, 2 Cancel, 3 the name.
resource 'DLOG' 94 symbol look_name purgeable {
  rect 0 0 110 320
  proc 1
  visible false
  goaway false
  items 94
  title "Save Look"
}

resource 'DITL' 94 purgeable {
  button 76 234 96 304 "Save"
  button 76 150 96 220 "Cancel"
  edit 42 16 58 304 ""
  static 12 16 30 304 "Name of the brush look:" disabled
}

# The recording options: 1 OK, 2 Cancel, 3 the brush-state check box.
resource 'DLOG' 101 symbol recording_options purgeable {
  rect 0 0 110 340
  proc 1
  visible false
  goaway false
  items 101
  title "Recording Options"
}

resource 'DITL' 101 purgeable {
  button 76 254 96 324 "OK"
  button 76 170 96 240 "Cancel"
  checkbox 40 16 58 324 "Record the brush and colors at the start"
  static 12 16 30 324 "When a session recording starts:" disabled
}

# Stop alert 83: a session of the name typed (^0) exists. 1 Replace, 2 Cancel.
resource 'ALRT' 83 symbol session_name_taken purgeable {
  rect 40 40 150 380
  items 83
  stages 0x5555
}

resource 'DITL' 83 purgeable {
  button 76 260 96 320 "Replace"
  button 76 180 96 240 "Cancel"
  static 10 70 66 320 "A session named “^0” is already stored. Replace it?" disabled
}

# Stop alert 95: a look of the name typed (^0) exists. 1 Replace, 2 Cancel.
resource 'ALRT' 95 symbol look_name_taken purgeable {
  rect 40 40 150 380
  items 95
  stages 0x5555
}

resource 'DITL' 95 purgeable {
  button 76 260 96 320 "Replace"
  button 76 180 96 240 "Cancel"
  static 10 70 66 320 "A look named “^0” is already stored. Replace it?" disabled
}
