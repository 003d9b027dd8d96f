/*
 * Helpers that turn text and files into forms a test can compare, count open descriptors, and hide
 * environment variables for the life of an object.
 */
#include "helpers.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

std::string ascii_shown(const std::string& text) {
  static const char digits[] = "0123456789ABCDEF";
  std::string shown;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      shown += c;
    } else {
      shown += "\\x";
      // The high four bits give the first digit, the low four the second: byte 0xE9 is written
      // \xE9.
      shown += digits[byte >> 4];
      shown += digits[byte & 15];
    }
  }
  return shown;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    // Steps over the line feed: "a\n\nb" gives "a", "" and "b", while "a\n" gives "a" alone, as
    // start has then reached the size.
    start = end + 1;
  }
  return lines;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw std::runtime_error("cannot read " + path);
  return text;
}

long open_descriptors() {
  return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator());
}

WithoutEnvironment::WithoutEnvironment(std::vector<std::string> names) {
  for (std::string& name : names) {
    const char* value = getenv(name.c_str());
    // An unset variable is kept as nullopt, so that the destructor leaves it alone instead of
    // setting it to an empty value.
    saved_.emplace_back(std::move(name), value == nullptr ? std::nullopt : std::optional<std::string>(value));
    unsetenv(saved_.back().first.c_str());
  }
}

WithoutEnvironment::~WithoutEnvironment() {
  for (const auto& [name, value] : saved_) {
    if (value) setenv(name.c_str(), value->c_str(), 1);
  }
}
