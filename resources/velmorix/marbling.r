# Marbling (dialog 80) and the dashes of its preview's comb lines: pattern
# lists 2 to 5, eight patterns each, every one a step further along the way
# the pull moves the paint (2 vertical lines pulled down, 3 pulled up, 4
# horizontal lines pulled right, 5 pulled left).
resource 'DLOG' 80 symbol marbling purgeable {
  rect 60 60 456 520
  proc 1
  visible false
  items 80
  title "Marbling"
}

resource 'DITL' 80 purgeable {
  button 364 368 384 448 "OK"                       # 1
  button 364 276 384 356 "Cancel"                   # 2
  radio 20 232 38 448 "Horizontal, Pull Right"      # 3
  radio 44 232 62 448 "Horizontal, Pull Left"       # 4
  radio 68 232 86 448 "Vertical, Pull Down"         # 5
  radio 92 232 110 448 "Vertical, Pull Up"          # 6
  user 12 12 212 212                                # 7 preview
  user 224 12 242 448                               # 8 spacing
  user 244 12 262 448                               # 9 offset
  user 264 12 282 448                               # 10 waviness
  user 284 12 302 448                               # 11 wavelength
  user 304 12 322 448                               # 12 phase
  user 324 12 342 448                               # 13 pull
  user 344 12 362 200                               # 14 quality
}

resource 'PAT#' 2 "comb down" {
  pattern "FFFFFFFF00000000"
  pattern "00FFFFFFFF000000"
  pattern "0000FFFFFFFF0000"
  pattern "000000FFFFFFFF00"
  pattern "00000000FFFFFFFF"
  pattern "FF00000000FFFFFF"
  pattern "FFFF00000000FFFF"
  pattern "FFFFFF00000000FF"
}

resource 'PAT#' 3 "comb up" {
  pattern "FFFFFFFF00000000"
  pattern "FFFFFF00000000FF"
  pattern "FFFF00000000FFFF"
  pattern "FF00000000FFFFFF"
  pattern "00000000FFFFFFFF"
  pattern "000000FFFFFFFF00"
  pattern "0000FFFFFFFF0000"
  pattern "00FFFFFFFF000000"
}

resource 'PAT#' 4 "comb right" {
  pattern "F0F0F0F0F0F0F0F0"
  pattern "7878787878787878"
  pattern "3C3C3C3C3C3C3C3C"
  pattern "1E1E1E1E1E1E1E1E"
  pattern "0F0F0F0F0F0F0F0F"
  pattern "8787878787878787"
  pattern "C3C3C3C3C3C3C3C3"
  pattern "E1E1E1E1E1E1E1E1"
}

resource 'PAT#' 5 "comb left" {
  pattern "F0F0F0F0F0F0F0F0"
  pattern "E1E1E1E1E1E1E1E1"
  pattern "C3C3C3C3C3C3C3C3"
  pattern "8787878787878787"
  pattern "0F0F0F0F0F0F0F0F"
  pattern "1E1E1E1E1E1E1E1E"
  pattern "3C3C3C3C3C3C3C3C"
  pattern "7878787878787878"
}
