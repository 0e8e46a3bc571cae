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
