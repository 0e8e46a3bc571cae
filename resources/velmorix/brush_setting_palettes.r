# The palettes of the brush settings: brush size (dialog 1), brush controls
# (dialog 4), expression (dialog 5) and the sample stroke pad (dialog 92),
# with the expression menus and the dab type pictures.

# ---- Brush size palette ----
resource 'DLOG' 1 symbol brush_size_palette purgeable {
  rect 78 20 322 332
  proc 56
  visible false
  goaway true
  items 1
  title "Brush Size"
}

resource 'DITL' 1 purgeable {
  user 4 4 36 36                       # 1-6 dab type buttons
  user 4 38 36 70
  user 4 72 36 104
  user 4 106 36 138
  user 4 140 36 172
  user 4 174 36 206
  user 4 208 106 308                   # 7 dab preview
  user 44 8 64 28                      # 8 build-needed mark
  button 44 34 64 104 "Build"          # 9
  user 112 4 130 308                   # 10 size
  user 130 4 148 308                   # 11 size range
  user 148 4 166 308                   # 12 size step
  user 166 4 184 308                   # 13 angle
  user 184 4 202 308                   # 14 angle range
  user 202 4 220 308                   # 15 angle step
  user 220 4 238 308                   # 16 squeeze
  checkbox 72 8 88 120 "One Pixel"     # 17
}

resource 'nrct' 1 "brush size palette" {
  rect 0 0 112 312
  rect 0 0 244 312
}

resource 'PICT' 1 "dab type 1" { image "dab_types/type_1.png" }
resource 'PICT' 2 "dab type 2" { image "dab_types/type_2.png" }
resource 'PICT' 3 "dab type 3" { image "dab_types/type_3.png" }
resource 'PICT' 4 "dab type 4" { image "dab_types/type_4.png" }
resource 'PICT' 5 "dab type 5" { image "dab_types/type_5.png" }
resource 'PICT' 29 "dab type 6" { image "dab_types/type_6.png" }
resource 'PICT' 19 "dab not built" { image "dab_types/not_built.png" }

# ---- Brush controls palette ----
resource 'DLOG' 4 symbol brush_controls_palette purgeable {
  rect 340 20 722 332
  proc 56
  visible false
  goaway true
  items 4
  title "Brush Controls"
}

resource 'DITL' 4 purgeable {
  user 4 4 18 308                      # 1 heading: random
  user 20 4 38 308                     # 2 jitter
  user 42 4 56 308                     # 3 heading: spacing
  user 58 4 76 308                     # 4 spacing
  user 76 4 94 308                     # 5 minimum spacing
  user 98 4 112 308                    # 6 heading: well
  user 114 4 132 308                   # 7 resaturation
  user 132 4 150 308                   # 8 bleed
  user 154 4 168 308                   # 9 heading: cloning
  user 170 4 188 308                   # 10 clone jitter amount
  user 188 4 206 308                   # 11 clone jitter time
  user 210 4 224 308                   # 12 heading: wet paint
  user 226 4 244 308                   # 13 wet fringe
  checkbox 270 8 286 150 "Multiple Strokes"  # 14
  checkbox 270 156 286 300 "Bristles"  # 15
  checkbox 288 8 304 150 "Spread Bristles"   # 16
  checkbox 288 156 304 300 "Edge Soften"     # 17
  user 306 4 324 308                   # 18 strokes or bristles
  user 324 4 342 308                   # 19 contact angle
  user 342 4 360 308                   # 20 bristle scale
  user 360 4 378 308                   # 21 turn angle
  user 244 4 262 308                   # 22 post-diffusion
}

resource 'nrct' 4 "brush controls palette" {
  rect 0 0 168 312
  rect 0 0 382 312
}

# ---- Expression palette ----
resource 'DLOG' 5 symbol expression_palette purgeable {
  rect 560 640 748 900
  proc 56
  visible false
  goaway true
  items 5
  title "Expression"
}

resource 'DITL' 5 purgeable {
  static 6 6 22 100 "Size:" disabled
  user 4 104 24 254
  static 28 6 44 100 "Jitter:" disabled
  user 26 104 46 254
  static 50 6 66 100 "Penetration:" disabled
  user 48 104 68 254
  static 72 6 88 100 "Concentration:" disabled
  user 70 104 90 254
  static 94 6 110 100 "Color:" disabled
  user 92 104 112 254
  static 116 6 132 100 "Angle:" disabled
  user 114 104 134 254
  static 138 6 154 100 "Resaturation:" disabled
  user 136 104 156 254
  static 160 6 176 100 "Bleed:" disabled
  user 158 104 178 254
}

resource 'MENU' 100 { title "Size" item "None" item "Velocity" item "Direction" item "Pressure" item "Tilt" item "Bearing" item "Source" item "Random" }
resource 'MENU' 102 { title "Jitter" item "None" item "Velocity" item "Direction" item "Pressure" item "Tilt" item "Bearing" item "Source" item "Random" }
resource 'MENU' 103 { title "Penetration" item "None" item "Velocity" item "Direction" item "Pressure" item "Tilt" item "Bearing" item "Source" item "Random" }
resource 'MENU' 104 { title "Color" item "None" item "Velocity" item "Direction" item "Pressure" item "Tilt" item "Bearing" item "Source" item "Random" }
resource 'MENU' 108 { title "Concentration" item "None" item "Velocity" item "Direction" item "Pressure" item "Tilt" item "Bearing" item "Source" item "Random" }
resource 'MENU' 115 { title "Resaturation" item "None" item "Velocity" item "Direction" item "Pressure" item "Tilt" item "Bearing" item "Source" item "Random" }
resource 'MENU' 116 { title "Bleed" item "None" item "Velocity" item "Direction" item "Pressure" item "Tilt" item "Bearing" item "Source" item "Random" }

# ---- Sample stroke pad ----
resource 'DLOG' 92 symbol sample_stroke_pad purgeable {
  rect 330 420 578 621
  proc 56
  visible false
  goaway true
  items 92
  title "Sample"
}

resource 'DITL' 92 purgeable {
  user 3 3 195 198                     # 1 the pad (192 x 195)
  user 200 3 222 113                   # 2 background kinds
  button 201 120 221 198 "Colors"      # 3 take the two colours
  button 225 120 245 198 "Save Look…"  # 4
}

# ---- Stylus tracking ----
# 1 OK, 2 Cancel, 3 the test area, 4-7 the speed and pressure sliders.
resource 'DLOG' 20 symbol stylus_tracking purgeable {
  rect 0 0 300 340
  proc 1
  visible false
  items 20
  title "Brush Tracking"
}

resource 'DITL' 20 purgeable {
  button 266 250 286 320 "OK"
  button 266 160 286 230 "Cancel"
  user 12 20 172 320                   # 3 test area
  user 182 20 200 320                  # 4 speed scale
  user 202 20 220 320                  # 5 speed power
  user 222 20 240 320                  # 6 pressure scale
  user 242 20 260 320                  # 7 pressure power
}
