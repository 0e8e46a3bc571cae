# Printing: the PostScript texts (string list 5), the halftone screens, the
# print options dialogs and the alert that asks before a page is cut off.
#
# PostScript pages run in device dots with y growing downwards (QuickDraw's
# way); the page set-up of the printer puts the origin at the printable
# area's top left. A text is sent as one line (CR inside a text starts a new
# one); its placeholders are filled in the order given.
resource 'STR#' 5 "PostScript" symbol postscript {
  item 1 symbol line "newpath %g %g moveto %g %g lineto stroke"
  item 2 symbol circle "newpath %g %g %g 0 360 arc closepath stroke"
  item 3 symbol patch_width "/vxpw %g def"
  item 4 symbol patch_height "/vxph %g def"
  item 5 symbol patch_proc "/vxpatch {gsave newpath moveto setgray vxpw 0 rlineto 0 vxph rlineto vxpw neg 0 rlineto closepath fill grestore} bind def"
  item 6 symbol frame_proc "/vxframe {gsave newpath moveto 0 vxph 2 mul rlineto 0 setgray 0.5 setlinewidth stroke grestore} bind def"
  item 7 symbol patch "%g %g %g vxpatch"
  item 8 symbol mark_colour "0 setgray"
  item 9 symbol mark_thin "1 setlinewidth"
  item 10 symbol mark_thick "2 setlinewidth"
  item 12 symbol image_size "/vxcols %d def /vxrows %d def /vxdpp %g def /vxdppv %g def"
  item 14 symbol row_string "/vxrow vxcols vxncomp mul string def"
  item 15 symbol rgb_space "/DeviceRGB setcolorspace"
  item 16 symbol grey_space "/DeviceGray setcolorspace"
  item 17 symbol image_begin "gsave"
  item 20 symbol place_proc "/vxplace {translate vxcols vxdpp mul vxrows vxdppv mul scale} bind def"
  item 21 symbol place "%d %d vxplace"
  item 22 symbol draw_image "vximage"
  item 23 symbol notes_begin "%% colour annotations on a page %d dots high\rgsave %g %g translate vxdpp vxdppv scale /Helvetica findfont [9 0 0 -9 0 0] makefont setfont"
  item 24 symbol end_block "grestore"
  item 25 symbol begin_block "gsave"
  item 35 symbol colour_screens_cm "%g %g /vxspot%c load %g %g /vxspot%c load"
  item 36 symbol colour_screens_yk "%g %g /vxspot%c load %g %g /vxspot load setcolorscreen"
  item 37 symbol one_screen "%g %g /vxspot%c load setscreen"
  item 38 symbol bar_patch "%g %g %g vxpatch"
  item 39 symbol notes_end "%% annotations placed at %g %g on a page %d dots high"
  item 40 symbol spot_begin "/vxspot%c {"
  item 41 symbol spot_end "} bind def"
  item 42 symbol components "/vxncomp %d def"
  item 43 symbol caption_font "/Helvetica findfont"
  item 44 symbol caption_size "[vxph 0.6 mul 0 0 vxph -0.6 mul 0 0] makefont setfont"
  item 45 symbol bar_separator "%g %g vxframe"
  item 46 symbol caption_colour "0 setgray"
  item 47 symbol tint_label "%g %g moveto (Tints 100 95 75 50 25%%) show"
  item 48 symbol cyan_bar "%% colour bar of the cyan plate"
  item 49 symbol magenta_bar "%% colour bar of the magenta plate"
  item 50 symbol yellow_bar "%% colour bar of the yellow plate"
  item 51 symbol black_bar "%% colour bar of the black plate"
  item 52 symbol cyan_label "%% cyan"
  item 53 symbol magenta_label "%% magenta"
  item 54 symbol yellow_label "%% yellow"
  item 55 symbol black_label "%% black"
  item 56 symbol red_label "%g %g moveto (Red) show"
  item 57 symbol green_label "%g %g moveto (Green) show"
  item 58 symbol blue_label "%g %g moveto (Blue) show"
  item 59 symbol grey_label "%g %g moveto (Black) show"
  item 60 symbol caption_at "%g %g moveto"
  item 63 symbol caption "(%s   %s %s   %s) show"
  item 64 symbol page_begin "gsave /vxpageh %d def"
  item 65 symbol grey_image "/vximage {vxcols vxrows 8 [vxcols 0 0 vxrows 0 0] {currentfile vxrow readhexstring pop} image} bind def"
  item 67 symbol rgb_image "/vximage {vxcols vxrows 8 [vxcols 0 0 vxrows 0 0] {currentfile vxrow readhexstring pop} false 3 colorimage} bind def"
}

# Spot functions of the halftone screens: -1 round dots (and the fallback),
# -2 lines, -3 squares; 0 to 3 one per ink (cyan, magenta, yellow, black).
resource 'SCRE' -1 { text "dup mul exch dup mul add 1 exch sub" }
resource 'SCRE' -2 { text "pop" }
resource 'SCRE' -3 { text "abs exch abs 2 copy lt {exch} if pop\r1 exch sub" }
resource 'SCRE' 0 { text "dup mul exch dup mul add 1 exch sub" }
resource 'SCRE' 1 { text "dup mul exch dup mul add 1 exch sub" }
resource 'SCRE' 2 { text "abs exch abs 2 copy lt {exch} if pop\r1 exch sub" }
resource 'SCRE' 3 { text "dup mul exch dup mul add 1 exch sub" }

# Unit names (a picture's size units 1 to 6), then the resolution units.
resource 'STR#' 6 "Units" symbol unit_name {
  item 1 "pixels"
  item 2 "inches"
  item 3 "cm"
  item 4 "points"
  item 5 "picas"
  item 6 "columns"
  item 7 "pixels/inch"
  item 8 "pixels/cm"
}

# Print options for PostScript: 1 OK, 2 Cancel, 3 fit to page, 4 gamma,
# 5 dot gain, 8 screen kind pop-up and 9 its label, then per ink the angle
# (10, 12, 14, 16) and the frequency (11, 13, 15, 17).
resource 'DLOG' 112 symbol print_options purgeable {
  rect 0 0 288 340
  proc 1
  visible false
  items 112
  title "Print Options"
}

resource 'DITL' 112 purgeable {
  button 254 256 274 326 "OK"
  button 254 172 274 242 "Cancel"
  checkbox 12 14 30 326 "Scale to Fit Page"
  edit 42 150 58 200 ""
  edit 70 150 86 200 ""
  static 42 14 58 144 "Gamma:" disabled
  static 70 14 86 144 "Dot Gain (%):" disabled
  user 100 150 120 326
  static 102 14 118 144 "Halftone Screen:" disabled
  edit 154 110 170 170 ""
  edit 154 200 170 260 ""
  edit 178 110 194 170 ""
  edit 178 200 194 260 ""
  edit 202 110 218 170 ""
  edit 202 200 218 260 ""
  edit 226 110 242 170 ""
  edit 226 200 242 260 ""
  static 132 110 148 196 "Angle" disabled
  static 132 200 148 300 "Frequency (lpi)" disabled
  static 154 14 170 104 "Cyan:" disabled
  static 178 14 194 104 "Magenta:" disabled
  static 202 14 218 104 "Yellow:" disabled
  static 226 14 242 104 "Black:" disabled
}

# Print options for GDI printing: 1 OK, 2 Cancel, 3 fit to page, 4 gamma, 5 dot gain.
resource 'DLOG' 113 symbol print_options_bitmap purgeable {
  rect 0 0 132 300
  proc 1
  visible false
  items 113
  title "Print Options"
}

resource 'DITL' 113 purgeable {
  button 98 216 118 286 "OK"
  button 98 132 118 202 "Cancel"
  checkbox 12 14 30 286 "Scale to Fit Page"
  edit 42 150 58 200 ""
  edit 70 150 86 200 ""
  static 42 14 58 144 "Gamma:" disabled
  static 70 14 86 144 "Dot Gain (%):" disabled
}

resource 'MENU' 112 {
  title "Halftone Screen"
  item "Round Dots"
  item "Squares"
  item "Lines"
  item "One per Ink"
}

# A message with OK and Cancel: ^0 is the message.
resource 'ALRT' 500 symbol message_or_cancel purgeable {
  rect 40 40 160 400
  items 500
  stages 0x5555
}

resource 'DITL' 500 purgeable {
  button 86 290 106 350 "OK"
  button 86 210 106 270 "Cancel"
  static 10 70 76 350 "^0" disabled
}
