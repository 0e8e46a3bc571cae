# Titles of the palettes' sliders (string list 2).
resource 'STR#' 2 "Slider titles" {
  item 1 "Grain"
  item 22 "Opacity"
  item 25 "Scale"
  item 66 "Blend"
}
