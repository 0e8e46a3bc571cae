# Alerts of the brush engine.

# Stop alert 3: the brush's dab settings changed since its dab was built.
resource 'ALRT' 3 symbol dab_not_built purgeable {
  rect 40 40 140 380
  items 3
  stages 0x5555
}

resource 'DITL' 3 purgeable {
  button 66 260 86 320 "OK"
  static 10 70 56 320 "The brush settings have changed. Build the brush before painting a sample or saving it." disabled
}

# Caution alert 28: a variant of the same name is already in the library
# (^1 the variant, ^2 its brush; a built-in one is never replaced).
# 1 Replace, 2 Cancel; Cancel is the default, so Return keeps the variant.
resource 'ALRT' 28 symbol replace_variant purgeable {
  rect 40 40 150 390
  items 28
  stages 0xDDDD
}

resource 'DITL' 28 purgeable {
  button 76 270 96 330 "Replace"
  button 76 190 96 260 "Cancel"
  static 10 70 66 330 "“^2” already has a variant named “^1”. Replace it with the current settings?" disabled
}
