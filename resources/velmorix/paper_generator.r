# The paper generator (dialog 108) and its cell types (menu 125).
resource 'DLOG' 108 symbol paper_generator purgeable {
  rect 0 0 250 460
  proc 1
  visible false
  items 108
  title "Make Paper"
}

resource 'DITL' 108 purgeable {
  button 216 370 236 440 "OK"
  button 216 280 236 350 "Cancel"
  edit 36 20 52 250 ""                 # 3 paper name
  user 66 14 84 256                    # 4 spacing slider
  user 92 14 110 256                   # 5 angle slider
  static 122 20 138 70 "Cell:" disabled  # 6 title of the cell type pop-up
  user 120 74 140 250                  # 7 cell type pop-up
  user 16 280 196 440                  # 8 preview
  static 12 20 30 250 "Save as:" disabled
}

resource 'MENU' 125 {
  title "Cell"
  item "Sine Dots"
  item "Round to Square"
  item "Lines"
  item "Diamonds"
  item "Crosses"
  item "Round Dots"
  item "Oval Dots"
  item "Diagonal Lines"
}
