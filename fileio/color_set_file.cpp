/*
 * Gives the colour sets a reader that loads a text file whole, hands over its lines in order and
 * frees the text; an answer other than kTextLoaded is passed back with no lines added.
 */
#include "fileio/color_set_file.h"

#include <string>
#include <vector>

#include "color/color_sets.h"
#include "fileio/text_file.h"
#include "shell/framework/program_env.h"

namespace {

SInt16 read_lines(char* name, ConstStringPtr prompt, std::vector<std::string>* lines) {
  SInt16 volume = program_folder_volume;
  const SInt16 answer = load_text_file(name, &volume, prompt);
  if (answer != kTextLoaded) return answer;
  char line[256];
  while (next_text_line(line, sizeof line) == 0) lines->emplace_back(line);
  free_text_file();
  return kTextLoaded;
}

}  // namespace

void register_color_set_file_reader() { color_set_text_reader.set(read_lines); }
