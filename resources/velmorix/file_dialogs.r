# The open-or-create dialog: its size places the kit's Windows dialog.
resource 'DLOG' 300 symbol open_or_create purgeable {
  rect 0 0 260 420
  proc 1
  visible false
  goaway false
  items 300
  title "Open"
}

resource 'DITL' 300 purgeable {
  button 230 330 250 410 "Open"
  button 200 330 220 410 "Cancel"
  user 10 10 190 310
  button 170 330 190 410 "New"
}

# The thumbnail browser: the program sizes it to the screen and moves OK
# and Cancel to its bottom right; item 3 is the grid of cells.
resource 'DLOG' 61 symbol thumbnail_browser purgeable {
  rect 0 0 330 420
  proc 1
  visible false
  goaway false
  items 61
  title "Browse"
}

resource 'DITL' 61 purgeable {
  button 300 340 320 410 "OK"
  button 300 260 320 330 "Cancel"
  user 1 1 296 419 disabled
}
