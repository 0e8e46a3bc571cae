# Blobs (dialog 86): the number of drops, their smallest and largest
# diameters, and the samples per side at their edges.
resource 'DLOG' 86 symbol blobs purgeable {
  rect 80 80 260 380
  proc 1
  visible false
  items 86
  title "Blobs"
}

resource 'DITL' 86 purgeable {
  button 144 206 164 286 "OK"                      # 1
  button 144 114 164 194 "Cancel"                  # 2
  edit 16 184 32 280 ""                            # 3 number of drops
  edit 44 184 60 280 ""                            # 4 minimum size
  edit 72 184 88 280 ""                            # 5 maximum size
  edit 100 184 116 280 ""                          # 6 subsample
  static 0 0 0 0 "" disabled                       # 7
  static 16 16 32 176 "Number of Blobs:" disabled  # 8
  static 44 16 60 176 "Minimum Size:" disabled     # 9
  static 72 16 88 176 "Maximum Size:" disabled     # 10
  static 100 16 116 176 "Subsample:" disabled      # 11
}
