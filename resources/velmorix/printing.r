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
  item 11 symbol eps_image_begin "gsave"
  item 18 symbol cmyk_image_binary "/vximage {vxcols vxrows 8 [vxcols 0 0 vxrows 0 0] {currentfile vxrow readstring pop} false 4 colorimage} bind def"
  item 19 symbol grey_image_binary "/vximage {vxcols vxrows 8 [vxcols 0 0 vxrows 0 0] {currentfile vxrow readstring pop} image} bind def"
  item 26 symbol eps_columns "/vxcols %d def"
  item 27 symbol eps_rows "/vxrows %d def"
  item 28 symbol eps_width "/vxwpt %g def"
  item 29 symbol eps_height "/vxhpt %g def"
  item 30 symbol eps_row_bytes "/vxrow %d string def"
  item 31 symbol eps_screens_set "%% a screen for each of the four inks"
  item 32 symbol eps_origin "0 %g translate %% %g %g points a pixel, %g"
  item 33 symbol eps_scale "%g %g %g %g pop pop pop vxwpt exch scale"
  item 34 symbol eps_image_note "%% the image in the unit square, its first row at the top"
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
  item 66 symbol cmyk_image "/vximage {vxcols vxrows 8 [vxcols 0 0 vxrows 0 0] {currentfile vxrow readhexstring pop} false 4 colorimage} bind def"
  item 67 symbol rgb_image "/vximage {vxcols vxrows 8 [vxcols 0 0 vxrows 0 0] {currentfile vxrow readhexstring pop} false 3 colorimage} bind def"
  item 69 symbol eps_data_note "%% the image data follow"
  item 71 symbol eps_image_end "grestore"
  item 72 symbol eps_first "%!PS-Adobe-3.0 EPSF-3.0"
  item 73 symbol eps_creator "%%%%Creator: Velmorix"
  item 74 symbol eps_title "%%%%Title: %s"
  item 75 symbol eps_date "%%%%CreationDate: %s %s"
  item 76 symbol eps_bounds "%%%%BoundingBox: 0 0 %d %d"
  item 77 symbol eps_level "%%%%LanguageLevel: 2"
  item 78 symbol eps_main_colours "%%%%DocumentProcessColors: Cyan Magenta Yellow Black"
  item 79 symbol eps_cyan "%%%%DocumentProcessColors: Cyan"
  item 80 symbol eps_magenta "%%%%DocumentProcessColors: Magenta"
  item 81 symbol eps_yellow "%%%%DocumentProcessColors: Yellow"
  item 82 symbol eps_black "%%%%DocumentProcessColors: Black"
  item 83 symbol eps_cyan_plate "%%%%CyanPlate: %s"
  item 84 symbol eps_magenta_plate "%%%%MagentaPlate: %s"
  item 85 symbol eps_yellow_plate "%%%%YellowPlate: %s"
  item 86 symbol eps_black_plate "%%%%BlackPlate: %s"
  item 87 symbol eps_end_comments "%%%%EndComments"
  item 88 symbol eps_no_composite "%% the picture is in the four plate files"
  item 89 symbol eps_draw "vximage"
  item 90 symbol eps_orientation "%%%%Orientation: Portrait"
  item 91 symbol eps_clean_data "%%%%DocumentData: Clean7Bit"
  item 92 symbol eps_binary_data "%%%%DocumentData: Binary"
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

# The unit names (string list 6) lie with the Resize dialog's resources.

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

# EPS options: 1 OK, 2 Cancel, 3 hexadecimal data, 4 without the language
# level line, 5 no halftone screens, 6 white outside the selection, 7 plate
# screens from the print options, 8 label and 9 pop-up of the screen kind,
# 10 a composite image in the main file, 11 grey or 12 colour composite.
resource 'DLOG' 79 symbol eps_options purgeable {
  rect 0 0 286 340
  proc 1
  visible false
  items 79
  title "EPS Options"
}

resource 'DITL' 79 purgeable {
  button 252 256 272 326 "OK"
  button 252 172 272 242 "Cancel"
  checkbox 12 14 30 326 "Hexadecimal Image Data"
  checkbox 36 14 54 326 "Leave Out the Language Level"
  checkbox 60 14 78 326 "No Halftone Screens"
  checkbox 84 14 102 326 "White Outside the Selection"
  checkbox 108 14 126 326 "Screens from the Print Options"
  static 138 14 154 144 "Halftone Screen:" disabled
  user 136 150 156 326
  checkbox 170 14 188 326 "Composite Image in the Main File"
  radio 196 34 214 180 "Grayscale"
  radio 220 34 238 180 "Color"
}

resource 'MENU' 126 {
  title "EPS Halftone Screen"
  item "Round Dots"
  item "Squares"
  item "Lines"
  item "One per Ink"
}
