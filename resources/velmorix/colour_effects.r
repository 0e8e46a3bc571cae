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
  rect 60 60 352 440
  proc 4
  visible false
  goaway true
  items 17
  title "Color Overlay"
}

resource 'DITL' 17 purgeable {
  button 258 286 278 366 "OK"              # 1
  button 258 192 278 272 "Cancel"          # 2
  user 12 12 212 212                       # 3 preview
  user 226 12 244 366                      # 4 opacity slider
  static 26 226 42 280 "Using:" disabled   # 5
  user 24 280 44 370                       # 6 using pop-up
  radio 70 226 88 370 "Dye Concentration"  # 7
  radio 94 226 112 370 "Hiding Power"      # 8
}

resource 'DLOG' 18 symbol dye_concentration purgeable {
  rect 60 60 374 440
  proc 4
  visible false
  goaway true
  items 18
  title "Adjust Dye Concentration"
}

resource 'DITL' 18 purgeable {
  button 280 286 300 366 "OK"              # 1
  button 280 192 300 272 "Cancel"          # 2
  user 12 12 212 212                       # 3 preview
  user 226 12 244 366                      # 4 maximum slider
  user 250 12 268 366                      # 5 minimum slider
  static 26 226 42 280 "Using:" disabled   # 6
  user 24 280 44 370                       # 7 using pop-up
}

resource 'DLOG' 44 symbol color_screen purgeable {
  rect 60 60 374 440
  proc 4
  visible false
  goaway true
  items 44
  title "Apply Screen"
}

resource 'DITL' 44 purgeable {
  button 280 286 300 366 "OK"              # 1
  button 280 192 300 272 "Cancel"          # 2
  user 12 12 212 212                       # 3 preview
  user 70 232 102 264                      # 4 colour 1
  user 70 280 102 312                      # 5 colour 2
  user 70 328 102 360                      # 6 colour 3
  user 226 12 244 366                      # 7 threshold 1 slider
  user 250 12 268 366                      # 8 threshold 2 slider
  static 26 226 42 280 "Using:" disabled   # 9
  user 24 280 44 370                       # 10 using pop-up
}
