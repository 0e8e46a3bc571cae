# The paint bucket's alert and the note shown while a long fill runs.

# Stop alert 52: a clone-source fill with no clone source set.
resource 'ALRT' 52 symbol fill_needs_clone_source purgeable {
  rect 40 40 140 380
  items 52
  stages 0x5555
}

resource 'DITL' 52 purgeable {
  button 66 260 86 320 "OK"
  static 10 70 56 320 "The paint bucket fills from a clone source. Choose Set Clone Source on a picture first." disabled
}

# Dialog 43: shown while a seed fill takes long.
resource 'DLOG' 43 symbol filling_region purgeable {
  rect 0 0 70 260
  proc 1
  visible false
  goaway false
  items 43
  title "Paint Bucket"
}

resource 'DITL' 43 purgeable {
  static 14 20 50 240 "Filling the region. Press Command-period to stop." disabled
}

# ---- Paint bucket options palette ----
resource 'DLOG' 121 symbol fill_palette purgeable {
  rect 420 640 660 932
  proc 56
  visible false
  goaway true
  items 121
  title "Fill Options"
}

resource 'DITL' 121 purgeable {
  user 4 4 103 288                        # 1 fill-kind list
  static 106 6 122 286 "" disabled        # 2 name of the kind
  radio 126 44 138 56 ""                  # 3 direction 0: secondary at the bottom
  radio 126 82 138 94 ""                  # 4 direction 1
  radio 150 82 162 94 ""                  # 5 direction 2: secondary at the left
  radio 174 82 186 94 ""                  # 6 direction 3
  radio 174 44 186 56 ""                  # 7 direction 4
  radio 174 6 186 18 ""                   # 8 direction 5
  radio 150 6 162 18 ""                   # 9 direction 6
  radio 126 6 138 18 ""                   # 10 direction 7
  user 138 18 174 82                      # 11 gradation preview
  radio 126 110 142 286 "Primary Color"   # 12
  radio 146 110 162 286 "Gradation"       # 13
  radio 166 110 182 286 "Clone Source"    # 14
  user 192 4 210 288                      # 15 mask threshold slider
  user 216 6 234 36                       # 16 lock colour swatch
  checkbox 216 44 234 150 "Color Lock"    # 17
  button 215 160 235 286 "Use Primary"    # 18
}

resource 'nrct' 121 "fill palette" {
  rect 0 0 240 292
  rect 0 0 240 292
}

resource 'LDEF' 1003 "fill kind list" { hex "4EF9 0000 0000" }

resource 'PICT' 15 "Color Region" { image "fill_palette/pict_15.png" }
resource 'PICT' 16 "Selection" { image "fill_palette/pict_16.png" }
resource 'PICT' 17 "Frisket Side" { image "fill_palette/pict_17.png" }
resource 'PICT' 18 "Whole Picture" { image "fill_palette/pict_18.png" }
resource 'PICT' 30 "Mask Region" { image "fill_palette/pict_30.png" }
