# Alerts of the floater commands and the clipboard.

# Stop alert 127: a feather wider than the floater's margin allows (^0 is
# the limit in pixels).
resource 'ALRT' 127 symbol feather_limit purgeable {
  rect 40 40 140 380
  items 127
  stages 0x5555
}

resource 'DITL' 127 purgeable {
  button 66 260 86 320 "OK"
  static 10 70 56 320 "This floater can be feathered by at most ^0 pixels. That feather is used." disabled
}

# Stop alert 82: the clipboard is large to hand to other programs.
# 1 Export, 2 Don't Export.
resource 'ALRT' 82 symbol large_clipboard purgeable {
  rect 40 40 150 400
  items 82
  stages 0x5555
}

resource 'DITL' 82 purgeable {
  button 76 270 96 350 "Export"
  button 76 160 96 260 "Don’t Export"
  static 10 70 66 350 "The clipboard holds a large picture. Do you want it put on the system clipboard for other programs?" disabled
}
