// The Windows programs under Wine against this build, on the same lists:
// arguments beyond ASCII, a UTF-8 list of Bulgarian, French and German
// words, the same French and German words in Windows-1252, a list whose
// name is beyond ASCII, and what the console shows. Natively the cases
// skip: there is nothing to compare.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "code_page.h"
#include "helpers.h"
#include "pty_session.h"
#include "run_program.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

// French and German words, some of whose letters Windows-1252 has among
// the codes 128 to 159, where it is no Latin-1 (œ, the quotation mark ’).
const std::string LATIN_WORDS =
    "fête\nfêtes\nfete\nété\nétés\ntête\nthé\nÉtat\nl’été\ncœur\nCœur\nStraße\nStrasse\nÄrger\nFüße\nsüß\ngroß\n"
    "Öl\n";
const std::string BULGARIAN_WORDS = "котка\nкотки\nкотва\nкот\nток\nкто\nтоска\nножка\nЖаба\nжена\nЖираф\nжук\n";
const std::string NAME_BEYOND_ASCII = "слова-été.lst";

// The lists, in a folder of their own: utf8.lst, latin.lst (the Latin
// words in UTF-8), cp1252.lst (the same in Windows-1252) and the list
// with the name beyond ASCII (utf8.lst again).
struct Lists {
  TempDir dir;
  Lists() {
    dir.file("utf8.lst", BULGARIAN_WORDS + LATIN_WORDS);
    dir.file("latin.lst", LATIN_WORDS);
    dir.file("cp1252.lst", utf8_to_windows_1252(LATIN_WORDS));
    dir.file(NAME_BEYOND_ASCII, BULGARIAN_WORDS + LATIN_WORDS);
  }
};

// Which list a command reads. For `windows_1252` the Windows program reads
// cp1252.lst and this build latin.lst: the Windows program's output is to
// be this build's in Windows-1252.
enum class List { utf8, windows_1252, named, missing };

struct Command {
  const char* name;
  const char* program;
  List list;
  std::vector<std::string> args;
};
PRINT_CASE_BY_NAME(Command)

// The command's arguments with its list: after -f for pexa and trumo, at
// the end for zubo.
std::vector<std::string> arguments(const Command& c, bool windows) {
  std::string list;
  switch (c.list) {
    case List::utf8: list = "utf8.lst"; break;
    case List::windows_1252: list = windows ? "cp1252.lst" : "latin.lst"; break;
    case List::named: list = NAME_BEYOND_ASCII; break;
    case List::missing: list = "нет-" + NAME_BEYOND_ASCII; break;
  }
  std::vector<std::string> args = c.args;
  if (std::string(c.program) == "zubo") {
    args.push_back(list);
  } else {
    args.insert(args.begin(), {"-f", list});
  }
  return args;
}

ProgramResult run_in(const std::string& dir, const std::string& program, std::vector<std::string> args) {
  ProgramRun run{std::move(args)};
  run.cwd = dir;
  return run_program(program, run);
}

class SameAsLinux : public testing::TestWithParam<Command> {};

// What the Windows program writes, results and messages alike (it writes
// its messages among its results), is what this build writes.
TEST_P(SameAsLinux, ByteForByte) {
  if (!under_emulator()) GTEST_SKIP() << "compares the Windows programs under Wine with this build";
  const Command& c = GetParam();
  Lists lists;
  const ProgramResult linux = run_in(lists.dir.path(), native_program_path(c.program), arguments(c, false));
  const ProgramResult windows = run_in(lists.dir.path(), program_path(c.program), arguments(c, true));
  std::string expected = linux.out + linux.err;
  if (c.list == List::windows_1252) expected = utf8_to_windows_1252(expected);
  EXPECT_NE(linux.out + linux.err, "");  // each command finds something, or says why not
  EXPECT_EQ(windows.out + windows.err, expected);
  EXPECT_EQ(windows.status, linux.status);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, SameAsLinux,
    testing::Values(Command{"pexa_cyrillic_word", "pexa", List::utf8, {"котка"}},
                    Command{"pexa_cyrillic_prefix", "pexa", List::utf8, {"Ж*"}},
                    Command{"pexa_cyrillic_letters", "pexa", List::utf8, {";тко"}},
                    Command{"pexa_cyrillic_one_letter_off", "pexa", List::utf8, {"-1", "котка"}},
                    Command{"pexa_cyrillic_balances", "pexa", List::utf8, {"-b", ";/кот?"}},
                    Command{"pexa_accented_word", "pexa", List::utf8, {"fête"}},
                    Command{"pexa_accents_ignored", "pexa", List::utf8, {"-a", "fete"}},
                    Command{"pexa_sharp_s", "pexa", List::utf8, {"straße"}},
                    Command{"pexa_capitals_beyond_ascii", "pexa", List::utf8, {"ÉTAT"}},
                    Command{"trumo_cyrillic", "trumo", List::utf8, {"кот", "1"}},
                    Command{"trumo_accented", "trumo", List::utf8, {"étés", "1"}},
                    Command{"trumo_two_accented_sorted", "trumo", List::utf8, {"-s", "ététête", "2"}},
                    Command{"zubo_utf8", "zubo", List::utf8, {"-c", "-w", "40"}},
                    Command{"cp1252_accented_word", "pexa", List::windows_1252, {"fête"}},
                    Command{"cp1252_wildcard_for_sharp_s", "pexa", List::windows_1252, {"stra?e"}},
                    Command{"cp1252_accents_ignored", "pexa", List::windows_1252, {"-a", "fete"}},
                    Command{"cp1252_capitals", "pexa", List::windows_1252, {"FÊTE"}},
                    Command{"cp1252_oe_ligature", "pexa", List::windows_1252, {"c?ur"}},
                    Command{"cp1252_quotation_mark_is_punctuation", "pexa", List::windows_1252, {"lété"}},
                    Command{"cp1252_balances", "pexa", List::windows_1252, {"-b", ";fte*"}},
                    Command{"cp1252_trumo", "trumo", List::windows_1252, {"étés", "1"}},
                    Command{"cp1252_trumo_capitals", "trumo", List::windows_1252, {"CŒUR", "1"}},
                    Command{"cp1252_zubo", "zubo", List::windows_1252, {"-c", "-w", "40"}},
                    Command{"named_pexa", "pexa", List::named, {"котка"}},
                    Command{"named_trumo", "trumo", List::named, {"étés", "1"}},
                    Command{"named_zubo", "zubo", List::named, {"-c", "-w", "40"}},
                    Command{"named_missing_pexa", "pexa", List::missing, {"котка"}},
                    Command{"named_missing_zubo", "zubo", List::missing, {"-c"}}),
    case_name<Command>);

// zubo's file-name wildcards: the names they match come from the wide
// names, so a pattern finds a name beyond ASCII.
TEST(Windows, ZuboExpandsWildcardsToNamesBeyondAscii) {
  if (!under_emulator()) GTEST_SKIP() << "runs the Windows zubo under Wine";
  Lists lists;
  const ProgramResult linux = run_in(lists.dir.path(), native_program_path("zubo"), {"-c", NAME_BEYOND_ASCII});
  const ProgramResult windows = run_in(lists.dir.path(), program_path("zubo"), {"-c", "слова-*.lst"});
  EXPECT_NE(linux.out, "");
  EXPECT_EQ(windows.out, linux.out);
  EXPECT_EQ(windows.status, 0);
}

// The program's own folder, where it finds word.lst, may have a name
// beyond ASCII.
TEST(Windows, TheDefaultListBesideAProgramInAFolderBeyondAscii) {
  if (!under_emulator()) GTEST_SKIP() << "runs the Windows pexa under Wine";
  Lists lists;
  const fs::path folder = fs::path(lists.dir.path()) / "программы-été";
  fs::create_directory(folder);
  fs::copy_file(fs::path(lists.dir.path()) / "utf8.lst", folder / "word.lst");
  std::string shown[2];
  for (int windows = 0; windows < 2; ++windows) {
    const fs::path program = windows != 0 ? program_path("pexa") : native_program_path("pexa");
    fs::copy_file(program, folder / program.filename());
    ProgramRun run{{"кот*"}};
    use_terminal_input(run);
    const ProgramResult r = run_program((folder / program.filename()).string(), run);
    shown[windows] = r.out + r.err;
  }
  EXPECT_EQ(shown[0], "котка\nкотки\nкотва\nкот\n");
  EXPECT_EQ(shown[1], shown[0]);
}

// An argument that is no text of UTF-16, a lone surrogate, is an error of
// its own, before any other: no character stands in for it.
TEST(Windows, ALoneSurrogateIsAnError) {
#ifndef LONE_SURROGATE_LAUNCHER
  GTEST_SKIP() << "no cross compiler for the program that passes a lone surrogate";
#else
  if (!under_emulator()) GTEST_SKIP() << "runs the Windows programs under Wine";
  const struct {
    const char* program;
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {"pexa", {}, "Error: argument 1 holds a lone surrogate (U+D800).\n"},
      {"pexa", {"-f", "nowhere.lst"}, "Error: argument 3 holds a lone surrogate (U+D800).\n"},
      {"trumo", {"-x"}, "Error: argument 2 holds a lone surrogate (U+D800).\n"},
      {"zubo", {}, "Error: argument 1 holds a lone surrogate (U+D800).\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), path_seen_by_program(program_path(c.program)));
    const ProgramResult r = run_program(LONE_SURROGATE_LAUNCHER, ProgramRun{args});
    EXPECT_EQ(r.out, c.message) << c.program;
    EXPECT_EQ(r.err, "") << c.program;
    EXPECT_EQ(r.status, 1) << c.program;
  }
#endif
}

// The screen as the terminal shows it, less what Wine's console draws it
// with: escape sequences go, a cursor move forward stands for its spaces,
// and CR LF is a line feed.
std::string screen_text(const std::string& screen) {
  std::string text;
  for (std::size_t i = 0; i < screen.size(); ++i) {
    if (screen[i] == '\r') continue;
    if (screen[i] != '\x1b') {
      text += screen[i];
      continue;
    }
    std::size_t end = i + 1;
    if (end < screen.size() && screen[end] == '[') {
      ++end;
      while (end < screen.size() && !(screen[end] >= '@' && screen[end] <= '~')) ++end;
    }
    if (end < screen.size() && screen[end] == 'C')
      text.append(std::stoul("0" + screen.substr(i + 2, end - i - 2)), ' ');
    i = end;
  }
  return text;
}

// What the program shows on a console of 100 by 10 (this build: on a
// terminal of that size) until it ends, or on one of 40 by 10 until
// `until` appears, when a key ends it.
std::string shown_at_console(const std::string& program, const std::vector<std::string>& args,
                             const std::string& until = "", bool windows = true) {
  PtyOptions options;
  options.columns = until.empty() ? 100 : 40;  // room for the lines of the help texts
  options.rows = 10;
  PtySession session = start_on_pty(windows ? program_path(program) : native_program_path(program), args, options);
  if (!until.empty()) {
    EXPECT_TRUE(wait_for_text(session, until)) << screen_text(session.screen);
    type_keys(session, "q");
  }
  EXPECT_EQ(exit_status(wait_for_exit(session)), 0);
  return screen_text(session.screen);
}

// At the console the programs show the characters that their output
// holds, from a list of either encoding, where the bytes would show in the
// console's code page: what this build writes on the same words in UTF-8.
// The help texts too.
TEST(WindowsConsole, ShowsTheCharacters) {
  if (!under_emulator()) GTEST_SKIP() << "runs the Windows programs under Wine";
  Lists lists;
  const std::string folder = lists.dir.path() + "/";
  const struct {
    const char* program;
    std::vector<std::string> args;
    const char *list, *linux_list;
  } cases[] = {
      {"pexa", {"Ж*"}, "utf8.lst", "utf8.lst"},
      {"pexa", {"?[eê]t*"}, "cp1252.lst", "latin.lst"},
      {"trumo", {"-s", "ététête", "2"}, "cp1252.lst", "latin.lst"},
      {"pexa", {"-?"}, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args, linux_args = c.args;
    if (c.list != nullptr) {
      args.insert(args.begin(), {"-f", folder + c.list});
      linux_args.insert(linux_args.begin(), {"-f", folder + c.linux_list});
    }
    const std::string linux =
        help_seen_from_program(run_program(native_program_path(c.program), ProgramRun{linux_args}).out);
    const std::string shown = shown_at_console(c.program, args);
    EXPECT_NE(lines_of(linux).size(), 0u);
    for (const std::string& line : lines_of(linux)) {
      if (line.find('\t') != std::string::npos) continue;  // a tab shows as the console moves for it
      EXPECT_NE(shown.find(line + "\n"), std::string::npos) << line << " in\n" << shown;
    }
  }
}

// zubo measures and pages items of CJK and accented letters at the console
// as on Linux: the same columns on the first page, the same prompt.
TEST(WindowsConsole, ZuboPagesWideItemsAsOnLinux) {
  if (!under_emulator()) GTEST_SKIP() << "runs the Windows zubo under Wine";
  TempDir dir;
  std::string items;
  for (int i = 0; i < 40; ++i) items += (i % 2 != 0 ? "中文" : "été") + std::to_string(i) + "\n";
  const std::string list = dir.file("cjk.lst", items);
  const std::string prompt = "Press any key to continue...";
  // The Windows zubo takes an argument that begins with a slash for options.
  const std::string linux = shown_at_console("zubo", {list}, prompt, false);
  const std::string windows = shown_at_console("zubo", {path_seen_by_program(list)}, prompt, true);
  const std::string first_page = linux.substr(0, linux.find(prompt));
  EXPECT_NE(first_page.find("中文1 "), std::string::npos) << linux;
  EXPECT_NE(windows.find(first_page), std::string::npos) << windows << "\nlike\n" << linux;
}

}  // namespace
