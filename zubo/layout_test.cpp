/*
 * Checks the exact bytes that laying out a batch prints, along with its exit status, its prompts
 * and the release of its items. Two tables of cases drive lay_out_text with settings and an input
 * text: one for pages and keys, one for the prompt on screens of different widths. The fake
 * console is shared by the cases, so each sets it up afresh before the run and reads from it
 * afterwards what was asked of it. The last test has no expected text: it takes the output apart
 * and measures the columns with a width count of its own.
 */
#include "layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "helpers.h"
#include "zubo_fixture.h"
#include "zubo_samples.h"

using namespace wordgames::zubo;
using namespace wordgames::zubo::console;

namespace {

// A prompt and its blanking as a console with Blanking::line_start gets them. The 44 spaces hold
// only while the prompt is no longer than that and the screen has room for them: "[20/50] Press
// any key to continue..." has 36 characters.
std::string prompt(int shown, int total) {
  std::string text = "[";
  text += std::to_string(shown);
  text += "/";
  text += std::to_string(total);
  text += "] Press any key to continue...\r";
  text += std::string(44, ' ');
  text += "\r";
  return text;
}

// Five items of 1 to 5 columns, so each way of splitting them gives columns of different widths.
const std::string FIVE = "a\nbb\nccc\ndddd\neeeee\n";

// The first page of twelve items at width 40 and height 2. The estimate is (40 + 3) / (6 + 3) = 4
// columns, a row of 33. Five columns would make 5 * 9 - 3 = 42, too wide, so the count goes back
// to 4 and the page takes 8 items.
const std::string TWELVE_PAGE_1 =
    "item01   item03   item05   item07\n"
    "item02   item04   item06   item08\n";
// Four items in one row: the count grows to 30 columns; the row ends with
// its last item.
const std::string TWELVE_PAGE_2 = "item09   item10   item11   item12\n";

// Eight items alone give the same page, by way of fill_last_columns: five columns are tried with
// 2, 2, 2, 1 and 1 items, which is again 42 wide, and four columns then hold two each.
const std::string EIGHT_PAGE = TWELVE_PAGE_1;

// One batch laid out with fixed settings: what goes in, the keys pressed at the pauses, and what
// must come out.
struct LayoutCase {
  const char* name;
  // A row must stay narrower than this; when not even one column does, the items are printed one a
  // line.
  int width;
  // Rows on a page. With 1 or less the batch is not split into pages when columns fit.
  int height;
  // Prompt between pages, and after the last one too when it has exactly `height` rows.
  bool pause;
  // A blank line between pages. It makes no difference to the output when `pause` is set, as the
  // pause is looked at first and puts a newline of its own.
  bool blank;
  std::string input;
  // What the waits for a key return, in order. A KEY_RESUMED takes a place here like a key does.
  std::vector<int> keys;
  std::string expected;
  int status;  // -1: the batch was printed to its end
  // Counts the waits, not the prompts' pages: a pause resumed twice and then answered makes three.
  int keys_asked;
};

class LayoutTest : public testing::TestWithParam<LayoutCase> {};
PRINT_CASE_BY_NAME(LayoutCase)

TEST_P(LayoutTest, PrintsThePages) {
  const LayoutCase& c = GetParam();
  Settings s = layout_settings(c.width, c.height, c.pause, c.blank);
  // The console is shared by the tests, so keys and counts left by an earlier case must go first.
  fake_console = {};
  fake_console.keys = c.keys;
  // Not a possible count, so the check for 0 below cannot pass on a value that was never set.
  int items_held = -1;
  const Captured outcome = lay_out_text(s, c.input, items_held);
  EXPECT_EQ(outcome.out, c.expected);
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.status, c.status);
  EXPECT_EQ(fake_console.keys_asked, c.keys_asked);
  // A key that ends the run does so inside pause_for_key, before lay_out_batch comes to
  // release_items, so the items are checked only when the batch was printed to its end.
  if (c.status == -1) {
    EXPECT_EQ(items_held, 0) << "the batch must be released";
  }
}

// An int, like the keys that wait_key returns, so that a case can add 256 to it and show that the
// higher bits are dropped.
const int Q = 'q';
const int ESC = 27;

// The first case shows how a count is found. Five items at width 20 start from (20 + 3) / (5 + 3)
// = 2 columns of 3 and 2 items, a row of 3 + 5 + 3 = 11. Three columns hold 2, 2 and 1 items, 2 +
// 4 + 5 + 6 = 17 wide. Four would need 2 + 3 + 4 + 5 + 9 = 23, so three are kept. At width 30 all
// five fit in one row of 27, and the count runs on to 30 because empty columns add no width.
INSTANTIATE_TEST_SUITE_P(
    Pages, LayoutTest,
    testing::Values(
        LayoutCase{"width20_three_columns",
                   20,
                   24,
                   true,
                   true,
                   FIVE,
                   {},
                   "a    ccc    eeeee\n"
                   "bb   dddd\n",
                   -1,
                   0},
        LayoutCase{"width30_thirty_columns", 30, 24, true, true, FIVE, {}, "a   bb   ccc   dddd   eeeee\n", -1, 0},
        LayoutCase{"width40_height5_fifty_items",
                   40,
                   5,
                   true,
                   true,
                   numbered_items(50),
                   {'x', 'y'},
                   FIFTY_PAGE_1 + prompt(20, 50) + "\n" + FIFTY_PAGE_2 + prompt(40, 50) + "\n" + FIFTY_PAGE_3,
                   -1,
                   2},
        LayoutCase{"continuous_blank_line_between_pages",
                   40,
                   2,
                   false,
                   true,
                   numbered_items(12),
                   {},
                   TWELVE_PAGE_1 + "\n" + TWELVE_PAGE_2,
                   -1,
                   0},
        LayoutCase{
            "continuous_flow", 40, 2, false, false, numbered_items(12), {}, TWELVE_PAGE_1 + TWELVE_PAGE_2, -1, 0},
        LayoutCase{"pausing_ignores_flow",
                   40,
                   2,
                   true,
                   false,
                   numbered_items(12),
                   {'x'},
                   TWELVE_PAGE_1 + prompt(8, 12) + "\n" + TWELVE_PAGE_2,
                   -1,
                   1},
        LayoutCase{"final_prompt_after_full_last_page",
                   40,
                   2,
                   true,
                   true,
                   numbered_items(8),
                   {'x'},
                   EIGHT_PAGE + prompt(8, 8),
                   -1,
                   1},
        LayoutCase{
            "final_prompt_answered_with_q", 40, 2, true, true, numbered_items(8), {Q}, EIGHT_PAGE + prompt(8, 8), 0, 1},
        LayoutCase{
            "no_final_prompt_in_continuous_display", 40, 2, false, true, numbered_items(8), {}, EIGHT_PAGE, -1, 0},
        LayoutCase{
            "q_ends_at_first_prompt", 40, 5, true, true, numbered_items(50), {Q}, FIFTY_PAGE_1 + prompt(20, 50), 0, 1},
        LayoutCase{"escape_ends_at_first_prompt",
                   40,
                   5,
                   true,
                   true,
                   numbered_items(50),
                   {ESC},
                   FIFTY_PAGE_1 + prompt(20, 50),
                   0,
                   1},
        LayoutCase{"upper_case_q_continues",
                   40,
                   5,
                   true,
                   true,
                   numbered_items(50),
                   {'Q', Q},
                   FIFTY_PAGE_1 + prompt(20, 50) + "\n" + FIFTY_PAGE_2 + prompt(40, 50),
                   0,
                   2},
        LayoutCase{"extended_key_continues",
                   40,
                   5,
                   true,
                   true,
                   numbered_items(50),
                   {KEY_EXTENDED, KEY_NONE},
                   FIFTY_PAGE_1 + prompt(20, 50) + "\n" + FIFTY_PAGE_2 + prompt(40, 50) + "\n" + FIFTY_PAGE_3,
                   -1,
                   2},
        // Stopped at the pause and resumed: the prompt is shown again over
        // itself, or at the start of the line below what the shell wrote.
        LayoutCase{"resumed_at_a_pause_prompts_again",
                   40,
                   5,
                   true,
                   true,
                   numbered_items(50),
                   {KEY_RESUMED, KEY_RESUMED, 'x', Q},
                   FIFTY_PAGE_1 + "[20/50] Press any key to continue...\r[20/50] Press any key to continue...\r" +
                       prompt(20, 50) + "\n" + FIFTY_PAGE_2 + prompt(40, 50),
                   0,
                   4},
        LayoutCase{"only_the_low_byte_is_compared",
                   40,
                   5,
                   true,
                   true,
                   numbered_items(50),
                   {256 + Q},
                   FIFTY_PAGE_1 + prompt(20, 50),
                   0,
                   1},
        LayoutCase{"height1_one_line_prompts",
                   30,
                   1,
                   true,
                   true,
                   FIVE,
                   {'x'},
                   "a   bb   ccc   dddd   eeeee\n" + prompt(5, 5),
                   -1,
                   1},
        LayoutCase{"height0_one_page_no_prompt",
                   20,
                   0,
                   true,
                   true,
                   numbered_items(8),
                   {},
                   "item01   item05\nitem02   item06\nitem03   item07\nitem04   item08\n",
                   -1,
                   0},
        LayoutCase{
            "negative_height_one_page", 20, -5, true, true, numbered_items(3), {}, "item01   item03\nitem02\n", -1, 0},
        LayoutCase{"items_of_38_make_two_columns_of_79",
                   80,
                   24,
                   false,
                   true,
                   std::string(38, 'x') + "\n" + std::string(38, 'y') + "\n",
                   {},
                   std::string(38, 'x') + "   " + std::string(38, 'y') + "\n",
                   -1,
                   0},
        LayoutCase{"items_of_39_make_one_column",
                   80,
                   24,
                   false,
                   true,
                   std::string(39, 'x') + "\n" + std::string(39, 'y') + "\n",
                   {},
                   std::string(39, 'x') + "\n" + std::string(39, 'y') + "\n",
                   -1,
                   0},
        // An empty item is padded like any other, but no padding or gap
        // follows the last item of a row that has text.
        LayoutCase{"empty_items_take_their_place", 9, 2, false, true, "aa\n\n\nc\n", {}, "aa\n     c\n", -1, 0},
        LayoutCase{"each_page_chooses_its_columns",
                   20,
                   2,
                   false,
                   false,
                   "AAAAAAAA\nBBBBBBBB\nCCCCCCCC\nDDDDDDDD\nb\nc\nd\ne\n",
                   {},
                   "AAAAAAAA   CCCCCCCC\nBBBBBBBB   DDDDDDDD\nb   c   d   e\n",
                   -1,
                   0},
        LayoutCase{"empty_batch_prints_nothing", 20, 24, true, true, "", {}, "", -1, 0},
        LayoutCase{
            "no_layout_item_wider_than_width", 5, 24, false, true, "abcdefgh\nab\n", {}, "abcdefgh\nab\n", -1, 0},
        LayoutCase{"no_layout_item_as_wide_as_width", 5, 24, false, true, "abcde\nx\n", {}, "abcde\nx\n", -1, 0},
        LayoutCase{"no_layout_width0", 0, 24, false, true, "\n\n", {}, "\n\n", -1, 0},
        LayoutCase{"no_layout_negative_width", -7, 24, false, true, "a\nb\n", {}, "a\nb\n", -1, 0},
        LayoutCase{"no_layout_pages_and_prompts",
                   3,
                   2,
                   true,
                   true,
                   "abcd\ne\nf\n",
                   {'x'},
                   "abcd\ne\n" + prompt(2, 3) + "\nf\n",
                   -1,
                   1},
        // Widths are columns on the screen: an accented letter takes one,
        // a wide character two, a combining mark none.
        LayoutCase{"accented_letters_one_column_each",
                   20,
                   24,
                   true,
                   true,
                   "é\nçç\nààà\nüüüü\nööööö\n",
                   {},
                   "é    ààà    ööööö\n"
                   "çç   üüüü\n",
                   -1,
                   0},
        LayoutCase{"wide_characters_two_columns_each",
                   18,
                   24,
                   true,
                   true,
                   "中\n日本\n東京都\n",
                   {},
                   "中     東京都\n日本\n",
                   -1,
                   0},
        LayoutCase{
            "wide_characters_in_one_row", 20, 24, true, true, "中\n日本\n東京都\n", {}, "中   日本   東京都\n", -1, 0},
        LayoutCase{
            "combining_marks_no_column", 10, 24, true, true, "e\u0301\na\u0308b\n", {}, "e\u0301   a\u0308b\n", -1, 0},
        LayoutCase{"mixed_widths_padded_to_the_column",
                   30,
                   3,
                   false,
                   true,
                   "naïve\n中文\ne\u0301te\u0301\nStraße\n東京\nx\xE9\n𝄞\nＡＢ\n",
                   {},
                   "naïve   e\u0301te\u0301      東京   𝄞\n"
                   "中文    Straße   x\xE9     ＡＢ\n",
                   -1,
                   0},
        // The estimate and the rule that a row stays narrower than the
        // width count columns too.
        LayoutCase{"estimate_in_columns", 5, 24, false, true, "éééé\nx\n", {}, "éééé\nx\n", -1, 0},
        LayoutCase{"items_of_38_columns_make_two_columns_of_79",
                   80,
                   24,
                   false,
                   true,
                   repeated(38, "é") + "\n" + repeated(19, "中") + "\n",
                   {},
                   repeated(38, "é") + "   " + repeated(19, "中") + "\n",
                   -1,
                   0},
        LayoutCase{"items_of_39_columns_make_one_column",
                   80,
                   24,
                   false,
                   true,
                   repeated(39, "é") + "\n" + repeated(19, "中") + "x\n",
                   {},
                   repeated(39, "é") + "\n" + repeated(19, "中") + "x\n",
                   -1,
                   0},
        LayoutCase{"huge_width_and_height",
                   2147483647,
                   2147483647,
                   false,
                   true,
                   FIVE,
                   {},
                   "a   bb   ccc   dddd   eeeee\n",
                   -1,
                   0}),
    case_name<LayoutCase>);

// One prompt on one kind of console and screen, with the text and the blanking expected for it.
struct PromptCase {
  const char* name;
  // Its blanking style decides whether a second carriage return ends the blanking, and whether the
  // spaces grow with a prompt longer than 44 characters.
  const Console* console;
  // The prompt and the spaces of its blanking each take at most one column less than this.
  int screen_columns;
  int items;  // in pages of one line less: one prompt, then the last item
  // The part of the prompt that is left after the cut; empty on a screen of one column.
  std::string shown;
  // Expected twice: at the end of the output, and as the text handed to wait_key.
  std::string blanking;
};

class PromptTest : public testing::TestWithParam<PromptCase> {};
PRINT_CASE_BY_NAME(PromptCase)

// The prompt is cut to the screen, whatever the width of the layout, and
// blanked as the console does it; the wait is given the same blanking, for
// a signal that ends the program there.
TEST_P(PromptTest, FitsTheScreenAndIsBlanked) {
  const PromptCase& c = GetParam();
  fake_console = {};
  fake_console.screen = {c.screen_columns, 25};
  // The "q" ends the run at the first prompt, so the output stops right after the blanking and the
  // last item is not printed.
  fake_console.keys = {Q};
  int items_held = -1;
  // Width 1 is too narrow for a column of one character, since a row must be narrower than the
  // width, so the items go out one a line. With 5 items and a height of 4, the prompt comes after
  // the fourth and reads [4/5].
  const Captured outcome =
      lay_out_text(layout_settings(1, c.items - 1, true, true), repeated(c.items, "a\n"), items_held, *c.console);
  EXPECT_EQ(outcome.status, 0);
  // A plain comparison, because EXPECT_EQ would put the whole texts into the failure message, two
  // million bytes each in the longest cases. The message shows just what follows the last newline,
  // which is the prompt and its blanking.
  EXPECT_TRUE(outcome.out == repeated(c.items - 1, "a\n") + c.shown + c.blanking)
      << "the output ends with " << testing::PrintToString(outcome.out.substr(outcome.out.rfind('\n') + 1));
  EXPECT_EQ(fake_console.blanking, c.blanking);
}

// 34 characters, so it is whole on 80 columns and cut to 19 on a screen of 20.
const std::string FOUR_OF_FIVE = "[4/5] Press any key to continue...";
// Longer than the 44 spaces of the usual blanking, which is where the two styles differ in length.
const std::string MILLION = "[1000000/1000001] Press any key to continue...";  // 46 characters

// On 20 columns the room is 19, which limits both the prompt and the spaces. On one column the
// room is 0, so nothing is shown and the carriage returns alone remain. The prompt of 46
// characters gets 46 spaces on the terminal, but 44 on the Windows console.
INSTANTIATE_TEST_SUITE_P(Prompt, PromptTest,
                         testing::Values(PromptCase{"terminal", &FAKE_CONSOLE, 80, 5, FOUR_OF_FIVE,
                                                    "\r" + std::string(44, ' ') + "\r"},
                                         PromptCase{"windows_console", &FAKE_WINDOWS_CONSOLE, 80, 5, FOUR_OF_FIVE,
                                                    "\r" + std::string(44, ' ')},
                                         PromptCase{"terminal_of_20_columns", &FAKE_CONSOLE, 20, 5,
                                                    FOUR_OF_FIVE.substr(0, 19), "\r" + std::string(19, ' ') + "\r"},
                                         PromptCase{"windows_console_of_20_columns", &FAKE_WINDOWS_CONSOLE, 20, 5,
                                                    FOUR_OF_FIVE.substr(0, 19), "\r" + std::string(19, ' ')},
                                         PromptCase{"terminal_of_1_column", &FAKE_CONSOLE, 1, 5, "", "\r\r"},
                                         PromptCase{"terminal_long_prompt_blanked_whole", &FAKE_CONSOLE, 80, 1000001,
                                                    MILLION, "\r" + std::string(46, ' ') + "\r"},
                                         PromptCase{"windows_console_long_prompt_partly_blanked", &FAKE_WINDOWS_CONSOLE,
                                                    80, 1000001, MILLION, "\r" + std::string(44, ' ')}),
                         case_name<PromptCase>);

}  // namespace

// Columns on the screen of a text of the characters below (valid UTF-8):
// combining marks none, CJK characters, Hangul syllables and full-width
// forms two, every other character one.
int screen_columns(const std::string& text) {
  // Worked out here from the code points, so that the layout is not measured by the same widths it
  // was made with.
  int columns = 0;
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // The first byte of a sequence tells its length. A continuation byte in this place would be
    // taken for the start of two bytes, hence the need for valid text.
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // Keeps the payload bits of the first byte: five for a length of 2, four for 3 and three for
    // 4. For "é", bytes C3 A9, this gives 3, and the loop below makes it 3 * 64 + 0x29 = 0xE9.
    std::uint32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
    for (int n = 1; n < length; ++n) {
      code = code << 6 | (static_cast<unsigned char>(text[at + n]) & 0x3Fu);
    }
    // Moves on before the test for combining marks, whose `continue` would otherwise come back to
    // the same character for ever.
    at += length;
    if (code >= 0x300 && code <= 0x36F) {
      continue;
    }
    const bool wide =
        (code >= 0x3040 && code <= 0x9FFF) || (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xFF01 && code <= 0xFF60);
    columns += wide ? 2 : 1;
  }
  return columns;
}

// On every page of a list of words of all widths, each column starts at
// the same place on the screen on every row, the rows stay narrower than
// the width, and the columns read down give the words in order.
TEST(Layout, ColumnsStartAtTheSameScreenColumnOnEveryRow) {
  // No word is empty or holds a space, so in the output spaces are always padding or gap and the
  // rows can be split at them.
  const std::vector<std::string> words = {
      "été",     "Straße", "中文",   "e\u0301te\u0301", "niño",       "東京都", "ＡＢＣ", "𝄞𝄞",      "añejo",
      "Mädchen", "漢字",   "x",      "u\u0308ber",      "日本語です", "acción", "ça",     "Übermut", "中",
      "peña",    "naïve",  "한국어", "façade",          "ＺＵＢＯ",   "ı",      "Øre",    "大",      "a\u0300",
      "öl",      "文字",   "grüßen"};
  std::string input;
  std::vector<std::string> items;
  // Every second round doubles the words, which makes 120 items in all, of 1 to 20 columns.
  for (int round = 0; round < 4; ++round) {
    for (const std::string& word : words) {
      items.push_back(round % 2 == 0 ? word : word + word);
      input += items.back() + "\n";
    }
  }
  // The widest item takes 20 columns, less than the smallest width here, so a layout in columns
  // exists for each page and the one-a-line form does not come up.
  for (const int width : {30, 50, 79}) {
    int items_held = -1;
    const Captured outcome = lay_out_text(layout_settings(width, 7, false, true), input, items_held);
    // The pages, each a table of rows of (screen column, word).
    std::vector<std::vector<std::vector<std::pair<int, std::string>>>> pages(1);
    for (const std::string& line : lines_of(outcome.out)) {
      // With no empty items, an empty line can only be the one between two pages.
      if (line.empty()) {
        pages.emplace_back();
        continue;
      }
      EXPECT_LT(screen_columns(line), width) << line;
      EXPECT_NE(line.back(), ' ') << "a row ends in spaces: " << line;
      std::vector<std::pair<int, std::string>> row;
      for (std::size_t at = 0; at < line.size();) {
        // In the last word of a row no space is found, and the end of the line takes its place.
        const std::size_t end = std::min(line.find(' ', at), line.size());
        // The width of all that stands before the word is the screen column where it starts,
        // whatever number of bytes that is.
        row.emplace_back(screen_columns(line.substr(0, at)), line.substr(at, end - at));
        // After the last word this is npos, which ends the loop.
        at = line.find_first_not_of(' ', end);
      }
      pages.back().push_back(row);
    }
    std::vector<std::string> read_down;
    for (const auto& page : pages) {
      // The first row is read below, so a page without rows, as an empty output would leave, must
      // stop the test here.
      ASSERT_FALSE(page.empty());
      for (std::size_t column = 0; column < page[0].size(); ++column) {
        for (const auto& row : page) {
          // On the last page the first columns may hold one item more than the others, so a lower
          // row can be shorter. The first row is never shorter than the rest and gives the number
          // of columns.
          if (column < row.size()) {
            EXPECT_EQ(row[column].first, page[0][column].first)
                << "width " << width << ": " << row[column].second << " is out of its column";
            read_down.push_back(row[column].second);
          }
        }
      }
    }
    // Equal lists also show that no item was lost or printed twice where one page ends and the
    // next starts.
    EXPECT_EQ(read_down, items) << "width " << width;
  }
}
