// The lines of a program's output, for comparing in tests.
#pragma once
#include <string>
#include <vector>

// The lines of `text`, without their line feeds (a last line need not have one).
inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}
