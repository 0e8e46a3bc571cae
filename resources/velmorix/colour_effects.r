# Colour overlay (dialog 17), dye concentration (18) and the three-colour
# screen (44), with their coverage sources (menus 121 to 123).
resource 'MENU' 121 {
  title "Using"
  item "Uniform Color"
  item "Paper Grain"
  item "Mask"
  item "Image Luminance"
  item "Original Luminance"
}

resource 'MENU' 122 {
  title "Using"
  item "Uniform Adjustment"
  item "Paper Grain"
  item "Mask"
  item "Image Luminance"
  item "Original Luminance"
}

resource 'MENU' 123 {
  title "Using"
  item "Paper Grain"
  item "Mask"
  item "Image Luminance"
  item "Original Luminance"
}

resource 'DLOG' 17 symbol color_overlay purgeable {
  rect 60 60 352 432
  proc 4
  visible false
  goaway true
  items 17
  title "Color Overlay"
}

resource 'DITL' 17 purgeable {
  button 258 280 278 360 "OK"              # 1
  button 258 186 278 266 "Cancel"          # 2
  user 12 12 212 212                       # 3 preview
  user 226 12 244 360                      # 4 opacity slider
  static 12 224 28 364 "Using:" disabled   # 5
  user 30 224 50 364                       # 6 using pop-up
  radio 70 224 88 364 "Dye Concentration"  # 7
  radio 94 224 112 364 "Hiding Power"      # 8
}

resource 'DLOG' 18 symbol dye_concentration purgeable {
  rect 60 60 374 432
  proc 4
  visible false
  goaway true
  items 18
  title "Adjust Dye Concentration"
}

resource 'DITL' 18 purgeable {
  button 280 280 300 360 "OK"              # 1
  button 280 186 300 266 "Cancel"          # 2
  user 12 12 212 212                       # 3 preview
  user 226 12 244 360                      # 4 maximum slider
  user 250 12 268 360                      # 5 minimum slider
  static 12 224 28 364 "Using:" disabled   # 6
  user 30 224 50 364                       # 7 using pop-up
}

resource 'DLOG' 44 symbol color_screen purgeable {
  rect 60 60 374 432
  proc 4
  visible false
  goaway true
  items 44
  title "Apply Screen"
}

resource 'DITL' 44 purgeable {
  button 280 280 300 360 "OK"              # 1
  button 280 186 300 266 "Cancel"          # 2
  user 12 12 212 212                       # 3 preview
  user 70 228 102 260                      # 4 colour 1
  user 70 276 102 308                      # 5 colour 2
  user 70 324 102 356                      # 6 colour 3
  user 226 12 244 360                      # 7 threshold 1 slider
  user 250 12 268 360                      # 8 threshold 2 slider
  static 12 224 28 364 "Using:" disabled   # 9
  user 30 224 50 364                       # 10 using pop-up
}
