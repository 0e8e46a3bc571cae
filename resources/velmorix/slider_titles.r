# Titles of the palettes' sliders (string list 2).
resource 'STR#' 2 "Slider titles" symbol slider_title {
  item 1 symbol grain "Grain"
  item 22 symbol opacity "Opacity"
  item 25 symbol scale "Scale"
  item 66 symbol blend "Blend"
  item 64 symbol fade "Fade"
  item 69 symbol spacing "Spacing"
  item 70 symbol angle "Angle"
  item 76 symbol floater_opacity "Opacity"
  item 77 symbol floater_feather "Feather"
  item 26 symbol frisket_feather "Feather"
  item 4 symbol hue_variability "±Hue"
  item 5 symbol saturation_variability "±Sat"
  item 6 symbol value_variability "±Val"
  item 34 symbol midtones "Midtones"
  item 40 symbol color_variability "Color Variability"
}
