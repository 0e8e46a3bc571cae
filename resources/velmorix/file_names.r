# File names the program uses: defaults of its libraries and files, and the
# portable names that records store in place of the default libraries' names
# (an odd item is the portable name of the file named by the item after it).
resource 'STR#' 3 "File names" symbol file_name {
  item 1 symbol brushes_portable "Velmorix Brushes"       # portable name of the default brush library
  item 2 symbol brushes "VELMORIX.BRS"           # default brush library
  item 3 symbol papers_portable "Velmorix Papers"
  item 4 symbol papers "VELMORIX.PAP"           # default paper library
  item 5 symbol friskets_portable "Velmorix Friskets"
  item 6 symbol friskets "VELMORIX.FRS"           # default frisket library
  item 7 symbol settings_portable "Velmorix Settings"      # portable name of the settings file as a looks library
  item 8 symbol settings "VELMORIX.SET"           # settings file
  item 12 symbol separation "SEPARATE.SEP"          # separation setups and colour cubes
  item 13 symbol thumbnails "THUMBS.VTH"            # thumbnail previews of a folder's pictures
  item 17 symbol swap_file "VELMORIX.SWP"          # tile swap file
  item 22 symbol cyan_suffix ".C"                    # separation plate suffixes: cyan, magenta, yellow, black
  item 23 symbol magenta_suffix ".M"
  item 24 symbol yellow_suffix ".Y"
  item 25 symbol black_suffix ".K"
  item 26 symbol portfolio_portable "Velmorix Portfolio"
  item 27 symbol portfolio "VELMORIX.POR"          # default floater library
  item 29 symbol color_set "VELMORIX.VCS"          # default colour set
  item 40 symbol first_paper_library "Velmorix Papers"       # paper libraries: portable name, then file name
  item 41 "VELMORIX.PAP"
  item 42 "More Papers"
  item 43 "MORE.PAP"
  item 44 "Simple Papers"
  item 45 "SIMPLE.PAP"
  item 46 "Crosshatch Papers"
  item 47 "CROSSHAT.PAP"
  item 48 "Texture Papers"
  item 49 "TEXTURES.PAP"
  item 50 "Watercolor Papers"
  item 51 "WATERCOL.PAP"
  item 52 "Wild Papers"
  item 53 "WILD.PAP"
  item 54 "Canvas Papers"
  item 55 "CANVAS.PAP"
  item 56 "Natural Papers"
  item 57 "NATURAL.PAP"
  item 58 "Pattern Papers"
  item 59 "PATTERNS.PAP"
  item 60 "Photo Papers"
  item 61 "PHOTO.PAP"
  item 62 symbol last_paper_library "Fine Papers"
  item 63 "FINE.PAP"
}
