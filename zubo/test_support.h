// Small helpers shared by the tests.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <ostream>
#include <string>

// Names of parameterised test cases: each case carries its own in `name`.
template <class Case>
std::string case_name(const testing::TestParamInfo<Case>& case_info) {
  return case_info.param.name;
}

// Shows a case by its name where a test reports its parameter.
#define PRINT_CASE_BY_NAME(Case) \
  [[maybe_unused]] void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// A file holding the text in the current folder, removed when the test
// ends. Its name is relative, which every platform's zubo takes as a file.
struct TextFile {
  std::string path;
  explicit TextFile(const std::string& text) {
    char name[] = "zubo_test_fileXXXXXX";
    const int fd = mkstemp(name);
    path = name;
    std::FILE* file = fdopen(fd, "w");
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  }
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  ~TextFile() { std::remove(path.c_str()); }
};
