// pexa under an address-space limit below what holding every word takes:
// a run of seconds, in a program of its own whose cases are labelled slow.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "run_program.h"
#include "temp_dir.h"

namespace {

std::map<std::string, int> count_lines(const std::string& text) {
  std::map<std::string, int> counts;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) ++counts[line];
  return counts;
}

TEST(MemoryLimit, SortingLosesNothing) {
  // 1,500,000 words of ten to fifteen letters, in no order of length:
  // held lines take some 17 MB even packed tight.
  std::string words;
  for (long i = 0; i < 1500000; ++i) {
    long n = 10 + (i * 7919) % 6;
    std::string w;
    for (long k = 0, v = i; k < n; ++k, v /= 26) w += static_cast<char>('a' + (v + k) % 26);
    words += w + "\n";
  }
  TempDir dir;
  ProgramRun run{{"-f", dir.file("many.lst", words), "-s"}};
  run.args.push_back("10-15");
  run.address_space_limit = 16L << 20;  // well below what holding every word takes
  ProgramResult r = run_program(program_path("pexa"), run);
  ASSERT_EQ(r.status, 0) << r.out.substr(r.out.size() > 200 ? r.out.size() - 200 : 0);
  // Every word printed exactly as often as the list has it.
  EXPECT_EQ(count_lines(r.out), count_lines(words));
  // Memory ran out: the output is more than one run from short to long,
  // and a warning says so, once.
  EXPECT_EQ(r.err, "Warning: memory ran out; the words are sorted by length in parts.\n");
  std::istringstream in(r.out);
  size_t last = 0, descents = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.size() < last) ++descents;
    last = line.size();
  }
  EXPECT_GE(descents, 1u);
}

}  // namespace
