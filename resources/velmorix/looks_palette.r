# The looks palette: the looks library's icons over a scroll bar, the
# current look's name and the library button.
resource 'DLOG' 93 symbol looks_palette purgeable {
  rect 520 640 668 932
  proc 56
  visible false
  goaway true
  items 93
  title "Looks"
}

resource 'DITL' 93 purgeable {
  user 4 4 103 288                     # 1 looks list (cells over a scroll bar)
  static 106 6 122 286 "" disabled     # 2 current look's name
  button 124 196 142 286 "Library…"    # 3 another looks library
}
