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
  rect 80 80 324 500
  proc 1
  visible false
  goaway false
  items 62
  title "Resize Image"
}

resource 'DITL' 62 purgeable {
  button 206 326 226 406 "OK"                          # 1
  button 206 232 226 312 "Cancel"                      # 2
  static 12 12 28 110 "Current Size:" disabled         # 3
  edit 64 308 80 364 ""                                # 4 new width
  user 62 368 82 412                                   # 5 width unit
  edit 90 308 106 364 ""                               # 6 new height
  user 88 368 108 412                                  # 7 height unit
  edit 116 308 132 364 ""                              # 8 new resolution
  user 114 368 134 412                                 # 9 resolution unit
  checkbox 170 12 188 300 "Constrain File Size"        # 10 keep the pixel dimensions
  static 12 120 28 200 "" disabled                     # 11 current memory
  static 12 328 28 412 "" disabled                     # 12 new memory
  static 64 80 80 140 "" disabled                      # 13 current width
  static 90 80 106 140 "" disabled                     # 14 current height
  static 116 80 132 140 "" disabled                    # 15 current resolution
  static 64 144 80 204 "" disabled                     # 16 width unit name
  static 90 144 106 204 "" disabled                    # 17 height unit name
  static 116 144 132 212 "" disabled                   # 18 resolution unit name
  static 12 224 28 324 "New Size:" disabled            # 19
  static 64 12 80 78 "Width:" disabled                 # 20
  static 90 12 106 78 "Height:" disabled               # 21
  static 116 12 132 78 "Resolution:" disabled          # 22
  static 64 224 80 304 "Width:" disabled               # 23
  static 90 224 106 304 "Height:" disabled             # 24
  static 116 224 132 304 "Resolution:" disabled        # 25
}
