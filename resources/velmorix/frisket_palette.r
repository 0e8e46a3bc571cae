# ---- Frisket palette ----
resource 'DLOG' 22 symbol frisket_palette purgeable {
  rect 400 770 632 940
  proc 56
  visible false
  goaway true
  items 22
  title "Frisket"
}

resource 'DITL' 22 purgeable {
  user 6 6 60 164                             # 1 draw-mode cells
  user 66 6 120 164                           # 2 display-mode cells
  button 126 6 144 82 "Clear"                 # 3 clear all friskets
  button 126 88 144 164 "Library..."          # 4 frisket library
  user 150 6 166 164                          # 5 feather slider
  checkbox 172 6 188 120 "Half Tint"          # 6 half the mask colour
  user 172 134 188 164                        # 7 mask colour swatch
  user 196 6 224 36                           # 8 make normal
  user 196 40 224 70                          # 9 make inverted
  user 196 74 224 104                         # 10 smooth
  button 200 110 220 164 "Grow..."            # 11 grow or shrink
}

resource 'nrct' 22 "frisket palette" {
  rect 0 0 126 170
  rect 0 0 232 170
}

# Draw modes 0..2 (everywhere, inside, outside), display modes 0..2
# (hidden, tint, outlines), and the outline buttons live and greyed.
resource 'PICT' 7 "draw everywhere" { image "frisket_palette/pict_7.png" }
resource 'PICT' 8 "draw inside" { image "frisket_palette/pict_8.png" }
resource 'PICT' 9 "draw outside" { image "frisket_palette/pict_9.png" }
resource 'PICT' 12 "frisket hidden" { image "frisket_palette/pict_12.png" }
resource 'PICT' 14 "frisket tint" { image "frisket_palette/pict_14.png" }
resource 'PICT' 6 "frisket outlines" { image "frisket_palette/pict_6.png" }
resource 'PICT' 38 "make normal" { image "frisket_palette/pict_38.png" }
resource 'PICT' 39 "make inverted" { image "frisket_palette/pict_39.png" }
resource 'PICT' 40 "smooth" { image "frisket_palette/pict_40.png" }
resource 'PICT' 48 "make normal off" { image "frisket_palette/pict_48.png" }
resource 'PICT' 49 "make inverted off" { image "frisket_palette/pict_49.png" }
resource 'PICT' 50 "smooth off" { image "frisket_palette/pict_50.png" }

# Grow or shrink the selected outlines by whole pixels (3).
resource 'DLOG' 124 symbol grow_shrink purgeable {
  rect 0 0 100 260
  proc 1
  visible false
  items 124
  title "Grow or Shrink"
}

resource 'DITL' 124 purgeable {
  button 68 176 88 246 "OK"                   # 1
  button 68 96 88 166 "Cancel"                # 2
  edit 16 176 32 240 ""                       # 3 distance
  static 16 14 48 170 "Grow by (negative shrinks), in pixels:" disabled   # 4
}
