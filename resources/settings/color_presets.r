# Colour presets: each 14 cells of packed HLS colour (hue from blue 0,
# red 85, green 171; then saturation and lightness) and three variabilities.
resource 'ARPL' 1 "Basic" {
  long 0x55000000  long 0  long 0  long 0
  long 0x5500FF00  long 0  long 0  long 0
  long 0x55008000  long 0  long 0  long 0
  long 0x55BC7300  long 0  long 0  long 0
  long 0x6DE08200  long 0  long 0  long 0
  long 0x7CDE8C00  long 0  long 0  long 0
  long 0xB2996400  long 0  long 0  long 0
  long 0xE9BC7300  long 0  long 0  long 0
  long 0x158B6E00  long 0  long 0  long 0
  long 0x42AFAF00  long 0  long 0  long 0
  long 0x68994B00  long 0  long 0  long 0
  long 0xD5FF2D00  long 0  long 0  long 0
  long 0x55003C00  long 0  long 0  long 0
  long 0x5500BE00  long 0  long 0  long 0
}
resource 'ARPL' 2 "Earth" {
  long 0x63494800  long 0  long 0  long 0
  long 0x6A875B00  long 0  long 0  long 0
  long 0x695B8C00  long 0  long 0  long 0
  long 0x6E70AF00  long 0  long 0  long 0
  long 0x90634D00  long 0  long 0  long 0
  long 0x8E9A5800  long 0  long 0  long 0
  long 0x638F6600  long 0  long 0  long 0
  long 0x6A968600  long 0  long 0  long 0
  long 0x67A64E00  long 0  long 0  long 0
  long 0x6D91B200  long 0  long 0  long 0
  long 0x6B333200  long 0  long 0  long 0
  long 0x6F377300  long 0  long 0  long 0
  long 0x95336400  long 0  long 0  long 0
  long 0x7260D700  long 0  long 0  long 0
}
resource 'ARPL' 3 "Sea" {
  long 0xEBFF3300  long 0  long 0  long 0
  long 0xE4FF4C00  long 0  long 0  long 0
  long 0xE0FF6600  long 0  long 0  long 0
  long 0xE4FFB200  long 0  long 0  long 0
  long 0xD5FF4000  long 0  long 0  long 0
  long 0xD3B16900  long 0  long 0  long 0
  long 0xD4998C00  long 0  long 0  long 0
  long 0xD5A6CE00  long 0  long 0  long 0
  long 0x00A24400  long 0  long 0  long 0
  long 0xE9707D00  long 0  long 0  long 0
  long 0xE9FFF800  long 0  long 0  long 0
  long 0xD7418000  long 0  long 0  long 0
  long 0xD5FF2800  long 0  long 0  long 0
  long 0xE092DC00  long 0  long 0  long 0
}
