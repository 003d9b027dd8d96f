// Small helpers shared by the tests.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// Names of parameterised test cases: each case carries its own in `name`.
template <class Case>
std::string case_name(const testing::TestParamInfo<Case>& case_info) {
  return case_info.param.name;
}

// Shows a case by its name where a test reports its parameter.
#define PRINT_CASE_BY_NAME(Case) \
  [[maybe_unused]] void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The text with every byte beyond ASCII written as \xNN: for a case's
// parameter as a failure shows it, readable whatever the terminal's
// character set.
std::string ascii_shown(const std::string& text);

// The lines of `text`, without their line feeds (a last line need not have one).
std::vector<std::string> lines_of(const std::string& text);

// The bytes of the file. Throws std::runtime_error when it cannot be read.
std::string read_file(const std::string& path);

// The number of descriptors this process has open (Linux).
long open_descriptors();

// Takes the named variables out of the test process's environment while it
// lives, and puts back what they held: for in-process runs of code that
// reads them, whatever the caller of the tests has exported.
class WithoutEnvironment {
 public:
  explicit WithoutEnvironment(std::vector<std::string> names);
  ~WithoutEnvironment();
  WithoutEnvironment(const WithoutEnvironment&) = delete;
  WithoutEnvironment& operator=(const WithoutEnvironment&) = delete;

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};
