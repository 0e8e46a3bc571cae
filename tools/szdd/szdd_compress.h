// The SZDD compressor of the installation disks: LZSS over a 4,096-byte
// window primed with spaces, writing from 4,080, matches of 3 to 18 bytes,
// behind the 14-byte header ("SZDD" 88 F0 27 33, 'A', the name's last
// character, the expanded size as a little-endian long).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The compressed form of data; last_char is the character the disk name's
// underscore stands for.
std::vector<uint8_t> szdd_compress(const uint8_t* data, size_t size, char last_char);
// The disk name of a file: its last character replaced by an underscore.
std::string szdd_disk_name(const std::string& name);
