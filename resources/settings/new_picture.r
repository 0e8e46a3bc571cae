# The new-picture dialog's starting values: 640 x 480 pixels at 75 pixels
# per inch on white paper.
resource 'NEWP' 0 "" {
  fixed 640.0   # width, in the width unit
  fixed 480.0   # height
  word 1        # width unit: pixels
  word 1        # height unit: pixels
  fixed 75.0    # resolution, pixels per inch
  word 1        # resolution unit: pixels per inch
  long 0x00FFFFFF  # paper colour
}
