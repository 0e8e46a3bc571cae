#include "platform/base/log.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {
std::mutex g_mutex;
std::vector<std::string> g_lines;
FILE* g_file = nullptr;
bool g_file_checked = false;

// Keep memory bounded in a long run: the in-memory copy is for tests.
constexpr size_t kMaxLines = 20000;
}  // namespace

void vx_log(const char* category, const std::string& text) {
  std::lock_guard<std::mutex> lock(g_mutex);
  std::string line = std::string(category) + ": " + text;
  if (!g_file_checked) {
    g_file_checked = true;
    if (const char* path = std::getenv("VELMORIX_LOG"); path && *path) g_file = std::fopen(path, "a");
  }
  if (g_file) {
    std::fprintf(g_file, "%s\n", line.c_str());
    std::fflush(g_file);
  }
  if (g_lines.size() >= kMaxLines) g_lines.erase(g_lines.begin(), g_lines.begin() + kMaxLines / 2);
  g_lines.push_back(std::move(line));
}

std::vector<std::string> vx_log_lines() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_lines;
}

void vx_log_clear() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_lines.clear();
}

bool vx_log_contains(const char* category, const std::string& text) {
  std::lock_guard<std::mutex> lock(g_mutex);
  std::string prefix = std::string(category) + ": ";
  for (const auto& l : g_lines)
    if (l.compare(0, prefix.size(), prefix) == 0 && l.find(text, prefix.size()) != std::string::npos) return true;
  return false;
}

