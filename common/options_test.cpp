#include "options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture.h"

namespace {

using wordgames::ArgScanner;
using wordgames::first_argument;
using wordgames::FirstArgument;

// What a scan yields, as text: "-c" for an option letter, "=v" for the
// value a letter in `valued` takes ("=none" for none), "a:x" for a plain
// argument x at its place.
std::string scan(std::vector<std::string> args, const std::string& valued = "") {
  args.insert(args.begin(), "prog");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  ArgScanner scanner(static_cast<int>(argv.size()), argv.data());
  std::string seen;
  while (scanner.next()) {
    if (!scanner.is_option()) {
      seen += " a" + std::to_string(scanner.index()) + ":" + scanner.argument();
      continue;
    }
    char letter = scanner.letter();
    seen += " -" + std::string(scanner.letter_text());
    if (valued.find(letter) != std::string::npos) {
      const char* value = scanner.take_value();
      seen += std::string("=") + (value != nullptr ? value : "none");
    }
  }
  return seen;
}

TEST(ArgScanner, GroupsValuesAndPlainArguments) {
  struct Case {
    std::vector<std::string> args;
    std::string seen;
  } cases[] = {
      {{}, ""},
      {{"-cf", "file"}, " -c -f a2:file"},
      {{"-c/f", "-/"}, " -c -f"},  // slashes inside a group are passed over
      {{"-", "x", "-"}, " a2:x"},  // a lone "-" is ignored
      {{"-w80c", "-h", "5", "x"}, " -w=80c -h=5 a4:x"},
      {{"-cw", "-x"}, " -c -w=-x"},  // the next argument, whatever it is
      {{"-h"}, " -h=none"},
      {{"-?x"}, " -? -x"},
      {{"5", "--help"}, " a1:5 -- -h=elp"},                               // past the first argument "--help" is a group
      {{"-wa/b", "c"}, " -w=a/b a2:c"},                                   // a value keeps its slashes
      {{"-c", "--", "-f", "--", "-", "x"}, " -c a3:-f a4:-- a5:- a6:x"},  // "--" ends the options
      {{"--", "-?"}, " a2:-?"},
      {{"-w", "--", "-c"}, " -w=-- -c"},  // a value, not the end of the options
      {{"--x"}, " -- -x"},
      {{"-éc", "-€/𝔸"}, " -é -c -€ -𝔸"},  // a letter beyond ASCII is one character
      {{"-\xe9"
        "c",
        "-c\xc3"},
       " -\xe9 -c -c -\xc3"},  // a byte of no sequence is one of its own
#ifdef _WIN32
      {{"/c/f", "/"}, " -c -f"},
#else
      {{"/c/f", "/"}, " a1:/c/f a2:/"},  // "/" begins paths, not options
#endif
  };
  for (const Case& c : cases) EXPECT_EQ(scan(c.args, "wh"), c.seen) << ::testing::PrintToString(c.args);
}

TEST(ArgScanner, RestOfTheGroupAfterALetter) {
  std::vector<std::string> args = {"prog", "-b?x"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  ArgScanner scanner(2, argv.data());
  ASSERT_TRUE(scanner.next());
  ASSERT_TRUE(scanner.next());
  EXPECT_EQ(scanner.letter(), '?');
  EXPECT_STREQ(scanner.rest(), "x");
}

// The message names the argument as it was typed, and in a group of more
// letters the unknown one too, whole whatever its bytes.
TEST(ArgScanner, AnUnknownOptionNamesTheArgumentAsTyped) {
  struct Case {
    std::string argument;
    int known;  // letters before the unknown one
    std::string named;
  } cases[] = {
      {"--verbose", 0, "'--verbose'"}, {"-x", 0, "'-x'"},
      {"-/x/", 0, "'-/x/'"},           {"-é", 0, "'-é'"},
      {"-\xe9", 0, "'-\xe9'"},         {"-xs", 0, "'x' in '-xs'"},
      {"-sx", 1, "'x' in '-sx'"},      {"-s€", 1, "'€' in '-s€'"},
      {"-s/𝔸", 1, "'𝔸' in '-s/𝔸'"},    {"-s-", 1, "'-' in '-s-'"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"prog", c.argument};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    Captured run = capture_run([&](wordgames::Writer& out) {
      ArgScanner scanner(2, argv.data());
      for (int n = 0; n <= c.known; ++n) scanner.next();
      wordgames::fail_unknown_option(scanner, out);
    });
    SCOPED_TRACE(c.argument);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Error: unknown option " + c.named + ".\n");
  }
}

TEST(FirstArgument, OnlyTheWholeFirstArgument) {
  auto first = [](std::vector<std::string> args) {
    args.insert(args.begin(), "prog");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return first_argument(static_cast<int>(argv.size()), argv.data());
  };
  EXPECT_EQ(first({}), FirstArgument::none);
  EXPECT_EQ(first({"--help", "-x"}), FirstArgument::help);
  EXPECT_EQ(first({"--version"}), FirstArgument::version);
  EXPECT_EQ(first({"--helpx"}), FirstArgument::none);
  EXPECT_EQ(first({"5", "--help"}), FirstArgument::none);
}

}  // namespace
