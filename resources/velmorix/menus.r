# The program's menus: the seven of the menu bar, then the submenus.
# Item numbers are fixed by the program's command dispatcher; their words
# are those of a Windows paint program, with the usual command keys.

resource 'MENU' 1 {
  title "\x14"
  item "About Velmorix…"
  separator
}

resource 'MENU' 20 {
  title "File"
  item "New…" key "N"                  # 1
  item "Open…" key "O"                 # 2
  item "Clone"                         # 3
  item "Close" key "W"                 # 4
  separator                            # 5
  item "Save" key "S"                  # 6
  item "Save As…"                      # 7
  item "Revert"                        # 8
  separator                            # 9
  item "Acquire" submenu 50            # 10
  item "Export" submenu 51             # 11
  separator                            # 12
  item "TWAIN Acquire…"                # 13
  item "TWAIN Select Source…"          # 14
  separator                            # 15
  item "Resize…"                       # 16
  separator                            # 17
  item "Print Options…"                # 18
  item "Page Setup…"                   # 19
  item "Print…"                        # 20
  separator                            # 21
  item "Quit" key "Q"                  # 22
}

resource 'MENU' 99 {
  title "Edit"
  item "Undo" key "Z"                  # 1
  item "Fade…"                         # 2
  separator                            # 3
  item "Cut" key "X"                   # 4
  item "Copy" key "C"                  # 5
  item "Paste" key "V"                 # 6
  item "Paste Into New Picture"        # 7
  item "Clear"                         # 8
  separator                            # 9
  item "Select All" key "A"            # 10
  item "Select None"                   # 11
  item "Frisket as Selection"          # 12
  item "Drop Floater"                  # 13
  item "Color Range…"                  # 14
  item "Generate Mask…"                # 15
  separator                            # 16
  item "Preferences…"                  # 17
}

resource 'MENU' 10 {
  title "Effects"
  item "Repeat"                        # 1: the last effect's name
  item "Repeat"                        # 2: the one before
  separator                            # 3
  item "Fill…"                         # 4
  item "Tonal Control" submenu 11      # 5
  item "Orientation" submenu 12        # 6
  item "Surface Control" submenu 13    # 7
  item "Focus" submenu 14              # 8
  item "Esoterica" submenu 15          # 9
  separator                            # 10; plug-in filter groups follow from 11
}

resource 'MENU' 93 {
  title "Canvas"
  item "View Scale" submenu 7          # 1
  item "Brushes" submenu 16            # 2
  item "Library Movers" submenu 17     # 3
  item "Stylus Tracking…"              # 4
  separator                            # 5
  item "Dry"                           # 6
  item "Wet Paint"                     # 7
  separator                            # 8
  item "Tracing Paper"                 # 9
  item "Grid"                          # 10
  item "Grid Options…"                 # 11
  item "Annotations"                   # 12
  separator                            # 13
  item "Capture Paper…"                # 14
  item "Make Paper…"                   # 15
  item "Set Clone Source"              # 16
  item "Clone Source Wraps"            # 17
  item "Set Paper Color"               # 18
  separator                            # 19
  item "Pick Color Set Colors"         # 20
  item "Open Color Set…"               # 21
  item "Annotate Colors"               # 22
}

resource 'MENU' 94 {
  title "Window"
  item "Tools"                         # 1
  item "Brushes"                       # 2
  item "Colors"                        # 3
  item "Brush Size"                    # 4
  item "Brush Controls"                # 5
  item "Papers"                        # 6
  item "Expression"                    # 7
  item "Sample Stroke"                 # 8
  item "Friskets"                      # 9
  item "Fill Options"                  # 10
  item "Looks"                         # 11
  item "Color Set"                     # 12
  item "Floater List"                  # 13
  item "Portfolio"                     # 14
  separator                            # 15
  item "Hide Palettes"                 # 16
  separator                            # 17
  separator                            # 18
  item "Screen Mode"                   # 19
}

resource 'MENU' 9 {
  title "Stroke"
  item "Freehand"                      # 1
  item "Straight Lines"                # 2
  separator                            # 3
  item "Record Stroke"                 # 4
  item "Playback Stroke"               # 5
  item "Stop Playback"                 # 6
  item "Auto Playback"                 # 7
  separator                            # 8
  item "Record Session"                # 9
  item "Recording Options…"            # 10
  item "Stop Recording"                # 11
  item "Session Manager…"              # 12
  item "Play Session" submenu 133      # 13
}

resource 'MENU' 7 {
  title "View Scale"
  item "8%"    # level -8 (1:12)
  item "10%"
  item "12.5%"
  item "17%"
  item "20%"
  item "25%"
  item "33%"
  item "50%"
  item "100%"  # level 0
  item "200%"
  item "300%"
  item "400%"
  item "500%"
  item "600%"
  item "800%"
  item "1000%"
  item "1200%" # level 8
}

resource 'MENU' 11 {
  title "Tonal Control"
  item "Brightness/Contrast…"
  item "Equalize…"
  item "Posterize…"
  item "Negative"
  item "Printable Colors…"
  item "Video Legal Colors…"
}

resource 'MENU' 12 {
  title "Orientation"
  item "Rotate…"
  item "Scale…"
  item "Distort"
  item "Flip Horizontal"
  item "Flip Vertical"
}

resource 'MENU' 13 {
  title "Surface Control"
  item "Color Overlay…"
  item "Dye Concentration…"
  item "Apply Lighting…"
  item "Apply Surface Texture…"
  item "Apply Screen…"
}

resource 'MENU' 14 {
  title "Focus"
  item "Sharpen…"
  item "Soften…"
  item "Motion Blur…"
  item "Glass Distortion…"
}

resource 'MENU' 15 {
  title "Esoterica"
  item "Auto Clone"
  item "Point Table Clone"
  item "Marbling…"
  item "Blobs…"
  item "Highpass…"
  item "Grid Paper…"
}

resource 'MENU' 16 {
  title "Brushes"
  item "Save Brush…"
  item "Save Variant…"
  item "Delete Variant…"
  item "Save Dab Table"
  item "Refresh Dab Table"
}

resource 'MENU' 17 {
  title "Library Movers"
  item "Papers…"
  item "Friskets…"
  item "Brushes…"
  item "Looks…"
  item "Sessions…"
  item "Portfolios…"
}

resource 'MENU' 133 {
  title "Play Session"
  item "By Key"                        # 1
}

# Plug-in submenus of File, filled once the plug-ins folder was scanned.
resource 'MENU' 50 {
  title "Acquire"
}

resource 'MENU' 51 {
  title "Export"
}

# Plug-in filters without a category; Effects lists it from item 11 on.
resource 'MENU' 60 {
  title "Plug-in Filters"
}
