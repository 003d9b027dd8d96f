// End-to-end runs of the built pexa: help texts, command-line forms, where
// the list comes from, messages, statuses and output failures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "build_config.h"
#include "helpers.h"
#include "pty_session.h"
#include "run_program.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::string pexa_path() { return program_path("pexa"); }
std::string default_list() { return build_dir() + "/word.lst"; }

std::string fixture(const std::string& name) {
  return help_seen_from_program(read_file(std::string(PEXA_FIXTURES) + "/" + name));
}

ProgramResult pexa(std::vector<std::string> args, const std::string& input = "") {
  return run_program(pexa_path(), ProgramRun{std::move(args), input});
}

// A run on a list given as text, through -f.
ProgramResult pexa_on(const std::string& list, std::vector<std::string> args) {
  return run_on_list(pexa_path(), list, std::move(args));
}

TEST(Help, TextsAsTheyStand) {
  std::string banner_text = pexa({"--version"}).out;
  EXPECT_EQ(banner_text, "Pexalon " BANNER_CREDIT "\nVersion " SUITE_VERSION ", " BANNER_DATE "\n" BANNER_HOME "\n");

  struct Case {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{}, banner_text + fixture("usage.txt")},
      {{"--help"}, banner_text + fixture("usage.txt")},
      {{"-?"}, banner_text + fixture("usage.txt")},
      {{"5", "-?q", "-x"}, banner_text + fixture("usage.txt")},
      {{"-?v"}, banner_text},
      {{"-?x"}, fixture("examples.txt")},
      {{"-b?x"}, fixture("examples.txt")},
      {{"-?w"}, fixture("equivalents.txt")},
      {{"--help", "-x"}, banner_text + fixture("usage.txt")},
  };
  for (const Case& c : cases) {
    ProgramResult r = pexa(c.args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.out) << ::testing::PrintToString(c.args);
    EXPECT_EQ(r.err, "");
  }
}

TEST(Errors, MessagesStatusesAndTheirOrder) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"5", "--help"}, "Error: unknown option '--help'.\n"},
      {{"-x"}, "Error: unknown option '-x'.\n"},
      {{"-bx", "abc"}, "Error: unknown option 'x' in '-bx'.\n"},
      {{"-f"}, "Error: missing filename.\n"},
      {{"abc", "-f"}, "Error: missing filename.\n"},
      {{"-b"}, "Error: missing pattern.\n"},
      {{"!"}, "Error: missing pattern.\n"},
      {{"-1", "5"}, "Error: missing pattern.\n"},
      {{"-x", "-f"}, "Error: unknown option '-x'.\n"},
      {{"-f", "/nonexistent/list", "["}, "Error: unable to open \"/nonexistent/list\".\n"},
      {{"-f", "/nonexistent/list"}, "Error: missing pattern.\n"},
      {{"-f", "/tmp", "5"}, "Error: unable to open \"/tmp\".\n"},
      {{"-f", std::string(5000, 'n'), "5"}, "Error: unable to open \"" + std::string(5000, 'n') + "\".\n"},
      {{"-f", default_list(), "["}, "Error: set missing ']'.\n"},
  };
  for (const Case& c : cases) {
    ProgramResult r = pexa(c.args);
    EXPECT_EQ(r.status, 1) << ::testing::PrintToString(c.args);
    EXPECT_TRUE(wrote(r, "", c.message)) << ::testing::PrintToString(c.args);
  }
  // An option letter beyond ASCII is named whole.
  EXPECT_TRUE(wrote(pexa({"-bé"}), "", "Error: unknown option 'é' in '-bé'.\n"));
  EXPECT_TRUE(wrote(pexa({"--verbose", "5"}), "", "Error: unknown option '--verbose'.\n"));
}

// A message is no result: a pipeline, a command substitution and a
// redirection of standard error see it as a shell script's author expects,
// and where both streams go to one pipe or terminal the results written
// before the message come first. (The Windows build writes its messages
// among the results.)
TEST(PosixErrors, MessagesStayOutOfTheResults) {
  TempDir dir;
  const std::string list = dir.file("long.lst", "ok\n" + std::string(99, 'x') + "\n");
  const std::string missing = "Error: unable to open \"/missing/list\".\n";
  const std::string too_long = "Error: word too long (buffer overflow).\n";
  struct Case {
    std::string command;  // PEXA and ZUBO stand for the programs, LIST for the list
    std::string out, err;
    int status;
  } cases[] = {
      {"PEXA -f /missing/list 5 | sort | uniq -c", "", missing, 0},
      {"echo \"[$(PEXA -f /missing/list word)]\"", "[]\n", missing, 0},
      {"PEXA -f LIST '[abc' | ZUBO -c", "", "Error: set missing ']'.\n", 0},
      {"PEXA -f /missing/list 5 2>/dev/null", "", "", 1},
      {"PEXA -f LIST 2 2>&1", "ok\n" + too_long, "", 1},
      {"PEXA -f LIST 2 2>&1 | cat", "ok\n" + too_long, "", 0},
  };
  for (Case& c : cases) {
    std::string command = c.command;
    for (auto [name, replacement] : {std::pair<std::string, std::string>{"PEXA", shell_command(pexa_path())},
                                     {"ZUBO", shell_command(program_path("zubo"))},
                                     {"LIST", shell_quote(list)}})
      if (size_t at = command.find(name); at != std::string::npos) command.replace(at, name.size(), replacement);
    ProgramResult r = run_program("/bin/sh", ProgramRun{{"-c", command}});
    EXPECT_EQ(r.out, c.out) << c.command;
    EXPECT_EQ(r.err, c.err) << c.command;
    EXPECT_EQ(r.status, c.status) << c.command;
  }

  PtySession session = start_on_pty(pexa_path(), {"-f", list, "2"}, PtyOptions{});
  termios after;
  EXPECT_EQ(exit_status(finish(session, after)), 1);
  EXPECT_EQ(session.screen, on_terminal("ok\n" + too_long));
}

// A folder as standard input.
TEST(PosixErrors, AListThatCannotBeReadIsAnError) {
  // Standard input redirected from a folder opens, but every read fails.
  ProgramResult r = run_program("/bin/sh", ProgramRun{{"-c", shell_command(pexa_path()) + " -f - 5 < /tmp"}});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(wrote(r, "", "Error: unable to read the word list.\n"));
}

// Root too, once without its power to read every file.
TEST(Errors, UnreadableFileCannotBeOpened) {
  TempDir dir;
  std::string path = dir.file("secret.lst", "word\n");
  fs::permissions(path, fs::perms::none);
  ProgramRun run{{"-f", path, "4"}};
  run.without_file_override = true;
  EXPECT_TRUE(wrote(run_program(pexa_path(), run), "", "Error: unable to open \"" + path + "\".\n"));
}

const char* sample = "a\nab\nabc\nabcd\nabcde\nabcdef\nabcdefg\nxyzzy\n";

TEST(Ranges, FormsAndTheirSum) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> out;
  } cases[] = {
      {{"5"}, {"abcde", "xyzzy"}},
      {{"2-"}, {"a", "ab"}},
      {{"6+"}, {"abcdef", "abcdefg"}},
      {{"3+4"}, {"abc", "abcd"}},
      {{"3-4"}, {"abc", "abcd"}},
      {{"5+", "6-"}, {"abcde", "abcdef", "xyzzy"}},
      {{"7-5"}, {}},
      {{"!", "5"}, {"abcde", "xyzzy"}},
      // On Windows a difference search for three letters, which only xyz
      // would pass; elsewhere "/3" is a pattern, and the later one counts.
      {{"/3", "abc"}, under_emulator() ? std::vector<std::string>{} : std::vector<std::string>{"abc"}},
      {{"-", "abc"}, {"abc"}},
      {{"abc", "abcd"}, {"abcd"}},
      {{"-s", "-S", "2-"}, {"ab", "a"}},
  };
  for (const Case& c : cases) {
    ProgramResult r = pexa_on(sample, c.args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(lines_of(r.out), c.out) << ::testing::PrintToString(c.args);
  }
}

TEST(Ranges, NumbersThatAreNoRangeArePatterns) {
  const char* list = "all\nsee\nabc\nax\nox\nmississippi\n";
  EXPECT_EQ(lines_of(pexa_on(list, {"100"}).out), (std::vector<std::string>{"all", "see"}));
  EXPECT_EQ(lines_of(pexa_on(list, {"5x"}).out), (std::vector<std::string>{"ax", "ox"}));
  EXPECT_EQ(lines_of(pexa_on(list, {"3-x"}).out), (std::vector<std::string>{}));
  // Ten and more digit options add up without overflow; the count is then
  // lowered to the word's length.
  ProgramResult r = pexa_on("bear\nxyzw\n", {"-99999999999999", "bear"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "xyzw\n");
}

TEST(ListLocation, FileStandardInputAndTheDefault) {
  TempDir dir;
  std::string path = dir.file("one.lst", "one\ntwo\nthree\n");
  std::string other = dir.file("other.lst", "four\n");
  EXPECT_EQ(pexa({"-f" + path, "3"}).out, "one\ntwo\n");
  EXPECT_EQ(pexa({"-f", other, "-f", path, "3"}).out, "one\ntwo\n");
  // Redirected standard input is the list when no -f is given, and with -f -.
  EXPECT_EQ(pexa({"3"}, "six\nseven\n").out, "six\n");
  EXPECT_EQ(pexa({"-f", "-", "5"}, "six\nseven\n").out, "seven\n");
  EXPECT_EQ(pexa({"-f", "", "5"}, "six\nseven\n").out, "seven\n");

  // -f - reads standard input even when it is a terminal: nothing typed.
  ProgramRun typed{{"-f", "-", "3"}};
  use_terminal_input(typed);
  ProgramResult r = run_program(pexa_path(), typed);
  EXPECT_EQ(r.status, 0);
}

// Lines typed at a terminal end with one end-of-input key, as for cat.
TEST(PosixListLocation, OneEndOfInputEndsATypedList) {
  ProgramRun typed{{"-f", "-", "3"}, "cat\nhorse\ndog\n"};
  typed.stdin_terminal = true;  // the helper types one end-of-input after the lines
  ProgramResult r = run_program(pexa_path(), typed);
  EXPECT_EQ(r.out, "cat\ndog\n");
  EXPECT_EQ(r.status, 0);
}

size_t count_lines_of_length(const std::string& path, size_t length) {
  std::ifstream in(path);
  size_t n = 0;
  for (std::string line; std::getline(in, line);) n += line.size() == length;
  return n;
}

TEST(ListLocation, DefaultListBesideTheProgramFromAnyFolder) {
  ProgramRun run{{"5"}};
  use_terminal_input(run);
  run.cwd = "/";
  ProgramResult r = run_program(pexa_path(), run);
  EXPECT_EQ(r.status, 0);
  size_t expected = count_lines_of_length(default_list(), 5);
  EXPECT_GT(expected, 1000u);
  EXPECT_EQ(lines_of(r.out).size(), expected);

  // A copy elsewhere looks beside itself, and says where.
  TempDir temp;
  const std::string& dir = temp.path();
  std::string copy = dir + "/" + program_file("pexa");
  fs::copy_file(pexa_path(), copy);
  r = run_program(copy, run);
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(wrote(r, "", "Error: unable to open \"" + path_seen_by_program(dir + "/word.lst") + "\".\n"));
  // = stands for the program's folder.
  temp.file("mine.lst", "alpha\nbeta\n");
  EXPECT_EQ(run_program(copy, ProgramRun{{"-f", "=mine.lst", "4"}}).out, "beta\n");
  EXPECT_TRUE(wrote(run_program(copy, ProgramRun{{"-f=", "4"}}), "",
                    "Error: unable to open \"" + path_seen_by_program(dir + "/") + "\".\n"));
}

// Windows names the running program by the link it was started through.
TEST(PosixListLocation, ALinkFindsTheListBesideTheRealProgram) {
  ProgramRun run{{"5"}};
  use_terminal_input(run);
  TempDir dir;
  std::string link = dir.path() + "/pexa-link";
  fs::create_symlink(pexa_path(), link);
  ProgramResult r = run_program(link, run);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(lines_of(r.out).size(), count_lines_of_length(default_list(), 5));
}

// Standard input is the list only when it is a file or a pipe; a terminal,
// the null device, another character device, a folder or a closed standard
// input leave the default list beside the program, as scripts and cron jobs
// run it.
TEST(ListLocation, StandardInputThatHoldsNoListMeansTheDefault) {
  size_t fives = count_lines_of_length(default_list(), 5);
  TempDir dir;
  std::string list = dir.file("six.lst", "six\nseven\nthree\n");
  struct Case {
    const char* redirect;
    size_t lines;  // on Linux; under Wine only character devices differ
  } cases[] = {
      {"< /dev/null", fives}, {"< /dev/zero", fives}, {"<&-", fives},
      {"< /tmp", fives},      {"< LIST", 2},          {"| cat LIST", 2},
  };
  for (const Case& c : cases) {
    std::string redirect = c.redirect;
    if (size_t at = redirect.find("LIST"); at != std::string::npos) redirect.replace(at, 4, shell_quote(list));
    if (under_emulator() && (redirect == "<&-" || redirect == "< /tmp")) continue;
    std::string command = redirect[0] == '|' ? redirect.substr(2) + " | " + shell_command(pexa_path()) + " 5"
                                             : shell_command(pexa_path()) + " 5 " + redirect;
    ProgramResult r = run_program("/bin/sh", ProgramRun{{"-c", command}});
    EXPECT_EQ(r.status, 0) << c.redirect;
    EXPECT_EQ(lines_of(r.out).size(), c.lines) << c.redirect << "\n" << r.out.substr(0, 200);
  }
}

// Patterns reach the program as typed, even where files match them.
// "--" ends the options: an argument after it that begins with "-" is a
// pattern. A word's leading punctuation is passed over, so no word matches
// "-ish".
TEST(CommandLine, DoubleDashEndsTheOptions) {
  const char* list = "-ish\nfish\na-b\n";
  struct Case {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"--", "-ish"}, ""},
      {{"-c", "--", "-?", "a-b"}, "a-b\n"},  // the later pattern counts
      {{"--", "--", "*ish"}, "ish\nfish\n"},
  };
  for (const Case& c : cases) {
    ProgramResult r = pexa_on(list, c.args);
    EXPECT_EQ(r.status, 0) << ::testing::PrintToString(c.args);
    EXPECT_EQ(r.out, c.out) << ::testing::PrintToString(c.args);
    EXPECT_EQ(r.err, "") << ::testing::PrintToString(c.args);
  }
}

TEST(CommandLine, WildcardsAreNotExpandedToFileNames) {
  TempDir dir, elsewhere;
  for (const char* name : {"bring", "sing", "abcd"}) dir.file(name, "");
  std::string list = elsewhere.file("list.lst", "bring\nsing\nabcd\nabed\nthing\n");
  ProgramRun run{{"-f", list, "*ing"}};
  run.cwd = dir.path();
  EXPECT_EQ(run_program(pexa_path(), run).out, "bring\nsing\nthing\n");
  run.args = {"-f", list, "ab?d"};
  EXPECT_EQ(run_program(pexa_path(), run).out, "abcd\nabed\n");
}

TEST(ListContents, LongLinesAndBinaryBytes) {
  ProgramResult r = pexa_on("ok\n" + std::string(99, 'x') + "\nlater\n", {"2"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(wrote(r, "ok\n", "Error: word too long (buffer overflow).\n"));

  // A carriage return that ends the list is a character of its last line,
  // whatever the range or the pattern.
  struct {
    std::vector<std::string> args;
    const char* before_error;
  } unended[] = {{{"98"}, ""}, {{"97"}, ""}, {{"2"}, "ab\n"}, {{"ab"}, "ab\n"}, {{"-s", "2"}, "ab\n"}};
  for (const auto& c : unended) {
    r = pexa_on("ab\n" + std::string(98, 'x') + "\r", c.args);
    EXPECT_EQ(r.status, 1) << c.args[0];
    EXPECT_TRUE(wrote(r, c.before_error, "Error: word too long (buffer overflow).\n")) << c.args[0];
  }

  // Every byte but the line feed is kept as it is inside a line, NUL too.
  // The Windows build reads the list as text, where code 26 (Ctrl+Z) ends
  // it, as in the DOS builds; there the lines before that one come out.
  std::string list, before_26;
  for (int c = 0; c < 256; ++c) {
    if (c == '\n') continue;
    list += std::string("x") + static_cast<char>(c) + "y\n";
    if (c < 26) before_26 = list;
  }
  r = pexa_on(list, {"x*y"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, under_emulator() ? before_26 : list);
  // The codes above 127 are letters, each only itself. The Windows build
  // reads a line that is not UTF-8 in the ANSI code page instead, where
  // most of 0x80 to 0xBF are punctuation (tests/windows/ tries its lists).
  if (under_emulator()) return;
  std::string high;
  for (int c = 128; c < 256; ++c) high += static_cast<char>(c);
  r = pexa_on(high.substr(0, 64) + "\n" + high.substr(64) + "\n", {"64"});
  EXPECT_EQ(r.out, high.substr(0, 64) + "\n" + high.substr(64) + "\n");
  r = pexa_on(high.substr(0, 64) + "\n" + high.substr(64) + "\n", {high.substr(64, 1) + "*"});
  EXPECT_EQ(r.out, high.substr(64) + "\n");
}

// A letter written as a base letter and combining marks, or in Hangul
// jamo, is the letter they compose to, in the list and in the pattern, with
// accents ignored or not; the words are printed as the list has them.
TEST(ListContents, DecomposedLettersAreTheLettersTheyCompose) {
  const std::string decomposed = "e\u0301cole", precomposed = "\u00e9cole";
  const std::string list = decomposed + "\n" + precomposed + "\necole\n";
  const std::string both = decomposed + "\n" + precomposed + "\n", all = list;
  struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{precomposed}, both},
      {{decomposed}, both},
      {{"-a", precomposed}, all},
      {{"-a", decomposed}, all},
      {{"-a", "e\u0301\u0301cole"}, all},  // the second accent is left over: no letter
      {{"e\u0301\u0301cole"}, ""},         // else a letter of its own
      {{"?cole"}, all},
      {{";c\u00e9loe"}, both},
      {{"-1", "e\u0301coli"}, both},
      {{"-b", ";e\u0301col*"}, decomposed + "\t\t+e\n" + precomposed + "\t\t+e\n"},
  };
  for (const auto& c : cases) {
    ProgramResult r = pexa_on(list, c.args);
    EXPECT_EQ(r.status, 0) << c.args.back();
    EXPECT_EQ(r.out, c.out) << c.args.back();
  }
  // Korean stored as conjoining jamo is read in syllables.
  const std::string jamo = "\u1112\u1161\u11ab\u1100\u116e\u11a8\n\u1109\u1161\u1105\u1161\u11bc\n";
  EXPECT_EQ(pexa_on(jamo, {"\ud55c*"}).out, "\u1112\u1161\u11ab\u1100\u116e\u11a8\n");
  EXPECT_EQ(pexa_on(jamo, {"2"}).out, jamo);
  EXPECT_EQ(pexa_on(jamo, {"?\u1105\u1161\u11bc"}).out, "\u1109\u1161\u1105\u1161\u11bc\n");
}

TEST(Output, FailuresAreErrorsAndAClosedPipeIsQuiet) {
  ProgramRun full{{"-f", default_list(), "5"}};
  full.stdout_path = "/dev/full";
  ProgramResult r = run_program(pexa_path(), full);
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.err.starts_with("Error: unable to write the output: ")) << r.err;

  // A closed standard output is a write failure too.
  if (!under_emulator()) {
    r = run_program("/bin/sh",
                    ProgramRun{{"-c", shell_command(pexa_path()) + " -f " + shell_quote(default_list()) + " 5 >&-"}});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error: unable to write the output: Bad file descriptor.\n");
  }

  // More output than a pipe holds, to a reader that stops after one line.
  std::string many;
  for (int i = 0; i < 100000; ++i) many += "word\n";
  TempDir dir;
  std::string list = dir.file("many.lst", many);
  r = run_program("/bin/sh",
                  ProgramRun{{"-c", shell_command(pexa_path()) + " -f " + shell_quote(list) + " 4 | head -1"}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "word\n");
  EXPECT_EQ(r.err, "");

  // The same failures while lines held for -s and -S are printed, more of
  // them than the writer's buffer holds; the status is pexa's.
  std::string held;
  for (int i = 0; i < 200000; ++i) held += "ab\n";
  std::string held_list = dir.file("held.lst", held);
  struct {
    const char* options;
    const char* redirect;  // of pexa's output
    const char* pipe;      // of the subshell's
    bool quiet;
  } cases[] = {{"-s 1-2", "> /dev/full", "", false}, {"-S '*'", ">&-", "", false}, {"-s 1-2", "", "| head -1", true}};
  for (const auto& c : cases) {
    if (under_emulator() && std::string(c.redirect) != "> /dev/full") continue;
    std::string pexa_run =
        shell_command(pexa_path()) + " -f " + shell_quote(held_list) + " " + c.options + " " + c.redirect;
    ProgramRun run{{"-c", "(" + pexa_run + "; echo status $? >&2) " + c.pipe}};
    run.ignore_sigpipe = true;
    r = run_program("/bin/sh", run);
    std::string shown = std::string(c.options) + " " + c.redirect + c.pipe + "\n" + r.err;
    EXPECT_TRUE(r.err.ends_with("\nstatus 1\n") || (c.quiet && r.err == "status 1\n")) << shown;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), c.quiet ? 1 : 2) << shown;
    EXPECT_EQ(r.err.starts_with("Error: unable to write the output: "), !c.quiet) << shown;
  }
}

// Commands the help texts call equivalent give the same words.
TEST(DefaultList, EquivalentCommandsAgree) {
  std::vector<std::vector<std::string>> pairs[] = {
      {{"..;abcd"}, {"2", ";abcd"}}, {{";abcd.."}, {"6", ";abcd"}},  {{"......r;owkni."}, {"7", "*r;owkni"}},
      {{";abc/d*"}, {";3/abcd*"}},   {{"???????"}, {"7"}},           {{"-s", "?*??*"}, {"-s", "3+"}},
      {{"5-8", "?*?"}, {"5-8"}},     {{"-S", "*???"}, {"-S", "3+"}},
  };
  for (const auto& pair : pairs) {
    std::vector<std::string> a = pair[0], b = pair[1];
    a.insert(a.begin(), {"-f", default_list()});
    b.insert(b.begin(), {"-f", default_list()});
    ProgramResult ra = pexa(a), rb = pexa(b);
    EXPECT_EQ(ra.status, 0);
    EXPECT_FALSE(ra.out.empty()) << ::testing::PrintToString(pair[0]);
    EXPECT_EQ(ra.out, rb.out) << ::testing::PrintToString(pair[0]);
  }
}

// On plain lower-case words, positional patterns without digits select
// exactly the lines of the equivalent extended regular expression.
TEST(DefaultList, PositionalPatternsAgreeWithGrep) {
  std::pair<const char*, const char*> cases[] = {
      {"pre*in*d", "pre.*in.*d"},
      {"w..d..s", "w..d..s"},
      {"*ing", ".*ing"},
      {"[a-e]*[st]", "[a-e].*[st]"},
      {"*[!aeiou][!aeiou][!aeiou][!aeiou]*", ".*[^aeiou][^aeiou][^aeiou][^aeiou].*"},
      {"super*", "super.*"},
      {"*work*", ".*work.*"},
      {"w?ee?", "w.ee."},
      {"*q[!u]*", ".*q[^u].*"},
      {"*a*b*c*", ".*a.*b.*c.*"},
  };
  for (auto [pattern, regex] : cases) {
    ProgramResult p = pexa({"-f", default_list(), pattern});
    ProgramResult g = run_program("/bin/grep", ProgramRun{{"-xE", regex, default_list()}});
    EXPECT_EQ(p.status, 0);
    EXPECT_FALSE(p.out.empty()) << pattern;
    EXPECT_EQ(p.out, g.out) << pattern;
  }
}

}  // namespace
