// Runs of pexa in the test's own process: patterns far longer than a command
// line of this system can carry, every byte in a pattern, early ends, and
// whole lists read by every scan.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "capture.h"
#include "code_page.h"
#include "every_scan.h"
#include "helpers.h"
#include "pexa_main.h"
#include "temp_dir.h"
#include "word_reader.h"

using namespace wordgames::pexa;
using namespace wordgames::wordlist;

namespace {

Captured run_pexa(const std::vector<std::string>& args, const std::string& list, wordgames::Env env = {}) {
  return run_entry_on_list(pexa_main, "pexa", list, args, env);
}

const char* list = "a\nab\naaaaa\nbaaaa\nbear\nbeat\nzzzz\n";

// `before`, then n times c, then `after`.
std::string run_of(const char* before, size_t n, char c, const char* after = "") {
  std::string s(before);
  s.append(n, c);
  s.append(after);
  return s;
}

TEST(HostileInProcess, HugePatterns) {
  const std::string mb(1 << 20, 'a');
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err{};
  } cases[] = {
      {{mb}, 0, ""},
      {{"-1", mb}, 0, ""},
      {{run_of("*", 1 << 20, 'a', "*")}, 0, ""},
      {{std::string(1 << 20, '*')}, 1, "", "Error: pattern contains too many components.\n"},
      {{std::string(1 << 20, '?')}, 0, ""},
      {{std::string(1 << 20, '[')}, 1, "", "Error: set missing ']'.\n"},
      {{run_of(";", 300 << 10, 'a')}, 0, ""},
      {{"5", run_of(";", 300 << 10, 'a')}, 0, "aaaaa\n"},
      {{"5", run_of(";", 300 << 10, 'a', "*")}, 0, "aaaaa\n"},
      {{"5", run_of(";", 300 << 10, 'a', "b*")}, 0, "aaaaa\nbaaaa\n"},
      {{"-1", run_of("bear;", 300 << 10, 't')}, 0, "beat\n"},
      {{"99999999999"}, 0, ""},
      {{"5-99999999999"}, 0, ""},
  };
  for (const Case& c : cases) {
    Captured r = run_pexa(c.args, list);
    std::string what = c.args.back().substr(0, 20);
    what += "... (" + std::to_string(c.args.back().size()) + ")";
    EXPECT_EQ(r.status, c.status) << what;
    EXPECT_EQ(r.out, c.out) << what;
    EXPECT_EQ(r.err, c.err) << what;
  }
}

// The words of `list` above that pass the test, each on its line.
std::string words_where(const std::function<bool(const std::string&)>& pass) {
  std::string out;
  for (const char* w : {"a", "ab", "aaaaa", "baaaa", "bear", "beat", "zzzz"})
    if (pass(w)) out += std::string(w) + "\n";
  return out;
}

int count_of(const std::string& word, char c) { return static_cast<int>(std::count(word.begin(), word.end(), c)); }

// What a run prints: the words, or a message that ends it with status 1.
struct Outcome {
  std::string words;
  const char* message = nullptr;
};

Outcome error(const char* message) { return Outcome{"", message}; }
const char* const control_message = "Error: control characters are not allowed in a pattern.\n";
const char* const set_message = "Error: set missing ']'.\n";
const char* const useless_message = "Error: empty or useless anagram pattern.\n";

// A byte of a pattern by what the pattern rules make of it: a control
// character (1-31), a letter (A-Z folding to a-z), a wildcard ('?' and '.'
// for one letter, '*' for any run, a digit for a repeated letter, whose
// first use binds any letter), one of the marks that shape a pattern, or
// else a character that stands for itself, which no word of the list holds
// (bytes from 128 on too).
struct Byte {
  explicit Byte(int b)
      : c(static_cast<char>(b)),
        control(b < 32),
        letter(b < 128 && std::isalpha(b)),
        l(letter ? static_cast<char>(std::tolower(b)) : 0),
        one(c == '?' || c == '.'),
        digit(c >= '0' && c <= '9') {}
  char c;
  bool control, letter;
  char l;  // the letter, folded
  bool one, digit;
};

bool all(const std::string&) { return true; }
bool none(const std::string&) { return false; }

// "b", the byte, "*".
Outcome after_b(const Byte& x) {
  if (x.control) return error(control_message);
  if (x.c == '[') return error(set_message);
  if (x.c == ';' || x.c == ':') return error(useless_message);  // "b" and an anagram part of only '*'
  if (x.letter) return {words_where([&](const std::string& w) { return w.rfind(std::string("b") + x.l, 0) == 0; })};
  if (x.one || x.digit || x.c == '*') return {words_where([](const std::string& w) { return w[0] == 'b'; })};
  return {words_where(none)};
}

// The byte alone: a digit is a length, and '!' or '-' leaves no pattern.
Outcome alone(const Byte& x) {
  if (x.control) return error(control_message);
  if (x.c == '[') return error(set_message);
  if (x.c == ';' || x.c == ':') return error(useless_message);
  if (x.c == '!' || x.c == '-') return error("Error: missing pattern.\n");
  if (x.c == '*') return {words_where(all)};
  if (x.one) return {words_where([](const std::string& w) { return w.size() == 1; })};
  if (x.digit) return {words_where([&](const std::string& w) { return w.size() == static_cast<size_t>(x.c - '0'); })};
  if (x.letter) return {words_where([&](const std::string& w) { return w == std::string(1, x.l); })};
  return {words_where(none)};
}

// "[", the byte, "]*": "[!]" and "[^]" are sets left open.
Outcome set_first(const Byte& x) {
  if (x.c == '!' || x.c == '^') return error(set_message);
  if (x.letter) return {words_where([&](const std::string& w) { return w[0] == x.l; })};
  return {words_where(none)};
}

// ";", the byte, "a*": at least the byte and an a.
Outcome containing(const Byte& x) {
  if (x.c == '[') return error("Error: set is not supported in anagrams.\n");
  // '*' and '/' add no letter, and a count of 0 is none.
  if (x.c == '*' || x.c == '/' || x.c == '0')
    return {words_where([](const std::string& w) { return count_of(w, 'a') >= 1; })};
  if (x.c == '=')
    return {words_where([](const std::string& w) { return count_of(w, 'a') == 1; })};  // then a at most once
  if (x.one) return {words_where([](const std::string& w) { return count_of(w, 'a') >= 1 && w.size() >= 2; })};
  if (x.letter)
    return {words_where([&](const std::string& w) {
      return x.l == 'a' ? count_of(w, 'a') >= 2 : count_of(w, 'a') >= 1 && count_of(w, x.l) >= 1;
    })};
  return {words_where(none)};  // a digit, mark or control character is a letter no word holds
}

// "*", the byte, "*;[!", the byte, "]": somewhere, and not once more.
Outcome once(const Byte& x) {
  if (x.control) return error(control_message);
  if (x.c == '!' || x.c == '^') return error(set_message);  // "[!!]" and "[!^]" negate twice and stay open
  if (x.one || x.digit || x.c == '*') return {words_where(all)};
  if (x.letter) return {words_where([&](const std::string& w) { return count_of(w, x.l) == 1; })};
  return {words_where(none)};
}

// Every byte but NUL, which no argument can hold, in five places of a
// pattern, against what the rules above make of it.
TEST(HostileInProcess, EveryByteInAPattern) {
  for (int b = 1; b < 256; ++b) {
    const Byte x(b);
    const std::string ch(1, x.c);
    const struct {
      std::string pattern;
      Outcome expect;
    } runs[] = {{"b" + ch + "*", after_b(x)},
                {ch, alone(x)},
                {"[" + ch + "]*", set_first(x)},
                {";" + ch + "a*", containing(x)},
                {"*" + ch + "*;[!" + ch + "]", once(x)}};
    for (const auto& r : runs) {
      Captured run = run_pexa({r.pattern}, list);
      std::string what = "byte " + std::to_string(b) + " in " + ::testing::PrintToString(r.pattern);
      EXPECT_EQ(run.out, r.expect.words) << what;
      EXPECT_EQ(run.err, r.expect.message ? r.expect.message : "") << what;
      EXPECT_EQ(run.status, r.expect.message ? 1 : 0) << what;
    }
  }
}

// Runs that end early, one after another in one process (as under a
// fuzzer), leave no file open and no held lines behind.
TEST(HostileInProcess, EarlyEndsLeaveNothingOpen) {
  long after_one = 0;
  for (int i = 0; i < 300; ++i) {
    EXPECT_EQ(run_pexa({"-s", "1-9", "*;" + std::string(1, static_cast<char>('a' + i % 26)) + "[ab"}, list).status, 1);
    EXPECT_EQ(run_pexa({"-S", "*"}, std::string("ok\nfine\n") + std::string(120, 'x')).status, 1);
    if (i == 0) after_one = open_descriptors();
  }
  EXPECT_EQ(open_descriptors(), after_one);
}

// With a legacy code page, as the Windows build has, a list may hold lines
// in it among lines of UTF-8: a pattern finds both, each printed as the
// list holds it, and the balances of a word are written in its line's
// encoding, so that each output line is in one.
TEST(LegacyCodePage, LinesOfEitherEncodingAndTheirBalances) {
  wordgames::Env env;
  env.legacy_bytes = windows_1252();
  const std::string both = "f\xeate\nf\xc3\xaate\nF\xcaTES\nFu\xdf\nfu\xc3\x9f\n";
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"f\xc3\xaate"}, "f\xeate\nf\xc3\xaate\n"},
      {{"-a", "FETE"}, "f\xeate\nf\xc3\xaate\n"},
      {{"fu?"}, "Fu\xdf\nfu\xc3\x9f\n"},
      {{"-b", ";fte*"}, "f\xeate\t\t+\xea\nf\xc3\xaate\t\t+\xc3\xaa\nF\xcaTES\t\t+s\xea\n"},
      {{"-b", ";/fu\xc3\x9f\xc3\xaa"}, "Fu\xdf\t\t-\xea\nfu\xc3\x9f\t\t-\xc3\xaa\n"},
  };
  for (const auto& c : cases) {
    Captured r = run_pexa(c.args, both, env);
    EXPECT_EQ(r.status, 0) << c.args.back();
    EXPECT_EQ(r.out, c.out) << c.args.back();
  }
}

// What goes into the lines of the list below, and the characters pexa
// counts in it: a character of UTF-8, or a byte that is none.
struct Piece {
  std::string bytes;
  int chars;
};

// Letters of many alphabets: Latin, beyond ASCII, Cyrillic, Greek, Hebrew,
// Arabic, Devanagari (with a vowel sign), Hangul and CJK.
const Piece letters[] = {{"a", 1},
                         {"s", 1},
                         {"e", 1},
                         {"\xc3\xa9", 1},
                         {"\xc5\x93", 1},
                         {"\xd0\xb1", 1},
                         {"\xd1\x8f", 1},
                         {"\xce\xb1", 1},
                         {"\xcf\x82", 1},
                         {"\xd7\xa9", 1},
                         {"\xd8\xb3", 1},
                         {"\xe0\xa4\x95", 1},
                         {"\xe0\xa5\x80", 1},
                         {"\xea\xb0\x80", 1},
                         {"\xe4\xb8\x80", 1}};

// What is no letter, or no UTF-8: a Latin-1 byte, cut and invalid
// sequences, a NUL byte, a lone CR, marks and signs.
const Piece others[] = {{"\xe9", 1},
                        {"\xc3", 1},
                        {"\xe0\xa4", 2},
                        {"\x80", 1},
                        {"\xed\xa0\x80", 3},
                        {"\xc0\xaf", 2},
                        {std::string(1, '\0'), 1},
                        {"\r", 1},
                        {"-", 1},
                        {"9", 1},
                        {"'", 1},
                        {"\xcc\x81", 1},
                        {"\xc3\x97", 1},
                        {"\xe2\x80\x99", 1},
                        {"\xf0\x9f\x98\x80", 1}};

// About `size` bytes of lines of every kind: of one alphabet, capitalised,
// of letters of any, of anything, empty; of up to 98 characters with their
// CR when they end in CR LF, with words that the patterns below find among
// them, so that lines cross 64-byte stretches and read blocks everywhere.
std::string awkward_list(std::size_t size) {
  const int lengths[] = {1, 2, 5, 31, 32, 33, 63, 64, 65, 97, 98};
  const char* words[] = {"bear", "beat", "Bear", "wonders", "caf\xc3\xa9", "\xd0\xbc\xd0\xb0\xd0\xbc\xd0\xb0"};
  std::string out;
  unsigned x = 19;
  auto next = [&x] { return x = x * 1103515245u + 12345u, (x >> 16) & 0x7fff; };
  while (out.size() < size) {
    const bool crlf = next() % 6 == 0;
    int n = next() % 4 == 0 ? lengths[next() % std::size(lengths)] : 1 + static_cast<int>(next() % 12);
    n -= crlf && n == 98 ? 1 : 0;
    const unsigned style = next() % 6;
    const Piece& alphabet = letters[next() % std::size(letters)];
    if (style == 5) {
      out += words[next() % std::size(words)];
    } else {
      for (int chars = 0; chars < n;) {
        const Piece* piece = &alphabet;
        if (style == 2 || (style == 3 && next() % 3 != 0)) piece = &letters[next() % std::size(letters)];
        if (style == 3 && next() % 3 == 0) piece = &others[next() % std::size(others)];
        if (chars + piece->chars > n) piece = &letters[0];
        out += style == 1 && chars == 0 ? std::string(1, static_cast<char>('A' + next() % 26)) : piece->bytes;
        chars += style == 1 && chars == 0 ? 1 : piece->chars;
      }
    }
    out += crlf ? "\r\n" : "\n";
    if (next() % 50 == 0) out += "\n";  // an empty line
  }
  return out;
}

// The list cut at line ends into pieces: a piece of its first line alone,
// pieces that end just before and just after each read block's end, and
// some cut anywhere.
std::vector<std::string> pieces_of(const std::string& text) {
  std::vector<std::size_t> cuts = {text.find('\n') + 1};
  for (std::size_t at = 1; at * READ_BLOCK < text.size(); ++at) {
    std::size_t before = text.rfind('\n', at * READ_BLOCK - 1);
    cuts.push_back(before + 1);
    cuts.push_back(text.find('\n', before + 1) + 1);
  }
  for (std::size_t at = 40000; at < text.size(); at += 77777) cuts.push_back(text.find('\n', at) + 1);
  std::erase_if(cuts, [&](std::size_t cut) { return cut == 0 || cut >= text.size(); });
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  std::vector<std::string> pieces;
  std::size_t from = 0;
  for (std::size_t cut : cuts) pieces.push_back(text.substr(from, cut - from)), from = cut;
  pieces.push_back(text.substr(from));
  return pieces;
}

// Where two outputs part: the line of each at the first byte that differs.
std::string first_difference(const std::string& a, const std::string& b) {
  std::size_t at = std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin();
  std::size_t from = at == 0 ? 0 : a.rfind('\n', at - 1) + 1;
  auto line_at = [from](const std::string& s) { return ascii_shown(s.substr(from, s.find('\n', from) - from)); };
  return "at byte " + std::to_string(at) + ", \"" + line_at(a) + "\" for \"" + line_at(b) + "\"";
}

std::string repeated(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

class ScannedRuns : public EveryScan {
 protected:
  // Every reader of the runs that follow scans by the scan of the case.
  void SetUp() override {
    EveryScan::SetUp();
    if (!IsSkipped()) pick_default_scan(GetParam());
  }
  void TearDown() override { pick_default_scan(nullptr); }
  static Captured run_on(const std::string& path, const std::vector<std::string>& args) {
    std::vector<std::string> line = {"pexa", "-f", path};
    line.insert(line.end(), args.begin(), args.end());
    return run_entry(pexa_main, line);
  }
};

// A run over the whole list prints what runs over its pieces print one
// after another, up to and with the first that ends in an error: for lists
// with a last line ended and not, with lines too long (of 99 characters in
// three alphabets, one across a read block's end), and with a last line too
// long by a CR that ends no line.
TEST_P(ScannedRuns, WholeRunsAreTheirPiecesRunsOneAfterAnother) {
  const std::string base = awkward_list(270000);
  // A line put in after the line that ends `before` bytes or more in.
  auto with_line = [&base](std::size_t before, const std::string& line) {
    const std::size_t at = base.find('\n', before) + 1;
    return base.substr(0, at) + line + base.substr(at);
  };
  const std::string lists[] = {
      base,
      base.substr(0, base.size() - 1),
      with_line(140000, std::string(99, 'a') + "\n"),
      with_line(READ_BLOCK - 150, repeated("\xce\xb1", 99) + "\r\n"),
      with_line(200000, repeated("\xe0\xa4\x95", 99) + "\n"),
      base + repeated("\xd0\xb1", 98) + "\r",
  };
  const int statuses[] = {0, 0, 1, 1, 1, 1};
  const std::vector<std::string> patterns[] = {
      {"*"},          {"5"},         {"97-98"},     {"-c", "*"},  {"-a", "*"},  {"-p", "*"},
      {"a*"},         {"*s"},        {"b??r"},      {"-c", "B*"}, {"!", "*a*"}, {"-b", "*;ab"},
      {"-1", "bear"}, {"\xd0\xbc*"}, {"*\xc3\xa9"}, {"[!a]*"},    {"-a", "*e"}, {"w*s"},
  };
  TempDir dir;
  for (std::size_t l = 0; l < std::size(lists); ++l) {
    const std::string whole = dir.file("whole", lists[l]);
    std::vector<std::string> pieces = pieces_of(lists[l]);
    for (std::size_t i = 0; i < pieces.size(); ++i) pieces[i] = dir.file("piece" + std::to_string(i), pieces[i]);
    for (const std::vector<std::string>& args : patterns) {
      Captured joined{0, "", ""};
      for (const std::string& piece : pieces) {
        Captured part = run_on(piece, args);
        joined.out += part.out;
        joined.err += part.err;
        joined.status = part.status;
        if (part.status != 0) break;
      }
      Captured all = run_on(whole, args);
      const std::string what = "list " + std::to_string(l) + ": " + ascii_shown(args.back());
      EXPECT_NE(all.out, "") << what;
      EXPECT_EQ(all.status, statuses[l]) << what;
      EXPECT_EQ(all.status, joined.status) << what;
      EXPECT_EQ(all.err, joined.err) << what;
      EXPECT_TRUE(all.out == joined.out) << what << ": " << first_difference(all.out, joined.out);
    }
  }
}

INSTANTIATE_FOR_EVERY_SCAN(ScannedRuns);

}  // namespace
