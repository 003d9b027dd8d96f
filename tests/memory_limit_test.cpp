// The programs under an address-space limit, at every step from the least
// they load with to the least they finish with as without a limit: each run
// ends with its results and status 0, or with "Error: out of memory." and
// status 1, never by a signal. Where a limit falls is found anew by each
// run of the test, since it moves with the libraries and the loader.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "helpers.h"
#include "run_program.h"
#include "temp_dir.h"

namespace {

constexpr long KB = 1024;
constexpr long HIGHEST = 1024 * 1024 * KB;  // surely enough for any of the runs
constexpr long CLOSEST = 4 * KB;            // how close the bisections get to their limits
// The step of the sweep. Where the runs once died by a signal, they did so
// over 88 KB just above where they load (an end that could not be thrown)
// and, for zubo, at limits scattered over the rest (a stack that could not
// grow): steps of 8 KB meet each such stretch several times, in 50 to 200
// runs a case, a few seconds in all.
constexpr long STEP = 8 * KB;

const std::string OUT_OF_MEMORY = "Error: out of memory.\n";

struct Case {
  const char* name;
  std::string program;
  std::vector<std::string> args;
  // Whether a run that ran out of memory and went on (a length order in
  // parts, or zubo's columns in batches) may order its output otherwise.
  bool reordered;
  std::string warning;  // written once then, to standard error
};

PRINT_CASE_BY_NAME(Case)

// The words of a text, sorted: what a run prints, whatever its order or
// columns.
std::vector<std::string> words_of(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  std::sort(words.begin(), words.end());
  return words;
}

// The least limit in (low, high] for which `holds` is true, where it is
// false at `low` and true at `high`, to within CLOSEST.
template <class Holds>
long least_limit(long low, long high, Holds holds) {
  while (high - low > CLOSEST) {
    const long middle = low + (high - low) / 2 / CLOSEST * CLOSEST;
    if (holds(middle)) {
      high = middle;
    } else {
      low = middle;
    }
  }
  return high;
}

// What is wrong with a run under a limit, given the whole run without one;
// empty when nothing is.
std::string problem_with(const ProgramResult& r, const ProgramResult& whole, const std::vector<std::string>& all_words,
                         const Case& c) {
  if (r.signal != 0) return "signal " + std::to_string(r.signal) + ", " + r.err;
  if (r.status == 0) {
    if (r.out == whole.out && r.err == whole.err) return "";
    if (!c.reordered) return "status 0 with other output, " + r.err;
    if (r.err != c.warning) return "standard error " + r.err;
    if (words_of(r.out) != all_words) return "status 0 without every result";
    return "";
  }
  if (r.status != 1) return "status " + std::to_string(r.status) + ", " + r.err;
  if (!r.err.ends_with(OUT_OF_MEMORY)) return "status 1 with " + r.err;
  // What it printed first is results, each at most as often as in the whole run.
  const std::vector<std::string> printed = words_of(r.out);
  if (!std::includes(all_words.begin(), all_words.end(), printed.begin(), printed.end()))
    return "status 1 after output that is no results";
  return "";
}

class MemorySweep : public ::testing::TestWithParam<Case> {};

TEST_P(MemorySweep, EveryStepEndsSoundly) {
  const Case& c = GetParam();
  const std::string program = program_path(c.program);
  const auto run_at = [&](long limit) {
    ProgramRun run{c.args};
    run.address_space_limit = limit;
    return run_program(program, run);
  };
  const ProgramResult whole = run_at(0);
  ASSERT_EQ(whole.status, 0) << whole.err;
  ASSERT_EQ(whole.err, "");
  ASSERT_FALSE(whole.out.empty());
  const std::vector<std::string> all_words = words_of(whole.out);

  // 127: the loader, or exec itself, found no room for the program.
  const long loads = least_limit(0, HIGHEST, [&](long limit) { return run_at(limit).status != 127; });
  const long finishes = least_limit(loads - CLOSEST, HIGHEST, [&](long limit) {
    const ProgramResult r = run_at(limit);
    return r.status == 0 && r.out == whole.out && r.err == whole.err;
  });
  ASSERT_GT(finishes, loads) << "no limit at which the program loads and runs out of memory";

  // What is wrong with the run at each limit where something is.
  std::vector<std::string> problems;
  for (long limit = loads; limit <= finishes + 4 * STEP; limit += STEP) {
    const ProgramResult r = run_at(limit);
    const std::string problem = problem_with(r, whole, all_words, c);
    if (!problem.empty()) problems.push_back(std::to_string(limit / KB) + " KB: " + problem);
  }
  std::string shown;
  for (std::size_t i = 0; i < problems.size() && i < 20; ++i) shown += "\n  " + problems[i];
  EXPECT_TRUE(problems.empty()) << problems.size() << " of the limits from " << loads / KB << " KB to " << finishes / KB
                                << " KB in steps of " << STEP / KB << " KB:" << shown;
}

const std::string word_list = build_dir() + "/word.lst";
const std::string SPLIT_ORDER = "Warning: memory ran out; the words are sorted by length in parts.\n";

// Lines of six digits, as many as make zubo run out of memory with room to
// spare for the loader and its own start.
std::string numbered_lines() {
  std::string text;
  char line[16];
  for (int i = 0; i < 50000; ++i) {
    std::snprintf(line, sizeof line, "%06d\n", i);
    text += line;
  }
  return text;
}

const TextFile zubo_input(numbered_lines());

INSTANTIATE_TEST_SUITE_P(
    MemoryLimit, MemorySweep,
    ::testing::Values(
        // Every word held for the length order.
        Case{"pexa_longest_first", "pexa", {"-f", word_list, "-S", "1-20"}, true, SPLIT_ORDER},
        Case{"pexa_balances_shortest_first", "pexa", {"-f", word_list, "-s", "-b", ";/retin??"}, true, SPLIT_ORDER},
        Case{"trumo", "trumo", {"-f", word_list, "documentation", "2"}, false, ""},
        Case{"zubo_continuous", "zubo", {"-c", "-w", "16", "-h0", zubo_input.path}, true, ""}),
    case_name<Case>);

}  // namespace
