# The tool palette's two sizes: small shows the buttons of tools 0 to 6,
# large all eleven.
resource 'nrct' 124 "tool palette" {
  rect 0 0 24 156
  rect 0 0 24 249
}
