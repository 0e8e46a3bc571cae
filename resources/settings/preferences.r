# The preferences of a fresh installation: the defaults the program would
# build itself. Only the cursor word is stored big-endian; the other numbers
# keep the program's own (little-endian) order.
resource 'PTRP' 1 "" {
  byte 3        # version: a record of defaults, rebuilt at start until the dialog confirms one
  byte 0x01     # flags: show the clone source
  word 1        # painting cursor (the one big-endian field)
  hex "56 45 4C 4D 4F 52 49 58 2E 50 41 50 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"  # paper library
  hex "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
  hex "20 00"   # options: the kit flag, in the program's own order
  hex "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
  hex "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
  hex "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
  # brush, frisket, floater libraries and colour set
  hex "56 45 4C 4D 4F 52 49 58 2E 42 52 53 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
  hex "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
  hex "56 45 4C 4D 4F 52 49 58 2E 46 52 53 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
  hex "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
  hex "56 45 4C 4D 4F 52 49 58 2E 50 4F 52 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
  hex "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
  hex "56 45 4C 4D 4F 52 49 58 2E 56 43 53 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
  hex "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
  hex "00 00 10 00"  # selection margin 16.0, in the program's own order
}
