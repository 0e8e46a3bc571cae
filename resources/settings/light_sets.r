# Light sets of the lighting dialog: each 'LITE' record (version, light
# count, exposure, ambient red, green and blue, then 80 bytes a light)
# and its thumbnail 'LITP' of the same name. Written by
# tools/make_light_sets.py.

resource 'LITE' 128 "Spot Light" {
  word 0  word 1
  long 0x3F800000  long 0x3E99999A  long 0x3E99999A  long 0x3E99999A
  long 0  long 0  long 0  long 0  long 0  long 0  long 0  long 0  long 0  long 0
  long 0  long 0x3ECCCCCD  long 0x3ECCCCCD  long 0x3F800000  long 0xBF000028  long 0xBF000028  long 0x3F3504BA  long 0x3F4CCCCD  long 0x3F800000  long 0x00FFFFFF
  long 0  long 0  long 0  long 0  long 0  long 0  long 0  long 0  long 0  long 0
}
resource 'LITP' 128 "Spot Light" { image "light_sets/spot_light.png" }

resource 'LITE' 129 "Warm and Cool" {
  word 0  word 2
  long 0x3F800000  long 0x3E800000  long 0x3E800000  long 0x3E800000
  long 0  long 0  long 0  long 0  long 0  long 0  long 0  long 0  long 0  long 0
  long 0  long 0x3E99999A  long 0x3F000000  long 0x3F4CCCCD  long 0xBF19999A  long 0x00000000  long 0x3F4CCCCD  long 0x3F800000  long 0x3F666666  long 0x00FFC88C
  long 0  long 0  long 0  long 0  long 0  long 0  long 0  long 0  long 0  long 0
  long 0  long 0x3F333333  long 0x3F000000  long 0x3F4CCCCD  long 0x3F19999A  long 0x00000000  long 0x3F4CCCCD  long 0x3F800000  long 0x3F666666  long 0x008CB4FF
  long 0  long 0  long 0  long 0  long 0  long 0  long 0  long 0  long 0  long 0
}
resource 'LITP' 129 "Warm and Cool" { image "light_sets/warm_and_cool.png" }

resource 'LITE' 130 "Evening" {
  word 0  word 1
  long 0x3F8CCCCD  long 0x3E4CCCCD  long 0x3E4CCCCD  long 0x3EA3D70A
  long 0  long 0  long 0  long 0  long 0  long 0  long 0  long 0  long 0  long 0
  long 0  long 0x3F19999A  long 0x3EB33333  long 0x3FC00000  long 0x3F4D33B7  long 0xBEE6DA2E  long 0x3EC90BF3  long 0x3F99999A  long 0x3F8CCCCD  long 0x00FF9650
  long 0  long 0  long 0  long 0  long 0  long 0  long 0  long 0  long 0  long 0
}
resource 'LITP' 130 "Evening" { image "light_sets/evening.png" }
