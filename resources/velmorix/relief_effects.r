# Surface texture (dialog 33), glass distortion (dialog 90) and blobs
# (dialog 86), and the height sources they share (menu 111).
resource 'MENU' 111 {
  title "Using"
  item "Paper Grain"
  item "Original Luminance"
  item "Mask"
  item "Image Luminance"
  item "3D Brush Strokes"
}

resource 'DLOG' 33 symbol surface_texture purgeable {
  rect 60 60 380 470
  proc 4
  visible false
  goaway true
  items 33
  title "Apply Surface Texture"
}

resource 'DITL' 33 purgeable {
  button 286 316 306 396 "OK"             # 1
  button 286 222 306 302 "Cancel"         # 2
  user 12 12 212 212                      # 3 preview
  static 222 12 238 60 "Using:" disabled  # 4
  user 220 64 240 212                     # 5 using pop-up
  user 252 12 270 396                     # 6 amount slider
  checkbox 222 240 238 340 "Shiny"        # 7
  radio 34 294 50 310 ""                  # 8  light from above
  radio 34 334 50 350 ""                  # 9  above right
  radio 74 334 90 350 ""                  # 10 right
  radio 114 334 130 350 ""                # 11 below right
  radio 114 294 130 310 ""                # 12 below
  radio 114 254 130 270 ""                # 13 below left
  radio 74 254 90 270 ""                  # 14 left
  radio 34 254 50 270 ""                  # 15 above left
  static 12 232 28 400 "Light Direction" disabled  # 16
}

resource 'DLOG' 90 symbol glass_distortion purgeable {
  rect 60 60 362 470
  proc 4
  visible false
  goaway true
  items 90
  title "Glass Distortion"
}

resource 'DITL' 90 purgeable {
  button 270 316 290 396 "OK"             # 1
  button 270 222 290 302 "Cancel"         # 2
  user 222 12 240 398                     # 3 strength slider
  user 244 12 262 398                     # 4 samples slider
  user 12 12 212 212                      # 5 preview
  static 14 232 30 398 "Using:" disabled  # 6
  user 34 232 54 398                      # 7 using pop-up
}
