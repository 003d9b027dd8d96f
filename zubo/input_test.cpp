/*
 * Feeds prepared input through read_items and InputFile and compares the items, widths, messages
 * and allocation calls that result. The parameterized tests put the input in a stream, build a
 * RunState on its descriptor inside capture_run, and copy what they need out of the lambda,
 * because the run ends with it; the comparisons follow outside. One table covers how lines are
 * cut, decoded and carried across blocks, and another makes chosen allocations fail. read_items
 * returns with the last batch still held, so a test that wants its output has to call
 * lay_out_batch itself. A captured status of -1 stands for a run that did not end through end_run.
 */
#include "input.h"

#include <fcntl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout.h"
#include "run_state.h"
#include "fake_allocator.h"
#include "helpers.h"
#include "temp_dir.h"
#include "zubo_fixture.h"

using namespace wordgames::zubo;
using namespace wordgames::zubo::console;

namespace {

const char WARNING[] = "Warning: word truncated.\n";

// Copies the texts of the held items in list order. The strings are built from the stored length,
// so a zero byte inside a line survives the comparison, and the terminator that add_item writes
// behind the text is checked separately.
std::vector<std::string> held_texts(const Items& items) {
  std::vector<std::string> texts;
  for (Item* item = items.item_list; item != nullptr; item = item->next) {
    texts.emplace_back(item_text(item), item->length);
    EXPECT_EQ(item_text(item)[item->length], '\0');
  }
  return texts;
}

// One input and the items it must become. The texts are compared byte for byte, tabs already
// turned into spaces, and warned tells whether a line was cut for length.
struct ReadCase {
  const char* name;
  std::string input;
  std::vector<std::string> items;
  bool warned;
};

class ReadTest : public testing::TestWithParam<ReadCase> {};
PRINT_CASE_BY_NAME(ReadCase)

TEST_P(ReadTest, MakesTheItems) {
  const ReadCase& c = GetParam();
  const Settings s;
  std::vector<std::string> texts;
  // A count that no reading can give, so a run that ends before read_items returns cannot match
  // even the empty input's 0.
  std::int32_t count = -1;
  bool warned = false;
  // read_items works on the bare descriptor taken from this stream, so the stream has to stay open
  // until capture_run is done.
  std::FILE* in = stream_with(c.input);
  const Captured outcome = capture_run([&](wordgames::Writer& out, const wordgames::Env& env) {
    RunState run(fileno(in), env, out, FAKE_CONSOLE);
    count = read_items(s, run);
    // The items are reached through the run, which goes at the end of the lambda, so their texts
    // are copied here.
    texts = held_texts(run.items);
    warned = run.reader.truncation_warned;
  });
  std::fclose(in);
  EXPECT_EQ(outcome.status, -1);
  EXPECT_EQ(texts, c.items);
  // The returned count covers just the batch still held. It equals the whole list here because
  // memory does not run out and no earlier batch was laid out.
  EXPECT_EQ(count, static_cast<std::int32_t>(c.items.size()));
  // The exact comparison also proves that the warning comes once a run: two_long_lines_one_warning
  // cuts two lines and still expects a single message.
  EXPECT_EQ(outcome.err, c.warned ? WARNING : "");
  EXPECT_EQ(warned, c.warned);
  EXPECT_EQ(outcome.out, "");
}

// Exactly one full item each. The two differ in their letter so that a cut at the wrong place
// shows up in the compared texts.
const std::string C99(99, 'c');
const std::string X99(99, 'x');

// Lines of "x\n" that fill a block but for its last two bytes.
const std::string FILL(INPUT_BLOCK_SIZE - 2, 'x');
// The items that fill_lines must give: (65536 - 2) / 2 = 32767 of them. Two bytes of the block
// stay free, so in "y\r\n" after the fill the carriage return is the block's last byte and its
// line feed opens the next block.
std::vector<std::string> fill_items() { return std::vector<std::string>((INPUT_BLOCK_SIZE - 2) / 2, "x"); }
std::string fill_lines() {
  std::string text;
  for (std::size_t n = 0; n < (INPUT_BLOCK_SIZE - 2) / 2; ++n) {
    text += "x\n";
  }
  return text;
}
// Takes the first list by value and appends to that copy, so the caller's list stays as it was.
std::vector<std::string> plus(std::vector<std::string> items, const std::vector<std::string>& more) {
  items.insert(items.end(), more.begin(), more.end());
  return items;
}

// Prefixes that leave room for two characters, or for one with A98, before the cut at 99. The
// place of the cut then shows how many characters the decoder made of the bytes behind them: A97
// and ED A0 80 give one item ending in ED A0 and a second item of 80, so the three bytes counted
// as three characters and not as one.
const std::string A97(97, 'a');
const std::string A98(98, 'a');
const std::string E_ACUTE = "é";  // two bytes
const std::string HAN = "中";     // three bytes
const std::string CLEF = "𝄞";     // four bytes
// Its bytes are E2 82 AC, so the cases with a bare E2 82 are this character cut short, and a whole
// one after them shows that decoding recovers.
const std::string EURO = "€";
const std::string S16(16, ' ');

// Lines of "x\n" that fill a block but for its last `left` bytes (even).
std::string fill_lines_leaving(std::size_t left) {
  // Each line is two bytes, hence the even `left`. With 100 left, 32718 lines take 65436 bytes;
  // A98 then fills 98 of the rest, and the first two bytes of EURO end the block while its third
  // begins the next.
  std::string text;
  for (std::size_t n = 0; n < (INPUT_BLOCK_SIZE - left) / 2; ++n) {
    text += "x\n";
  }
  return text;
}
// The items for fill_lines_leaving; both must get the same `left`, or the expected count is off.
std::vector<std::string> fill_items_leaving(std::size_t left) {
  return std::vector<std::string>((INPUT_BLOCK_SIZE - left) / 2, "x");
}

// The sums in line_across_blocks work out as follows: 65534 x's make 661 full items and leave 95,
// which 4 of the c's complete to 99, and the other 95 c's are the last item. In the tab cases the
// column starts again at 0 after a cut, so a tab right after C99 becomes eight spaces in the new
// item.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReadTest,
    testing::Values(
        ReadCase{"line_of_99_is_one_item", C99 + "\n", {C99}, false},
        ReadCase{"line_of_100_is_99_and_1", C99 + "d\n", {C99, "d"}, true},
        ReadCase{
            "line_of_250_is_99_99_52", C99 + X99 + std::string(52, 'y') + "\n", {C99, X99, std::string(52, 'y')}, true},
        ReadCase{"line_of_198_is_99_and_99", C99 + X99 + "\n", {C99, X99}, true},
        ReadCase{"two_long_lines_one_warning", C99 + "1\n" + X99 + "2\nshort\n", {C99, "1", X99, "2", "short"}, true},
        ReadCase{"long_last_line_without_line_feed", C99 + "end", {C99, "end"}, true},
        ReadCase{"carriage_return_line_feed", "one\r\ntwo\r\n", {"one", "two"}, false},
        ReadCase{"line_of_99_and_carriage_return", C99 + "\r\n", {C99}, false},
        ReadCase{"carriage_return_inside_kept", "a\rb\n\r\r\n", {"a\rb", "\r"}, false},
        ReadCase{"carriage_return_at_the_end_kept", "a\r", {"a\r"}, false},
        ReadCase{"last_line_without_line_feed", "first\nlast", {"first", "last"}, false},
        ReadCase{"empty_lines_are_empty_items", "\n\nx\n\n", {"", "", "x", ""}, false},
        ReadCase{"empty_input", "", {}, false},
        ReadCase{"nul_bytes_kept", std::string("a\0b\n\0\n", 6), {std::string("a\0b", 3), std::string(1, '\0')}, false},
        ReadCase{"carriage_return_line_feed_across_blocks", fill_lines() + "y\r\nz\n", plus(fill_items(), {"y", "z"}),
                 false},
        ReadCase{"carriage_return_at_block_end_then_text", fill_lines() + "y\rw\n", plus(fill_items(), {"y\rw"}),
                 false},
        ReadCase{
            "line_across_blocks", FILL + C99 + "\n",
            plus(std::vector<std::string>((INPUT_BLOCK_SIZE - 2) / 99, std::string(99, 'x')),
                 {std::string((INPUT_BLOCK_SIZE - 2) % 99, 'x') + std::string(99 - (INPUT_BLOCK_SIZE - 2) % 99, 'c'),
                  std::string((INPUT_BLOCK_SIZE - 2) % 99, 'c')}),
            true},
        // Lines are cut after 99 characters, whatever their bytes.
        ReadCase{"line_of_99_two_byte_characters", repeated(99, E_ACUTE) + "\n", {repeated(99, E_ACUTE)}, false},
        ReadCase{
            "cut_after_99_two_byte_characters", repeated(100, E_ACUTE) + "\n", {repeated(99, E_ACUTE), E_ACUTE}, true},
        ReadCase{"cut_after_99_three_byte_characters",
                 repeated(250, HAN) + "\n",
                 {repeated(99, HAN), repeated(99, HAN), repeated(52, HAN)},
                 true},
        ReadCase{"cut_after_99_four_byte_characters", repeated(100, CLEF) + "\n", {repeated(99, CLEF), CLEF}, true},
        ReadCase{"cut_never_splits_a_character", A98 + HAN + CLEF + "x\n", {A98 + HAN, CLEF + "x"}, true},
        ReadCase{"mixed_line_of_99_characters",
                 repeated(33, E_ACUTE + HAN + CLEF) + "\n",
                 {repeated(33, E_ACUTE + HAN + CLEF)},
                 false},
        // Bytes that are not UTF-8 are characters of their own.
        ReadCase{"lone_continuation_bytes", A98 + "\x80\xBF\n", {A98 + "\x80", "\xBF"}, true},
        ReadCase{"overlong_sequence", A98 + "\xC0\xAF\n", {A98 + "\xC0", "\xAF"}, true},
        ReadCase{"overlong_three_bytes", A97 + "\xE0\x80\xAF\n", {A97 + "\xE0\x80", "\xAF"}, true},
        ReadCase{"surrogate", A97 + "\xED\xA0\x80\n", {A97 + "\xED\xA0", "\x80"}, true},
        ReadCase{"beyond_the_last_code_point", A97 + "\xF4\x90\x80\x80\n", {A97 + "\xF4\x90", "\x80\x80"}, true},
        ReadCase{"latin1_bytes", repeated(100, "\xE9") + "\n", {repeated(99, "\xE9"), "\xE9"}, true},
        ReadCase{"truncated_at_the_line_end", A98 + "\xE2\x82\r\n" + EURO + "\n", {A98 + "\xE2", "\x82", EURO}, true},
        ReadCase{"truncated_at_the_end_of_input", A98 + "\xF0\x9F\x98", {A98 + "\xF0", "\x9F\x98"}, true},
        ReadCase{"truncated_by_the_next_lead", A97 + "\xE2\x82" + EURO + "\n", {A97 + "\xE2\x82", EURO}, true},
        // A character across two blocks of input is one character, however
        // its bytes fall.
        ReadCase{"two_of_three_bytes_before_the_block_end", fill_lines_leaving(100) + A98 + EURO + "\n",
                 plus(fill_items_leaving(100), {A98 + EURO}), false},
        ReadCase{"one_of_four_bytes_before_the_block_end", fill_lines_leaving(100) + A97 + E_ACUTE + CLEF + "\n",
                 plus(fill_items_leaving(100), {A97 + E_ACUTE + CLEF}), false},
        ReadCase{"three_of_four_bytes_before_the_block_end", fill_lines_leaving(100) + A97 + CLEF + "b\n",
                 plus(fill_items_leaving(100), {A97 + CLEF + "b"}), false},
        ReadCase{"truncated_across_blocks", fill_lines_leaving(100) + A97 + "c\xE2\x82" + "b\n",
                 plus(fill_items_leaving(100), {A97 + "c\xE2", std::string("\x82") + "b"}), true},
        ReadCase{"truncated_at_the_end_of_a_full_block", fill_lines_leaving(2) + "\xE2\x82",
                 plus(fill_items_leaving(2), {"\xE2\x82"}), false},
        // A tab is the spaces up to the item's next multiple of 8 columns,
        // counted from the item's first column, and one of its characters.
        ReadCase{"tab_to_the_next_stop", "ab\tc\n\t\t\n12345678\tx\n", {"ab      c", S16, "12345678        x"}, false},
        ReadCase{"tab_after_a_wide_character_and_a_mark",
                 HAN + "\tx\ne\u0301\tx\n",
                 {HAN + "      x", "e\u0301       x"},
                 false},
        ReadCase{"ninety_nine_tabs_one_item", repeated(99, "\t") + "\n", {std::string(8 * 99, ' ')}, false},
        ReadCase{"tab_as_the_99th_character", A98 + "\tx\n", {A98 + "      ", "x"}, true},
        ReadCase{"tab_after_a_cut_from_the_new_item", C99 + "\tx\n", {C99, "        x"}, true},
        ReadCase{"tab_counted_from_the_item_across_blocks", fill_lines_leaving(4) + "abcd\tz\n",
                 plus(fill_items_leaving(4), {"abcd    z"}), false},
        ReadCase{"tab_after_a_fast_line", "plain\nab\tc\nplain\n", {"plain", "ab      c", "plain"}, false},
        // ASCII lines and lines with other characters alike.
        ReadCase{"tabs_in_ascii_and_utf8_lines",
                 "\tab\t\n\xC3\xA9\tx\ne\tx\n" + A98 + "\t\n" + A97 + "\t\xC3\xA9\n",
                 {"        ab      ", "\xC3\xA9       x", "e       x", A98 + "      ", A97 + "       \xC3\xA9"},
                 false}),
    case_name<ReadCase>);

// The longest line stands in the middle, so neither the first nor the last width passes for the
// maximum.
TEST(ReadItems, LongestItemOfTheRun) {
  const Settings s;
  int longest = -1;
  std::FILE* in = stream_with("abc\nabcdefg\nab\n");
  capture_run([&](wordgames::Writer& out, const wordgames::Env& env) {
    RunState run(fileno(in), env, out, FAKE_CONSOLE);
    read_items(s, run);
    longest = run.items.longest_item;
  });
  std::fclose(in);
  EXPECT_EQ(longest, 7);
}

// Each item's width in columns, and the widest of the run.
TEST(ReadItems, WidthsInColumns) {
  struct Case {
    std::string line;
    int width;
  };
  // No line has more than 99 characters, so each gives exactly one item and the widths line up
  // with the cases by index. Bytes, characters and columns differ on purpose: 99 HAN are 297 bytes
  // and 198 columns, while 99 tabs are 99 bytes and 99 * 8 = 792 columns, the widest of the run.
  // In "ab\tc\td" the first tab reaches column 8, c ends at 9, the second tab reaches 16 and d
  // makes 17.
  const Case cases[] = {
      {"abc", 3},
      {"café", 4},                            // an accented letter: two bytes, one column
      {"中文", 4},                            // wide characters: two columns each
      {"e\u0301té", 3},                       // e and a combining acute: one column
      {"ＡＢ", 4},                            // full-width letters
      {"𝄞x", 2},                              // four bytes, one column
      {"a\tb\x01", 10},                       // a tab to column 8, and a control character of one
      {"\u200B\u200C\u200D\u2060\uFEFF", 0},  // format characters
      // a family: three emoji joined by zero width joiners
      {"\U0001F468\u200D\U0001F469\u200D\U0001F467", 6},
      // Han guk in conjoining jamo: a leading consonant, a vowel and a
      // final consonant make a syllable of two columns
      {"\u1112\u1161\u11AB\u1100\u116E\u11A8", 4},
      {"\U0001F3F4\U000E0067\U000E0062\U000E007F", 2},  // a flag of tags
      {"ab\tc\td", 17},
      {"\xE9t\xE9", 3},     // Latin-1 bytes: one column each
      {"一\xCC", 3},        // a wide character, then a byte cut short
      {"\u0301\u0301", 0},  // marks alone take no room
      {"", 0},
      {repeated(99, HAN), 198},
      {repeated(99, "\t"), 792},
  };
  std::string input;
  for (const Case& c : cases) {
    input += c.line + "\n";
  }
  const Settings s;
  std::vector<int> widths;
  int longest = -1;
  std::FILE* in = stream_with(input);
  capture_run([&](wordgames::Writer& out, const wordgames::Env& env) {
    RunState run(fileno(in), env, out, FAKE_CONSOLE);
    read_items(s, run);
    for (Item* item = run.items.item_list; item != nullptr; item = item->next) {
      widths.push_back(item->width);
    }
    longest = run.items.longest_item;
  });
  std::fclose(in);
  // Stops the test on a mismatch, because the loop below indexes cases by the number of widths and
  // could run past the array.
  ASSERT_EQ(widths.size(), std::size(cases));
  for (std::size_t n = 0; n < widths.size(); ++n) {
    EXPECT_EQ(widths[n], cases[n].width) << testing::PrintToString(cases[n].line);
  }
  EXPECT_EQ(longest, 792);
}

// The file named is closed when the record goes; standard input stays open.
TEST(InputFile, ClosesOnlyTheFileItOpened) {
  TextFile file("x\n");
  std::FILE* standard = stream_with("");
  const int standard_fd = fileno(standard);
  capture_run([&](wordgames::Writer& out, const wordgames::Env&) {
    int opened = -1;
    {
      const InputFile named(file.path.c_str(), standard_fd, out);
      opened = named.fd();
      EXPECT_NE(opened, standard_fd);
      // F_GETFD serves as a probe: it succeeds on an open descriptor and gives -1 on a closed one.
      EXPECT_NE(fcntl(opened, F_GETFD), -1);
    }
    // Asked as soon as the record is gone, before another open could be given the same descriptor
    // number and make the closed file look open.
    EXPECT_EQ(fcntl(opened, F_GETFD), -1) << "the file was left open";
    {
      // A null path makes the record borrow the descriptor, so its destructor must leave it alone.
      const InputFile unnamed(nullptr, standard_fd, out);
      EXPECT_EQ(unnamed.fd(), standard_fd);
    }
    EXPECT_NE(fcntl(standard_fd, F_GETFD), -1) << "standard input was closed";
  });
  std::fclose(standard);
}

// Chunks that hold one item of the test's input each ("aaaaaaaaaa" gets a
// chunk of its own size), so that each item asks for a chunk; and chunks
// that hold two items of one character.
const std::size_t ONE_ITEM_CHUNK = sizeof(ItemChunk) + item_block_size(1);
// A third letter no longer fits and asks for another chunk, so FIVE_LETTERS needs three chunks,
// which with the read block makes four allocation calls.
const std::size_t TWO_ITEM_CHUNK = sizeof(ItemChunk) + 2 * item_block_size(1);

const std::string TEN_AND_THREE = "aaaaaaaaaa\nb\nc\nd\n";
const std::string FIVE_LETTERS = "a\nb\nc\nd\ne\n";

// Call 1 is the read block. With ONE_ITEM_CHUNK and no failure, item n is call n + 1; a failed
// call is followed by its retry, which moves the later items on by one. status is -1 when the run
// goes through to its end.
struct MemoryCase {
  const char* name;
  std::size_t chunk_size;
  std::string input;
  std::vector<int> failing;  // the allocation calls that fail, counted from 1
  std::string out;
  std::string err;
  int status;
  int longest;  // the longest item of the run
  int calls;    // allocation calls made, the failed ones too
};

class OutOfMemoryTest : public testing::TestWithParam<MemoryCase> {};
PRINT_CASE_BY_NAME(MemoryCase)

TEST_P(OutOfMemoryTest, LaysOutTheBatchAndTriesAgain) {
  const MemoryCase& c = GetParam();
  // The fake allocator is shared by the cases, so its record of calls and its failures are reset
  // before each one.
  fake_allocator = {};
  fake_allocator.failing = c.failing;
  const Settings s = layout_settings(40, 0, false, true);
  int longest_at_end = -1;
  int held = -1;
  std::FILE* in = stream_with(c.input);
  const Captured outcome = capture_run(
      [&](wordgames::Writer& out, const wordgames::Env& env) {
        RunState run(fileno(in), env, out, FAKE_CONSOLE, c.chunk_size);
        const std::int32_t count = read_items(s, run);
        longest_at_end = run.items.longest_item;
        // Lays out the last batch, which read_items leaves held; without this the "never" case
        // would print nothing.
        lay_out_batch(s, run, count);
        // Counted after the layout, to show that laying out a batch also takes its items off the
        // list.
        held = count_items(run.items);
      },
      fake_memory());
  std::fclose(in);
  EXPECT_EQ(outcome.out, c.out);
  EXPECT_EQ(outcome.err, c.err);
  EXPECT_EQ(outcome.status, c.status);
  // A second retry, or an allocation made during the layout, would change this number even where
  // the output stays the same.
  EXPECT_EQ(fake_allocator.sizes.size(), static_cast<std::size_t>(c.calls));
  // With status 1 the reading ended inside read_items and the assignments after it were not
  // reached, so both values are still -1 and are not compared.
  if (c.status == -1) {
    // The longest item of the run stays, though it is in an earlier batch.
    EXPECT_EQ(longest_at_end, c.longest);
    EXPECT_EQ(held, 0);
  }
}

// In once_at_the_third_item, calls 2 and 3 hold the first two items and call 4 fails; "aaaaaaaaaa
// b" is laid out as a row, call 5 repeats the request for c and call 6 serves d, which gives the
// second row. When the very first item fails, the batch laid out is empty and prints nothing, so
// the output is that of a run without failures, at the cost of one more call. Two failures in a
// row end the run after the rows already laid out.
INSTANTIATE_TEST_SUITE_P(
    Batches, OutOfMemoryTest,
    testing::Values(
        // The first allocation is the block the input is read into: without
        // it nothing is read.
        MemoryCase{"the_read_block", ONE_ITEM_CHUNK, TEN_AND_THREE, {1}, "", "Error: out of memory.\n", 1, 0, 1},
        MemoryCase{"never", ONE_ITEM_CHUNK, TEN_AND_THREE, {}, "aaaaaaaaaa   b   c   d\n", "", -1, 10, 5},
        MemoryCase{
            "once_at_the_third_item", ONE_ITEM_CHUNK, TEN_AND_THREE, {4}, "aaaaaaaaaa   b\nc   d\n", "", -1, 10, 6},
        MemoryCase{"at_the_first_item", ONE_ITEM_CHUNK, TEN_AND_THREE, {2}, "aaaaaaaaaa   b   c   d\n", "", -1, 10, 6},
        MemoryCase{
            "twice_in_two_batches", ONE_ITEM_CHUNK, TEN_AND_THREE, {3, 6}, "aaaaaaaaaa\nb   c\nd\n", "", -1, 10, 7},
        MemoryCase{"twice_in_a_row",
                   ONE_ITEM_CHUNK,
                   TEN_AND_THREE,
                   {4, 5},
                   "aaaaaaaaaa   b\n",
                   "Error: out of memory.\n",
                   1,
                   10,
                   5},
        MemoryCase{"two_items_a_chunk_never", TWO_ITEM_CHUNK, FIVE_LETTERS, {}, "a   b   c   d   e\n", "", -1, 1, 4},
        MemoryCase{
            "two_items_a_chunk_second_chunk", TWO_ITEM_CHUNK, FIVE_LETTERS, {3}, "a   b\nc   d   e\n", "", -1, 1, 5},
        MemoryCase{
            "two_items_a_chunk_third_chunk", TWO_ITEM_CHUNK, FIVE_LETTERS, {4}, "a   b   c   d\ne\n", "", -1, 1, 5},
        MemoryCase{
            "two_items_a_chunk_first_chunk", TWO_ITEM_CHUNK, FIVE_LETTERS, {2}, "a   b   c   d   e\n", "", -1, 1, 5},
        MemoryCase{"two_items_a_chunk_twice_in_a_row",
                   TWO_ITEM_CHUNK,
                   FIVE_LETTERS,
                   {3, 4},
                   "a   b\n",
                   "Error: out of memory.\n",
                   1,
                   1,
                   4},
        MemoryCase{"default_chunk_holds_the_whole_input",
                   ITEM_CHUNK_SIZE,
                   TEN_AND_THREE,
                   {2},
                   "aaaaaaaaaa   b   c   d\n",
                   "",
                   -1,
                   10,
                   3},
        MemoryCase{"default_chunk_twice_at_the_first_item",
                   ITEM_CHUNK_SIZE,
                   TEN_AND_THREE,
                   {2, 3},
                   "",
                   "Error: out of memory.\n",
                   1,
                   10,
                   3}),
    case_name<MemoryCase>);

}  // namespace
