# ---- Floater list palette ----
resource 'DLOG' 123 symbol floater_palette purgeable {
  rect 80 760 380 992
  proc 56
  visible false
  goaway true
  items 123
  title "Floaters"
}

resource 'DITL' 123 purgeable {
  static 6 6 22 86 "Masking:" disabled        # 1 item-masking title
  user 4 88 22 226                            # 2 item-masking pop-up
  static 28 6 44 86 "Background:" disabled    # 3 background-masking title
  user 26 88 44 226                           # 4 background-masking pop-up
  button 206 156 224 226 "Drop All"           # 5
  button 230 6 248 76 "To Front"              # 6
  button 254 6 272 76 "To Back"               # 7
  user 50 6 66 226                            # 8 opacity slider
  user 70 6 86 226                            # 9 feather slider
  button 230 156 248 226 "Frisket"            # 10 restore frisket
  button 254 81 272 151 "Backward"            # 11
  button 230 81 248 151 "Forward"             # 12
  user 93 7 199 211                           # 13 floater list (scroll bar to its right)
  button 206 6 224 76 "Group"                 # 14
  button 206 81 224 151 "Ungroup"             # 15
  checkbox 278 6 294 150 "Show Marquee"       # 16
}

resource 'nrct' 123 "floater palette" {
  rect 0 0 300 232
  rect 0 0 300 232
}

# Patched at every list build into a jump to the program's list procedure.
resource 'LDEF' 1010 "floater list" { hex "4EF9 0000 0000" }

# Background masking, choices 1..3.
resource 'MENU' 130 {
  title "Background"
  item "None"
  item "Inside"
  item "Outside"
}

# Item masking, choices 1..3.
resource 'MENU' 131 {
  title "Masking"
  item "None"
  item "Inverse"
  item "Normal"
}

# Composite methods 0..5 as items 1..6.
resource 'MENU' 132 {
  title "Composite"
  item "Normal"
  item "Gel"
  item "Colorize"
  item "Reverse-Out"
  item "Multiply"
  item "Lighter"
}

# A floater's name (3), top (4) and left (5), composite method (7, title 6).
resource 'DLOG' 128 symbol floater_attributes purgeable {
  rect 0 0 200 320
  proc 1
  visible false
  items 128
  title "Floater Attributes"
}

resource 'DITL' 128 purgeable {
  button 166 230 186 300 "OK"
  button 166 140 186 210 "Cancel"
  edit 14 90 30 300 ""
  edit 44 90 60 150 ""
  edit 74 90 90 150 ""
  static 106 20 122 150 "Composite Method:" disabled
  user 104 152 122 300
  static 14 20 30 86 "Name:" disabled
  static 44 20 60 86 "Top:" disabled
  static 74 20 90 86 "Left:" disabled
}
