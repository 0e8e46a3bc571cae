// What the PNG export and acquire plug-ins share: the settings file in the
// plug-ins folder that names the last PNG file written, which Acquire
// brings back (a person may name another there).
#pragma once
#include <fstream>
#include <string>

inline constexpr const char* kPngSettings = "PNGFILE.INI";

inline std::string png_settings_file() {
  std::ifstream in(kPngSettings);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("file=", 0) == 0) return line.substr(5);
  return {};
}

inline void set_png_settings_file(const std::string& path) {
  std::ofstream out(kPngSettings, std::ios::trunc);
  out << "[PNG]\nfile=" << path << "\n";
}
