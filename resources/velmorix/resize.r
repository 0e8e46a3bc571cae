# Resize (dialog 62): the new size with its units (menus 113, 114 and the
# resolution units of menu 107), the current size beside it, and the
# names of the units (string list 6).
resource 'MENU' 113 {
  title "Width"
  item "pixels"
  item "inches"
  item "cm"
  item "points"
  item "picas"
  item "columns"
  item "percent"
}

resource 'MENU' 114 {
  title "Height"
  item "pixels"
  item "inches"
  item "cm"
  item "points"
  item "picas"
  item "columns"
  item "percent"
}

resource 'STR#' 6 "Unit names" symbol unit_name {
  item 1 "pixels"
  item 2 "inches"
  item 3 "cm"
  item 4 "points"
  item 5 "picas"
  item 6 "columns"
  item 7 "pixels/inch"
  item 8 "pixels/cm"
  item 9 "percent"
}

resource 'DLOG' 62 symbol resize purgeable {
  rect 80 80 324 590
  proc 1
  visible false
  goaway false
  items 62
  title "Resize Image"
}

resource 'DITL' 62 purgeable {
  button 206 414 226 494 "OK"                          # 1
  button 206 320 226 400 "Cancel"                      # 2
  static 12 12 28 110 "Current Size:" disabled         # 3
  edit 64 342 80 398 ""                                # 4 new width
  user 62 402 82 498                                   # 5 width unit
  edit 90 342 106 398 ""                               # 6 new height
  user 88 402 108 498                                  # 7 height unit
  edit 116 342 132 398 ""                              # 8 new resolution
  user 114 402 134 498                                 # 9 resolution unit
  checkbox 170 12 188 300 "Constrain File Size"        # 10 keep the pixel dimensions
  static 12 120 28 230 "" disabled                     # 11 current memory
  static 12 350 28 460 "" disabled                     # 12 new memory
  static 64 92 80 150 "" disabled                      # 13 current width
  static 90 92 106 150 "" disabled                     # 14 current height
  static 116 92 132 150 "" disabled                    # 15 current resolution
  static 64 154 80 250 "" disabled                     # 16 width unit name
  static 90 154 106 250 "" disabled                    # 17 height unit name
  static 116 154 132 250 "" disabled                   # 18 resolution unit name
  static 12 262 28 350 "New Size:" disabled            # 19
  static 64 12 80 90 "Width:" disabled                 # 20
  static 90 12 106 90 "Height:" disabled               # 21
  static 116 12 132 90 "Resolution:" disabled          # 22
  static 64 262 80 340 "Width:" disabled               # 23
  static 90 262 106 340 "Height:" disabled             # 24
  static 116 262 132 340 "Resolution:" disabled        # 25
}
