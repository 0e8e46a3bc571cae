# ---- Portfolio palette: 1 the strip of thumbnails, 2 the selected name, 3 Open ----
resource 'DLOG' 125 symbol portfolio_palette purgeable {
  rect 420 760 516 992
  proc 56
  visible false
  goaway true
  items 125
  title "Portfolio"
}

resource 'DITL' 125 purgeable {
  user 4 4 42 228
  static 62 6 78 160 ""
  button 60 166 80 226 "Open"
}

# The name a floater dropped on the palette is kept under: 1 Save, 2 Cancel, 3 the name.
resource 'DLOG' 126 symbol portfolio_name purgeable {
  rect 0 0 110 320
  proc 1
  visible false
  items 126
  title "Save in Portfolio"
}

resource 'DITL' 126 purgeable {
  button 76 236 96 306 "Save"
  button 76 152 96 222 "Cancel"
  edit 40 16 56 306 ""
  static 12 14 30 306 "Save the floater in the portfolio as:" disabled
}

# Caution alert 131: the portfolio already holds a floater of that name. 1 Replace, 2 Cancel.
resource 'ALRT' 131 symbol portfolio_replace purgeable {
  rect 40 40 140 380
  items 131
  stages 0x5555
}

resource 'DITL' 131 purgeable {
  button 66 250 86 320 "Replace"
  button 66 166 86 236 "Cancel"
  static 10 70 56 320 "The portfolio already holds a floater named “^0”. Replace it?" disabled
}
