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

# The session manager: 1 Play, 2 Cancel, 3 Delete, 4 Info, 5 Other file,
# 6 the session list, 7 the library's file name, 8 Import, 9 Export.
resource 'DLOG' 57 symbol session_manager purgeable {
  rect 0 0 262 420
  proc 1
  visible false
  goaway false
  items 57
  title "Session Manager"
}

resource 'DITL' 57 purgeable {
  button 222 330 242 404 "Play"
  button 222 242 242 316 "Cancel"
  button 36 284 56 404 "Delete"
  button 66 284 86 404 "Info…"
  button 96 284 116 404 "Other File…"
  user 36 16 206 268
  static 10 16 28 404 "" disabled
  button 136 284 156 404 "Import Script…"
  button 166 284 186 404 "Export Script…"
}

# A session's information: 1 OK, 2 the name, 3 date and time, 4 the artist,
# 5 the size in bytes; 6 to 10 their labels.
resource 'DLOG' 84 symbol session_info purgeable {
  rect 0 0 172 340
  proc 1
  visible false
  goaway false
  items 84
  title "Session Info"
}

resource 'DITL' 84 purgeable {
  button 132 254 152 324 "OK"
  static 14 100 32 324 "" disabled
  static 40 100 58 324 "" disabled
  static 66 100 84 324 "" disabled
  static 92 100 110 324 "" disabled
  static 14 16 32 96 "Session:" disabled
  static 40 16 58 96 "Recorded:" disabled
  static 66 16 84 96 "Artist:" disabled
  static 92 16 110 96 "Size (bytes):" disabled
}

# Caution alert 110: a cloning stroke in a session has no clone source.
# 1 Skip the stroke, 2 Stop.
resource 'ALRT' 110 symbol playback_no_clone_source purgeable {
  rect 40 40 150 380
  items 110
  stages 0x5555
}

resource 'DITL' 110 purgeable {
  button 76 260 96 320 "Skip"
  button 76 180 96 240 "Stop"
  static 10 70 66 320 "This stroke clones, and there is no clone source. Skip the stroke or stop the session?" disabled
}

# Caution alert 111: a wet stroke in a session, and the wet layer is off.
# 1 Skip the stroke, 2 Stop.
resource 'ALRT' 111 symbol playback_wet_layer_off purgeable {
  rect 40 40 150 380
  items 111
  stages 0x5555
}

resource 'DITL' 111 purgeable {
  button 76 260 96 320 "Skip"
  button 76 180 96 240 "Stop"
  static 10 70 66 320 "This stroke paints wet, and Wet Paint is off. Skip the stroke or stop the session?" disabled
}

# Stop alert 114: a look's variant clones, and there is no clone source.
resource 'ALRT' 114 symbol look_needs_clone_source purgeable {
  rect 40 40 140 380
  items 114
  stages 0x5555
}

resource 'DITL' 114 purgeable {
  button 66 260 86 320 "OK"
  static 10 70 56 320 "This look clones. Set a clone source first." disabled
}

# Stop alert 132: a session's plug-in filter ^0 of plug-in ^1 is not loaded.
resource 'ALRT' 132 symbol playback_plugin_missing purgeable {
  rect 40 40 140 380
  items 132
  stages 0x5555
}

resource 'DITL' 132 purgeable {
  button 66 260 86 320 "OK"
  static 10 70 56 320 "The filter “^0” of the plug-in “^1” is not loaded; the session stopped." disabled
}
