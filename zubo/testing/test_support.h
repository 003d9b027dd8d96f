// Small helpers shared by the tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "temp_dir.h"

// Names of parameterised test cases: each case carries its own in `name`.
template <class Case>
std::string case_name(const testing::TestParamInfo<Case>& case_info) {
  return case_info.param.name;
}

// Shows a case by its name where a test reports its parameter.
#define PRINT_CASE_BY_NAME(Case) \
  [[maybe_unused]] void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// A file holding the text in a temporary folder, removed with it when the
// test ends. Its path is relative to the working folder, which every
// platform's zubo takes as a file.
struct TextFile {
  TempDir dir;
  std::string path;
  explicit TextFile(const std::string& text) : path(std::filesystem::relative(dir.file("list.txt", text)).string()) {}
};
