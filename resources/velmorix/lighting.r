# Effects > Lighting: dialog 87 (the lit preview with its light markers,
# the light and ambient sliders and the row of light sets), the list
# definition of that row, alert 89 before a light set is replaced, and the
# still life each light set's thumbnail is lit on.
resource 'DLOG' 87 symbol lighting purgeable {
  rect 40 40 448 600
  proc 1
  visible false
  goaway false
  items 87
  title "Lighting"
}

resource 'DITL' 87 purgeable {
  button 376 468 396 548 "OK"                 # 1
  button 376 378 396 458 "Cancel"             # 2
  user 12 12 252 252                          # 3 preview with the light markers
  user 14 264 32 548                          # 4 brightness slider
  user 36 264 54 548                          # 5 distance slider
  user 58 264 76 548                          # 6 elevation slider
  user 80 264 98 548                          # 7 spread slider
  user 106 380 126 430                        # 8 light colour
  user 144 264 162 548                        # 9 exposure slider
  user 166 264 184 548                        # 10 ambient level slider
  user 192 380 212 430                        # 11 ambient colour
  button 228 448 248 548 "Save Set…"          # 12
  user 264 12 363 548                         # 13 light sets
  static 376 12 392 300 ""                    # 14 name of the chosen set
  user 0 0 0 0 disabled                       # 15
  static 108 264 124 376 "Light Color:" disabled    # 16
  static 194 264 210 376 "Ambient Color:" disabled  # 17
}

resource 'LDEF' 1005 "light set list" { hex "4EF9 0000 0000" }

# Caution alert 89: a light set of the name typed (^0) exists. 1 Replace, 2 Cancel.
resource 'ALRT' 89 symbol replace_light_set purgeable {
  rect 40 40 150 380
  items 89
  stages 0x5555
}

resource 'DITL' 89 purgeable {
  button 76 260 96 320 "Replace"
  button 76 180 96 240 "Cancel"
  static 10 70 66 320 "A light set named “^0” exists. Replace it?" disabled
}

resource 'PICT' 13 "light set scene" { image "lighting/light_set_scene.png" }
