# Stop alerts of a brush click in a document window.

# Stop alert 30: the brush clones but no clone source is set.
resource 'ALRT' 30 symbol no_clone_source purgeable {
  rect 40 40 140 380
  items 30
  stages 0x5555
}

resource 'DITL' 30 purgeable {
  button 66 260 86 320 "OK"
  static 10 70 56 320 "This brush paints from a clone source. Choose Set Clone Source on a picture first." disabled
}

# Stop alert 51: a wet brush on a picture that has no wet layer.
resource 'ALRT' 51 symbol no_wet_layer purgeable {
  rect 40 40 140 380
  items 51
  stages 0x5555
}

resource 'DITL' 51 purgeable {
  button 66 260 86 320 "OK"
  static 10 70 56 320 "This brush paints wet paint. Choose Wet Paint to give the picture a wet layer first." disabled
}

# Stop alert 130: a wet brush while the picture has a current floater.
resource 'ALRT' 130 symbol wet_on_floater purgeable {
  rect 40 40 140 380
  items 130
  stages 0x5555
}

resource 'DITL' 130 purgeable {
  button 66 260 86 320 "OK"
  static 10 70 56 320 "Wet paint cannot be put on a floater. Drop the floater first." disabled
}
