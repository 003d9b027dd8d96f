#include "layout.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "item_chunks.h"

namespace wordgames::zubo {

namespace {

constexpr int GAP = 3;                       // spaces between two columns
constexpr std::size_t PROMPT_BLANKING = 44;  // spaces that overwrite the prompt
// The longest prompt: two numbers of ten digits.
constexpr std::size_t MAX_PROMPT = sizeof "[2147483647/2147483647] Press any key to continue..." - 1;
static_assert(PROMPT_BLANKING <= MAX_PROMPT, "the blanking fits where a prompt does");

// The layout of one page, tried for a number of columns and then printed.
struct Page {
  int columns = 0;
  std::int32_t page_lines = 0;
  std::int32_t page_items = 0;
  std::int32_t column_rows[MAX_COLUMNS];
  int column_width[MAX_COLUMNS];
  Item* column_next[MAX_COLUMNS];

  // On a full page every column holds `height` items, whatever the number
  // of columns tried, so each column's first item and width are found
  // once per page and kept here: the first full_known columns, and the
  // item after them.
  int full_known = 0;
  Item* full_after = nullptr;
  int full_width[MAX_COLUMNS];
  Item* full_start[MAX_COLUMNS];
};

// Fills the page's tables for page.columns columns from page_start, every
// column holding `height` items.
void fill_full_columns(Page& page, std::int32_t height) {
  for (int c = 0; c < page.columns; ++c) {
    if (c == page.full_known) {
      Item* item = page.full_after;
      page.full_start[c] = item;
      int width = 0;
      for (std::int32_t row = 0; row < height; ++row) {
        width = std::max(width, static_cast<int>(item->width));
        item = item->next;
      }
      page.full_width[c] = width;
      page.full_after = item;
      ++page.full_known;
    }
    page.column_rows[c] = height;
    page.column_width[c] = page.full_width[c];
    page.column_next[c] = page.full_start[c];
  }
  page.page_lines = height;
  page.page_items = page.columns * height;
}

// Fills the page's tables for page.columns columns from page_start when the
// items left do not fill the page: the first `extra` columns get one more.
void fill_last_columns(Page& page, Item* page_start, std::int32_t lines, std::int32_t extra) {
  for (int c = 0; c < page.columns; ++c) {
    page.column_rows[c] = lines + (c < extra ? 1 : 0);
  }
  page.page_lines = lines + (extra != 0 ? 1 : 0);
  page.page_items = 0;
  Item* item = page_start;
  for (int c = 0; c < page.columns && page.column_rows[c] > 0; ++c) {
    page.column_next[c] = item;
    for (std::int32_t row = 0; row < page.column_rows[c]; ++row) {
      page.column_width[c] = std::max(page.column_width[c], static_cast<int>(item->width));
      ++page.page_items;
      item = item->next;
    }
  }
}

// Lays the page out for page.columns columns and gives the width of a
// printed row.
int try_columns(Page& page, Item* page_start, std::int32_t remaining, int height) {
  for (int c = 0; c < MAX_COLUMNS; ++c) {
    page.column_rows[c] = 0;
    page.column_width[c] = 0;
    page.column_next[c] = nullptr;
  }
  const std::int32_t lines = remaining / page.columns;
  const std::int32_t extra = remaining % page.columns;
  if (height > 1 && lines + (extra != 0 ? 1 : 0) > height) {
    fill_full_columns(page, height);
  } else {
    fill_last_columns(page, page_start, lines, extra);
  }
  int row_width = -GAP;
  for (int c = 0; c < page.columns && page.column_rows[c] > 0; ++c) {
    row_width += page.column_width[c] + GAP;
  }
  return row_width;
}

// Chooses the number of columns for the page: from the estimate up while
// rows stay narrower than the width, then down to the first that fits.
// False when not even one column fits.
bool choose_columns(const Settings& s, int longest_item, Page& page, Item* page_start, std::int32_t remaining) {
  long long estimate = (static_cast<long long>(s.width) + GAP) / (longest_item + GAP);
  if (estimate <= 0) {
    return false;
  }
  page.columns = static_cast<int>(std::min<long long>(estimate, MAX_COLUMNS));
  page.full_known = 0;
  page.full_after = page_start;
  bool shrinking = false;
  for (;;) {
    const int row_width = try_columns(page, page_start, remaining, s.height);
    if (row_width >= s.width) {
      --page.columns;
      shrinking = true;
      if (page.columns == 0) {
        return false;
      }
    } else if (shrinking || page.columns == MAX_COLUMNS) {
      return true;
    } else {
      ++page.columns;
    }
  }
}

// Prints the page laid out in `page`; gives the first item after it. Each
// item is padded with spaces to its column's width in columns and followed
// by the gap, so that every column starts at the same place on the screen
// on every row; a row ends with the text of its last item that has any, so
// it never ends in padding or a gap and is never wider than the columns.
Item* print_page(wordgames::Writer& out, Page& page) {
  // A column takes at most an item's bytes, padding no wider than the
  // column and the gap. The row is made in the writer's buffer.
  constexpr std::size_t MAX_ROW_BYTES = MAX_COLUMNS * (MAX_ITEM_BYTES + MAX_ITEM_WIDTH + GAP) + 1;
  static_assert(MAX_ROW_BYTES <= wordgames::Writer::BUFFER_SIZE);
  Item* last = nullptr;
  std::int32_t left = page.page_items;
  while (left > 0) {
    char* const line = out.room(MAX_ROW_BYTES);
    char* at = line;
    char* text_end = line;
    for (int c = 0; c < page.columns && left > 0; ++c) {
      Item* item = page.column_next[c];
      page.column_next[c] = item->next;
      last = item;
      --left;
      std::memcpy(at, item_text(item), item->length);
      at += item->length;
      if (item->length != 0) {
        text_end = at;
      }
      const int pad = page.column_width[c] - item->width + GAP;
      std::memset(at, ' ', pad);
      at += pad;
    }
    *text_end++ = '\n';
    out.took(text_end - line);
  }
  return last->next;
}

// The page when no layout fits the width: one item a line, each whole.
Item* print_single_column(const Settings& s, wordgames::Writer& out, Page& page, Item* page_start,
                          std::int32_t remaining) {
  page.page_lines = s.height > 1 ? std::min(remaining, static_cast<std::int32_t>(s.height)) : remaining;
  page.page_items = page.page_lines;
  Item* item = page_start;
  for (std::int32_t n = 0; n < page.page_items; ++n) {
    out.bytes(item_text(item), item->length);
    out.put('\n');
    item = item->next;
  }
  return item;
}

// The prompt as it is shown on a screen `columns` wide, and the bytes that
// take it off again.
struct ShownPrompt {
  std::string_view text;
  char blanking[2 + MAX_PROMPT];
  std::size_t blanking_length;
};

// Cuts the prompt to the screen's width less one, so that it never wraps,
// and makes its blanking (see Blanking).
void fit_prompt(ShownPrompt& shown, std::string_view prompt, int columns, console::Blanking blanking) {
  const std::size_t room = static_cast<std::size_t>(std::max(columns - 1, 0));
  shown.text = prompt.substr(0, std::min(prompt.size(), room));
  std::size_t spaces = PROMPT_BLANKING;
  if (blanking == console::Blanking::line_start) {
    spaces = std::max(spaces, shown.text.size());
  }
  spaces = std::min(spaces, room);
  char* at = shown.blanking;
  *at++ = '\r';
  std::memset(at, ' ', spaces);
  at += spaces;
  if (blanking == console::Blanking::line_start) {
    *at++ = '\r';
  }
  shown.blanking_length = static_cast<std::size_t>(at - shown.blanking);
}

// Shows the prompt cut to the screen as it is now.
void show_prompt(RunState& run, ShownPrompt& shown, std::string_view prompt) {
  fit_prompt(shown, prompt, run.console.get_screen_size().columns, run.console.blanking);
  run.out.bytes(shown.text.data(), shown.text.size());
  run.out.flush();  // the screen shows it before the key is waited for
}

// Shows the prompt, waits for a key and blanks the prompt again; Escape or
// "q" end the run here. When the program was stopped at the pause and goes
// on, the prompt is shown again from the start of the line.
void pause_for_key(RunState& run, std::int32_t shown_items, std::int32_t batch_size) {
  char text[MAX_PROMPT + 1];
  const int length = std::snprintf(text, sizeof text, "[%ld/%ld] Press any key to continue...",
                                   static_cast<long>(shown_items), static_cast<long>(batch_size));
  const std::string_view prompt(text, static_cast<std::size_t>(length));
  ShownPrompt shown;
  show_prompt(run, shown, prompt);
  int key;
  while ((key = run.console.wait_key({shown.blanking, shown.blanking_length})) == console::KEY_RESUMED) {
    run.out.put('\r');
    show_prompt(run, shown, prompt);
  }
  key &= 0xFF;
  run.out.bytes(shown.blanking, shown.blanking_length);
  if (key == console::KEY_ESCAPE || key == 'q') {
    wordgames::end_run(0);
  }
}

}  // namespace

void take_screen_size(Settings& s, console::ScreenSize screen) {
  if (s.width_from_screen) {
    s.width = screen.columns;
  }
  if (s.height_from_screen) {
    s.height = s.blank_between ? screen.rows - 1 : screen.rows;
  }
}

void lay_out_batch(const Settings& settings, RunState& run, std::int32_t batch_size) {
  Settings s = settings;
  Page page;
  std::int32_t remaining = batch_size;
  Item* page_start = run.items.item_list;
  while (remaining > 0) {
    if (s.width_from_screen || s.height_from_screen) {
      // The terminal may have changed its size since the last page, at a
      // pause say.
      take_screen_size(s, run.console.get_screen_size());
    }
    if (choose_columns(s, run.items.longest_item, page, page_start, remaining)) {
      page_start = print_page(run.out, page);
    } else {
      page_start = print_single_column(s, run.out, page, page_start, remaining);
    }
    remaining -= page.page_items;
    if (remaining > 0) {
      if (s.pause_pages) {
        pause_for_key(run, batch_size - remaining, batch_size);
        run.out.put('\n');
      } else if (s.blank_between) {
        run.out.put('\n');
      }
    } else if (s.pause_pages && page.page_lines == s.height) {
      pause_for_key(run, batch_size, batch_size);
    }
  }
  release_items(run.items);
}

}  // namespace wordgames::zubo
