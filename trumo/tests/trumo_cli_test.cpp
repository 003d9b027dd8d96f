// End-to-end runs of the built trumo: the sets it prints and their order,
// the command-line forms, help texts, messages, statuses and output failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build_config.h"
#include "helpers.h"
#include "run_program.h"
#include "temp_dir.h"

namespace {

std::string trumo_path() { return program_path("trumo"); }

const std::string banner = "Trumolon " BANNER_CREDIT "\nVersion " SUITE_VERSION ", " BANNER_DATE "\n" BANNER_HOME "\n";

const std::string usage = help_seen_from_program(read_file(std::string(TRUMO_FIXTURES) + "/usage.txt"));

// The list of the worked examples, in this order.
const std::string example_list = "listen\nen\nis\nit\nlit\nsit\nlist\nsilt\ntin\nlie\nnest\nlens\ni\n";
// Every word that can be made of a, b, c and d in one simple chain:
// a b c d (1 letter), ab cd (2), abc bcd (3), abcd (4).
const std::string abcd_list = "a\nb\nc\nd\nab\ncd\nabc\nbcd\nabcd\n";
const std::string lensto_list = "to\nlens\nne\nlost\non\nlest\n";

ProgramResult trumo(std::vector<std::string> args, const std::string& input = "") {
  return run_program(trumo_path(), ProgramRun{std::move(args), input});
}

// A run on a list given as text, through -f.
ProgramResult trumo_on(const std::string& list, std::vector<std::string> args) {
  return run_on_list(trumo_path(), list, std::move(args));
}

struct Case {
  std::vector<std::string> args;
  std::string out;
};

// Runs each case, in the folder `cwd` when one is given, and expects the
// status and its text: the output and nothing on standard error, or with
// status 1 the message alone (see wrote).
void expect_runs(const std::vector<Case>& cases, int status, const std::string& cwd = "") {
  for (const Case& c : cases) {
    ProgramRun run{c.args};
    run.cwd = cwd;
    ProgramResult r = run_program(trumo_path(), run);
    std::string shown = ::testing::PrintToString(c.args).substr(0, 200);
    EXPECT_EQ(r.status, status) << shown;
    if (status == 1) {
      EXPECT_TRUE(wrote(r, "", c.out)) << shown;
    } else {
      EXPECT_EQ(r.out, c.out) << shown;
      EXPECT_EQ(r.err, "") << shown;
    }
  }
}

// Runs each case on the list, given with -f, and expects its sets and status 0.
void expect_sets(const std::string& list, std::vector<Case> cases) {
  TempDir dir;
  std::string path = dir.file("list.lst", list);
  for (Case& c : cases) c.args.insert(c.args.begin(), {"-f", path});
  expect_runs(cases, 0);
}

TEST(Sets, TheWorkedExamples) {
  const std::string three = "en list\nen silt\nit lens\n";
  expect_sets(example_list, {
                                {{"listen", "2"}, three},
                                {{"listen"}, three},
                                {{"listen", "1"}, "listen\n"},
                                {{"listen", "3"}, ""},
                                {{"listen", "1-2-3"}, ""},
                                {{"listen", "7"}, ""},
                                {{"listen", "4-2"}, "list en\nsilt en\nlens it\n"},
                                {{"listen", "2-4"}, three},
                                {{"-t", "listen", "2"}, "en\tlist\nen\tsilt\nit\tlens\n"},
                                {{"-s", "listen", "2"}, three},
                                {{"LiStEn", "2"}, three},
                                {{"l-i-s-t-e-n", "2"}, three},
                                // A wild letter may stand for one that another word has used.
                                {{"li?ten", "2"}, three + "tin lie\n"},
                                {{"li.ten", "2"}, three + "tin lie\n"},
                                {{"liste?", "2-4"}, three},
                            });
  expect_sets(lensto_list, {
                               {{"lensto", "2"}, "to lens\nne lost\non lest\n"},
                               {{"-s", "lensto", "2"}, "lens to\nlost ne\nlest on\n"},
                           });
  // A word may be used twice when the letters allow, but a length asked for
  // twice needs two candidates of that length.
  expect_sets("tar\n", {
                           {{"tartar", "2"}, "tar tar\n"},
                           {{"tartar"}, "tar tar\n"},
                           {{"tartar", "3-3"}, ""},
                       });
}

TEST(Sets, OrderCountsAndLengthsOnOneChain) {
  // Chain order: a b c d ab cd abc bcd; abcd alone uses every letter.
  expect_sets(abcd_list, {
                             {{"abcd"}, "a b c d\na b cd\na bcd\nc d ab\nd abc\nab cd\n"},
                             {{"abcd", "1"}, "abcd\n"},
                             {{"abcd", "2"}, "a bcd\nd abc\nab cd\n"},
                             {{"abcd", "3"}, "a b cd\nc d ab\n"},
                             {{"abcd", "4"}, "a b c d\n"},
                             {{"abcd", "5"}, ""},
                             {{"abcd", "1-3"}, "a bcd\nd abc\n"},
                             {{"abcd", "3-1"}, "bcd a\nabc d\n"},
                             {{"abcd", "1-1-2"}, "a b cd\nc d ab\n"},
                             {{"abcd", "2-1-1"}, "cd a b\nab c d\n"},
                             {{"abcd", "1-2-1"}, "a cd b\nc ab d\n"},
                             {{"abcd", "2+2"}, "ab cd\n"},
                             {{"abcd", "2=2"}, "ab cd\n"},
                             {{"-s", "abcd", "2-1-1"}, "cd a b\nab c d\n"},
                             {{"-s", "abcd", "3"}, "a b cd\nab c d\n"},
                             {{"-s", "abcd"}, "a b c d\na b cd\na bcd\nab c d\nabc d\nab cd\n"},
                         });
}

TEST(Sets, WordsAsTheListWritesThem) {
  expect_sets("Don't\ngo\n", {{{"dontgo", "2"}, "go Don't\n"}});
  // Equal letters, two candidates; a repeated line is two candidates too.
  expect_sets("Polish\nit\npolish\nit\n", {
                                              {{"polishit", "2"}, "it Polish\nit polish\nit Polish\nit polish\n"},
                                              {{"-s", "polishit", "2"}, "it Polish\nit polish\nit Polish\nit polish\n"},
                                          });
  // Wild letters stand for letters the set has once already.
  expect_sets("sees\ntat\n", {
                                 {{"se??", "1"}, "sees\n"},
                                 {{"ta?", "1"}, "tat\n"},
                                 {{"ta", "1"}, ""},
                             });
  // Digits and codes above 127 are letters; upper case counts as lower
  // case. A code above 127 is only itself; the Windows build reads a line
  // that is not UTF-8 in the ANSI code page, where \xc9 is É, which folds
  // to é.
  expect_sets("r2d2\nR2\nd2\n\xe9t\xe9\n", {
                                               {{"r2d2"}, "R2 d2\n"},
                                               {{"R2D2", "1"}, "r2d2\n"},
                                               {{"\xe9t\xe9", "1"}, "\xe9t\xe9\n"},
                                               {{"\xc9T\xc9", "1"}, under_emulator() ? "\xe9t\xe9\n" : ""},
                                           });
}

// Words of French, German and Spanish lists in UTF-8: a character is one
// letter, case folds beyond ASCII (ß stays itself), -a compares base
// letters, punctuation beyond ASCII is printed but not counted, and -s
// orders by the codes of the letters.
TEST(Sets, UnicodeWordsOfRealLists) {
  const std::string list = "été\nÉtat\nthé\ntête\nl’été\nStraße\nÄrger\nniño\nno\nni\nes\n";
  expect_sets(list, {
                        {{"strasse", "1"}, ""},
                        {{"nino", "1"}, ""},
                        {{"?tat", "1"}, "État\n"},
                        {{"-a", "nino", "1"}, "niño\n"},
                        {{"-a", "ete", "1"}, "été\n"},
                        {{"-a", "ninoes"}, "no ni es\nes niño\n"},
                    });
  // The base letter of İ is I, which folds to i.
  expect_sets("İ\nI\ni\n", {{{"-a", "i", "1"}, "İ\nI\ni\n"}, {{"i", "1"}, "I\ni\n"}});
  expect_sets(list, {
                        {{"ÉTÉ", "1"}, "été\n"},
                        {{"ÄRGER", "1"}, "Ärger\n"},
                        {{"straße", "1"}, "Straße\n"},
                        {{"lÉté", "1"}, "l’été\n"},
                        {{"ététête", "2"}, "été tête\n"},
                        {{"-s", "ététête", "2"}, "tête été\n"},
                    });
}

// A letter written as a base letter and combining marks is the letter
// they compose to, in the letters and in the list; -a then drops the
// accent.
TEST(Sets, DecomposedLettersAreTheLettersTheyCompose) {
  const std::string decomposed = "e\u0301cole", precomposed = "\u00e9cole";
  const std::string list = decomposed + "\n" + precomposed + "\necole\nol\ne\u0301ce\n";
  expect_sets(list, {
                        {{precomposed, "1"}, decomposed + "\n" + precomposed + "\n"},
                        {{decomposed, "1"}, decomposed + "\n" + precomposed + "\n"},
                        {{"-a", decomposed, "1"}, list.substr(0, list.find("ol\n"))},
                        {{decomposed, "2"}, "ol e\u0301ce\n"},
                    });
}

TEST(Sets, NothingToSearchIsQuiet) {
  expect_sets(example_list, {
                                {{"xyz"}, ""},
                                {{"xyz", "1"}, ""},
                                {{"listen", "3-3"}, ""},  // no three-letter pair
                                {{"listen", "1-5"}, ""},  // no five-letter word
                            });
  expect_sets("", {{{"listen"}, ""}});
}

TEST(CommandLine, NumbersBeforeAndAfterTheLetters) {
  const std::string all = "a b c d\na b cd\na bcd\nc d ab\nd abc\nab cd\n";
  const std::string up_to_two = "a b c d\na b cd\nc d ab\nab cd\n";
  expect_sets(abcd_list, {
                             {{"2", "abcd"}, "ab cd\n"},  // min_len 2
                             {{"2+", "abcd"}, "ab cd\n"},
                             {{"2=", "abcd"}, "ab cd\n"},
                             {{"2-", "abcd"}, up_to_two},  // max_len 2
                             {{"abcd", "2-"}, up_to_two},  // a trailing sign is a range after the letters too
                             {{"abcd", "2+"}, "ab cd\n"},
                             {{"abcd", "1="}, "a b c d\n"},
                             {{"1-2", "abcd"}, up_to_two},  // a range before the letters ...
                             {{"1+2", "abcd"}, up_to_two},
                             {{"1=2", "abcd"}, up_to_two},
                             {{"2-1", "abcd"}, ""},  // a range whose lower end is above its upper
                             {{"3-", "abcd"}, all},
                             {{"abcd", "0"}, all},
                             {{"0", "abcd"}, all + "abcd\n"},  // min_len 0 leaves room for a word of every letter
                             {{"100", "abcd"}, all},           // 100 is the letters, then abcd replaces it
                             {{"1-2-3", "abcd"}, all},         // no range, so the letters, then replaced
                             {{"1-x", "abcd"}, all},
                             {{"1-100", "abcd"}, all},
                             {{"abcd", "3", "1-3"}, "a bcd\nd abc\n"},  // a list replaces a count
                             {{"2", "abcd", "2"}, "ab cd\n"},
                             {{"abcd", "2-1", "3-1"}, "bcd a\nabc d\n"},  // a list replaces a list
                             // Numbers too large for an int are the largest int.
                             {{"4294967298", "abcd"}, all},
                             {{"abcd", "4294967298"}, ""},  // the letters 4294967298, not 2 words
                         });
  // A number of more than two digits after the letters is a letters set of
  // digits; the letters of the list's example replace a leading one.
  expect_sets(example_list + "0\n10\n", {
                                            {{"listen", "100"}, "0 10\n"},
                                            {{"100", "listen"}, "en list\nen silt\nit lens\n"},
                                        });
}

TEST(CommandLine, ListsOfWordLengths) {
  // After the first entry any sign may join; an entry may carry a sign of
  // its own, and an entry without digits is 0.
  expect_sets(abcd_list, {
                             {{"abcd", "1+3"}, "a bcd\nd abc\n"},
                             {{"abcd", "1=3"}, "a bcd\nd abc\n"},
                             {{"abcd", "1-1+2"}, "a b cd\nc d ab\n"},
                             {{"abcd", "1-2-+1"}, "a cd b\nc ab d\n"},
                             {{"abcd", "5-1--2"}, ""},                // entries 5, 1 and -2: no word of -2 letters
                             {{"abcd", "5-+-1"}, ""},                 // no list: the letters 5 and 1
                             {{"abcd", "4-0"}, ""},                   // entries 4 and 0
                             {{"abcd", "1-3x-9"}, "a bcd\nd abc\n"},  // the list ends at the x
                             {{"abcd", "4-x"}, ""},                   // 4 and an empty entry, 0
                         });
}

TEST(CommandLine, OptionGroupsAndListNames) {
  TempDir dir;
  for (const char* name : {"s", "words", "-s"}) dir.file(name, lensto_list);
  const std::string plain = "to lens\nne lost\non lest\n";
  const std::string sorted = "lens to\nlost ne\nlest on\n";
  const std::string sorted_tabs = "lens\tto\nlost\tne\nlest\ton\n";
  expect_runs(
      {
          {{"-fs", "lensto", "2"}, plain},  // the list named s
          {{"-sf", "words", "lensto", "2"}, sorted},
          {{"-f", "-s", "lensto", "2"}, plain},  // the list named -s
          {{"-f", "s", "-s", "lensto", "2"}, sorted},
          {{"-fs", "-fwords", "-s", "lensto", "2"}, sorted},  // the later list counts
          {{"-st", "-f", "s", "lensto", "2"}, sorted_tabs},
          {{"-s/t", "-fs", "lensto", "2"}, sorted_tabs},
          {{"-fs", "-t", "-s", "lensto", "2"}, sorted_tabs},
          // "/" begins an option group on Windows only; elsewhere the
          // argument is the letters, whose slash is no letter.
          {{"/s/t", "-fs", "lensto", "2"}, under_emulator() ? sorted_tabs : plain},
          {{"-", "-fs", "lensto", "-", "2"}, plain},  // a lone - is passed over, and on Windows a lone /
          {{"-", under_emulator() ? "/fs" : "-fs", "lensto", under_emulator() ? "/" : "-", "2"}, plain},
      },
      0, dir.path());
}

TEST(CommandLine, WhereTheListComesFrom) {
  // Standard input when it is redirected, or named "-"; an empty name is no name.
  EXPECT_EQ(trumo({"lensto", "2"}, lensto_list).out, "to lens\nne lost\non lest\n");
  EXPECT_EQ(trumo({"-f", "-", "lensto", "2"}, lensto_list).out, "to lens\nne lost\non lest\n");
  EXPECT_EQ(trumo({"-f", "", "lensto", "2"}, lensto_list).out, "to lens\nne lost\non lest\n");

  // word.lst beside the program when standard input is a terminal, also
  // through a leading '='.
  ProgramRun at_terminal{{"documentation", "1"}};
  use_terminal_input(at_terminal);
  ProgramResult r = run_program(trumo_path(), at_terminal);
  EXPECT_EQ(r.out, "documentation\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(trumo({"-f", "=word.lst", "documentation", "1"}).out, "documentation\n");
  // The null device holds no list either: a script with no terminal gets the default.
  ProgramRun from_null{{"documentation", "1"}};
  from_null.stdin_path = "/dev/null";
  EXPECT_EQ(run_program(trumo_path(), from_null).out, "documentation\n");
  r = trumo({"-f=nosuch.lst", "documentation"});
  EXPECT_TRUE(wrote(r, "", "Error: unable to open \"" + path_seen_by_program(build_dir() + "/nosuch.lst") + "\".\n"));
  EXPECT_EQ(r.status, 1);
}

// Lines typed at a terminal end with one end-of-input key, as for cat.
TEST(PosixCommandLine, OneEndOfInputEndsATypedList) {
  ProgramRun typed{{"-f", "-", "tacdog", "2"}, "cat\ndog\n"};
  typed.stdin_terminal = true;  // the helper types one end-of-input after the lines
  ProgramResult r = run_program(trumo_path(), typed);
  EXPECT_EQ(r.out, "cat dog\n");
  EXPECT_EQ(r.status, 0);
}

// Letters reach the program as typed, even where files match them.
// "--" ends the options: "-listen" after it is letters, its "-" no letter.
TEST(CommandLine, DoubleDashEndsTheOptions) {
  expect_sets(example_list, {{{"--", "-listen", "2"}, "en list\nen silt\nit lens\n"},
                             {{"-t", "--", "-listen", "2"}, "en\tlist\nen\tsilt\nit\tlens\n"}});
}

TEST(CommandLine, WildcardsAreNotExpandedToFileNames) {
  TempDir dir, elsewhere;
  for (const char* name : {"abcd", "abed"}) dir.file(name, "");
  std::string list = elsewhere.file("list.lst", "abcd\nabed\nabbd\n");
  expect_runs({{{"-f", list, "ab?d", "1"}, "abcd\nabed\nabbd\n"}}, 0, dir.path());
}

TEST(Help, TextsAsTheyStand) {
  expect_runs(
      {
          {{}, banner + usage},
          {{"--help"}, banner + usage},
          {{"--help", "x"}, banner + usage},
          {{"--help", "-x"}, banner + usage},
          {{"-?"}, banner + usage},
          {{"listen", "-s?"}, banner + usage},
          {{"listen", "2", "-?", "-x"}, banner + usage},
          {{"--version"}, banner},
          {{"--version", "-x"}, banner},
      },
      0);
}

TEST(Errors, MessagesAndStatuses) {
  TempDir dir;
  std::string list = dir.file("list.lst", example_list);
  expect_runs(
      {
          {{"-f"}, "Error: missing filename.\n"},
          {{"listen", "-f"}, "Error: missing filename.\n"},
          {{"-sf"}, "Error: missing filename.\n"},
          {{"-x"}, "Error: unknown option '-x'.\n"},
          {{"-s", "-tx", "listen"}, "Error: unknown option 'x' in '-tx'.\n"},
          {{"-S"}, "Error: unknown option '-S'.\n"},
          {{"-3", "listen"}, "Error: unknown option '-3'.\n"},
          {{"x", "--help"}, "Error: unknown option '--help'.\n"},
          {{"x", "--version"}, "Error: unknown option '--version'.\n"},
          {{"--helpx"}, "Error: unknown option '--helpx'.\n"},
          {{"-s"}, "Error: missing letters.\n"},
          {{"-f", list, "2", "3-"}, "Error: missing letters.\n"},
          {{"-f", list}, "Error: missing letters.\n"},
          {{"-f", list, "listen", "2-3"}, "Error: word lengths (5) don't agree with letters (6).\n"},
          {{"-f", list, "listen", "3-3-3"}, "Error: word lengths (9) don't agree with letters (6).\n"},
          {{"-f", list, "abcd", "1-2"}, "Error: word lengths (3) don't agree with letters (4).\n"},
          {{"-f", list, "abcd", "3-x"}, "Error: word lengths (3) don't agree with letters (4).\n"},
          // An entry too large for an int is the largest int, and the sum is not cut.
          {{"-f", list, "abcd", "1-4294967299"}, "Error: word lengths (2147483648) don't agree with letters (4).\n"},
          {{"-f", list, "abcd", "1-4294967299-4294967299"},
           "Error: word lengths (4294967295) don't agree with letters (4).\n"},
          // The list is opened before the letters are looked at.
          {{"-f", "/nonexistent/list.lst", "listen", "2-3"}, "Error: unable to open \"/nonexistent/list.lst\".\n"},
          {{"-f", "/nonexistent/list.lst"}, "Error: missing letters.\n"},
      },
      1);
  // An option letter beyond ASCII is named whole.
  expect_runs({{{"-sé"}, "Error: unknown option 'é' in '-sé'.\n"}}, 1);
}

TEST(Errors, ALineTooLongForTheReader) {
  ProgramResult r = trumo_on("en\n" + std::string(99, 'x') + "\nlist\n", {"listen"});
  EXPECT_TRUE(wrote(r, "", "Error: word too long (buffer overflow).\n"));
  EXPECT_EQ(r.status, 1);
  // A carriage return that ends the list is a character of its last line.
  for (const char* letters : {"listen", "x"}) {
    r = trumo_on("en\nlist\n" + std::string(98, 'x') + "\r", {letters});
    EXPECT_TRUE(wrote(r, "", "Error: word too long (buffer overflow).\n")) << letters;
    EXPECT_EQ(r.status, 1) << letters;
  }
  r = trumo_on("en\n" + std::string(98, 'x') + "\nlist\n", {"listen"});
  EXPECT_EQ(r.out, "en list\n");
  EXPECT_EQ(r.status, 0);
}

// A letters set has room for 100 letters and wild letters, and a list of
// word lengths for 100 entries.
TEST(Limits, OneHundredLettersAndLengths) {
  std::string hundred(100, 'a');
  std::string ones = "1";
  for (int i = 1; i < 100; ++i) ones += "-1";
  std::string a_hundred_times = "a";
  for (int i = 1; i < 100; ++i) a_hundred_times += " a";
  expect_sets("a\n", {
                         {{hundred}, a_hundred_times + "\n"},
                         {{std::string(99, 'a') + "?"}, a_hundred_times + "\n"},
                         {{hundred, ones}, ""},  // a single candidate of one letter
                     });
  expect_sets(std::string(50, 'a') + "\n",
              {{{hundred, "2"}, std::string(50, 'a') + " " + std::string(50, 'a') + "\n"}});

  TempDir dir;
  std::string list = dir.file("list.lst", "a\n");
  expect_runs(
      {
          {{"-f", list, std::string(101, 'a')}, "Error: too many letters (at most 100).\n"},
          {{"-f", list, std::string(101, '?')}, "Error: too many letters (at most 100).\n"},
          {{"-f", list, std::string(60, 'a') + std::string(41, '.')}, "Error: too many letters (at most 100).\n"},
          // 300 of one letter would wrap an 8-bit count round to 44.
          {{"-f", list, std::string(300, 'a'), "1"}, "Error: too many letters (at most 100).\n"},
          {{"-f", list, hundred, ones + "-1"}, "Error: too many word lengths (at most 100).\n"},
          {{"-f", list, hundred, ones + "-0-0-0"}, "Error: too many word lengths (at most 100).\n"},
      },
      1);
}

// A plain number after a list of word lengths replaces the list, as a later
// list replaces a number.
TEST(Limits, TheLaterWordsArgumentWins) {
  expect_sets(example_list, {
                                {{"listen", "4-2", "2"}, "en list\nen silt\nit lens\n"},
                                {{"listen", "4-2", "0"}, "en list\nen silt\nit lens\n"},
                                {{"listen", "4-2", "1"}, "listen\n"},
                                {{"listen", "1-2-3", "3"}, ""},
                                {{"listen", "1", "4-2"}, "list en\nsilt en\nlens it\n"},
                            });
}

TEST(Output, FailuresAreErrorsAndAClosedPipeIsQuiet) {
  // 100000 candidates ab, and every pair of them a set.
  std::string many;
  for (int i = 0; i < 100000; ++i) many += "ab\n";
  TempDir dir;
  std::string list = dir.file("many.lst", many);
  ProgramRun full{{"-f", list, "abab"}};
  full.stdout_path = "/dev/full";
  ProgramResult r = run_program(trumo_path(), full);
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.err.starts_with("Error: unable to write the output: ")) << r.err;
  EXPECT_EQ(r.out, "");

  // Far more output than a pipe holds, to a reader that stops after one line.
  r = run_program("/bin/sh",
                  ProgramRun{{"-c", shell_command(trumo_path()) + " -f " + shell_quote(list) + " abab | head -1"}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "ab ab\n");
  EXPECT_EQ(r.err, "");
}

}  // namespace
