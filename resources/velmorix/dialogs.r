# Start-up and progress dialogs, and the alerts the shell shows by number.

# The splash box, shown while start-up runs and again as the About box.
resource 'DLOG' 14 symbol about purgeable {
  rect 0 0 200 360
  proc 1
  visible false
  goaway false
  items 14
  title "About Velmorix"
}

resource 'DITL' 14 purgeable {
  button 160 270 180 340 "OK"
  static 20 20 44 340 "Tessmark Velmorix 2.0"
  static 52 20 72 340 "Natural-media painting for Windows" disabled
  static 84 20 140 340 "Paint with brushes that behave like chalk, charcoal, pens, oils and watercolors on paper with real grain." disabled
}

# The progress box: ^3 is the title of the work; item 3 is the bar.
resource 'DLOG' 99 symbol progress purgeable {
  rect 0 0 90 260
  proc 1
  visible false
  goaway false
  items 99
  title "Working"
}

resource 'DITL' 99 purgeable {
  static 12 20 30 240 "^3" disabled
  static 34 20 52 240 "Press Ctrl+. to cancel." disabled
  user 58 25 74 235 disabled
}

# Stop alert 10: the save question before a changed document closes
# (1 Save, 2 Cancel, 3 Don't Save).
resource 'ALRT' 10 symbol save_changes purgeable {
  rect 40 40 150 400
  items 10
  stages 0x5555
}

resource 'DITL' 10 purgeable {
  button 76 280 96 350 "Save"
  button 76 200 96 270 "Cancel"
  button 76 20 96 120 "Don't Save"
  static 10 70 66 350 "Save the changes to \"^0\" before closing?" disabled
}

# Caution alert 29: a question with OK and Cancel.
resource 'ALRT' 29 symbol question purgeable {
  rect 40 40 150 380
  items 29
  stages 0x5555
}

resource 'DITL' 29 purgeable {
  button 76 260 96 320 "OK"
  button 76 180 96 240 "Cancel"
  static 10 70 66 320 "^0" disabled
}

# Caution alert 34: File > Revert.
resource 'ALRT' 34 symbol revert purgeable {
  rect 40 40 150 380
  items 34
  stages 0x5555
}

resource 'DITL' 34 purgeable {
  button 76 260 96 320 "Revert"
  button 76 180 96 240 "Cancel"
  static 10 70 66 320 "Revert to the last saved version? Changes made since then will be lost." disabled
}

# Stop alert 81: an effect that needs tracing paper off.
resource 'ALRT' 81 symbol tracing_paper_on purgeable {
  rect 40 40 150 380
  items 81
  stages 0x5555
}

resource 'DITL' 81 purgeable {
  button 76 260 96 320 "OK"
  button 76 180 96 240 "Cancel"
  static 10 70 66 320 "Tracing paper must be turned off for this effect. Turn it off and go on?" disabled
}

# The international settings the program reads its decimal separator from.
resource 'INTL' 0 {
  text "."        # decimal point
  text ","        # thousands separator
  text ";"        # list separator
  text "$"
  byte 0
  byte 0          # currency symbol
  byte 0xC0       # currency format
  byte 0          # date order: month day year
  byte 0          # short date format
  text "/"        # date separator
  byte 0          # 12-hour clock
  byte 0          # time format
  text " AM\0"
  text " PM\0"
  text ":"        # time separator
  bytes 0 0 0 0 0 0 0 0
  byte 0          # not metric
  word 0          # version
}
