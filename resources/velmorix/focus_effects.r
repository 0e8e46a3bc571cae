# The kernel filters: soften (dialog 70), sharpen (72), highpass (73) and
# motion blur (103). Item 3 is the preview, items 4 to 6 the sliders.
resource 'DLOG' 70 symbol soften purgeable {
  rect 60 60 340 424
  proc 4
  visible false
  goaway true
  items 70
  title "Soften"
}

resource 'DITL' 70 purgeable {
  button 246 270 266 350 "OK"       # 1
  button 246 176 266 256 "Cancel"   # 2
  user 12 82 212 282                # 3 preview
  user 220 12 238 352               # 4 radius
}

resource 'DLOG' 73 symbol highpass purgeable {
  rect 60 60 340 424
  proc 4
  visible false
  goaway true
  items 73
  title "Highpass Filter"
}

resource 'DITL' 73 purgeable {
  button 246 270 266 350 "OK"       # 1
  button 246 176 266 256 "Cancel"   # 2
  user 12 82 212 282                # 3 preview
  user 220 12 238 352               # 4 radius
}

resource 'DLOG' 72 symbol sharpen purgeable {
  rect 60 60 384 424
  proc 4
  visible false
  goaway true
  items 72
  title "Sharpen"
}

resource 'DITL' 72 purgeable {
  button 290 270 310 350 "OK"       # 1
  button 290 176 310 256 "Cancel"   # 2
  user 12 82 212 282                # 3 preview
  user 220 12 238 352               # 4 radius
  user 242 12 260 352               # 5 highlight
  user 264 12 282 352               # 6 shadow
}

resource 'DLOG' 103 symbol motion_blur purgeable {
  rect 60 60 384 424
  proc 4
  visible false
  goaway true
  items 103
  title "Motion Blur"
}

resource 'DITL' 103 purgeable {
  button 290 270 310 350 "OK"       # 1
  button 290 176 310 256 "Cancel"   # 2
  user 12 82 212 282                # 3 preview
  user 220 12 238 352               # 4 radius
  user 242 12 260 352               # 5 angle
  user 264 12 282 352               # 6 thinness
}
