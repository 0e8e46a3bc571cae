# Printable colours (dialog 104), video-legal colours (dialog 105, its
# systems in menu 124) and the generated mask (dialog 118, its sources in
# menu 127).
resource 'DLOG' 104 symbol printable_colors purgeable {
  rect 80 80 320 330
  proc 4
  visible false
  goaway true
  items 104
  title "Printable Colors"
}

resource 'DITL' 104 purgeable {
  button 206 160 226 240 "OK"         # 1
  button 206 66 226 146 "Cancel"      # 2
  user 10 25 170 225                  # 3 preview pane
}

resource 'MENU' 124 {
  title "System"
  item "NTSC"
  item "PAL"
}

resource 'DLOG' 105 symbol video_legal_colors purgeable {
  rect 80 80 340 330
  proc 4
  visible false
  goaway true
  items 105
  title "Video Legal Colors"
}

resource 'DITL' 105 purgeable {
  button 226 160 246 240 "OK"                # 1
  button 226 66 246 146 "Cancel"             # 2
  user 10 25 170 225                         # 3 preview pane
  static 184 25 200 85 "System:" disabled    # 4
  user 182 90 202 225                        # 5 system pop-up
}

resource 'MENU' 127 {
  title "Source"
  item "Paper Grain"
  item "Difference from Clone Source"
  item "Clone Source Mask"
  item "Image Luminance"
  item "Clone Source Luminance"
  item "Difference from Primary Color"
}

resource 'DLOG' 118 symbol generate_mask purgeable {
  rect 80 80 204 420
  proc 4
  visible false
  goaway true
  items 118
  title "Generate Mask"
}

resource 'DITL' 118 purgeable {
  button 90 240 110 320 "OK"                 # 1
  button 90 146 110 226 "Cancel"             # 2
  static 18 16 34 76 "Source:" disabled      # 3
  user 16 80 36 320                          # 4 source pop-up
  checkbox 50 80 66 200 "Inverted"           # 5
}
