#include "layout.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fail.h"
#include "output.h"

namespace {

constexpr int GAP = 3;                // spaces between two columns
constexpr int PROMPT_BLANKING = 44;   // spaces that overwrite the prompt

// The layout of one page, tried for a number of columns and then printed.
struct Page {
    int columns = 0;
    std::int32_t page_lines = 0;
    std::int32_t page_items = 0;
    std::int32_t column_rows[MAX_COLUMNS];
    int column_width[MAX_COLUMNS];
    Item* column_next[MAX_COLUMNS];
};

// Fills the page's tables for page.columns columns from page_start and gives
// the width of a printed row.
int try_columns(Page& page, Item* page_start, std::int32_t remaining, int height)
{
    const int columns = page.columns;
    std::int32_t lines = remaining / columns;
    std::int32_t extra = remaining % columns;
    if (height > 1 && lines + (extra != 0 ? 1 : 0) > height) {
        lines = height;
        extra = 0;
    }
    for (int c = 0; c < MAX_COLUMNS; ++c) {
        page.column_rows[c] = c < columns ? lines + (c < extra ? 1 : 0) : 0;
        page.column_width[c] = 0;
        page.column_next[c] = nullptr;
    }
    page.page_lines = lines + (extra != 0 ? 1 : 0);

    page.page_items = 0;
    Item* item = page_start;
    int filled = 0;  // columns that received items
    for (int c = 0; c < columns && item != nullptr; ++c) {
        if (page.column_rows[c] == 0) {
            break;
        }
        page.column_next[c] = item;
        for (std::int32_t row = 0; row < page.column_rows[c] && item != nullptr; ++row) {
            page.column_width[c] = std::max(page.column_width[c], static_cast<int>(item->length));
            ++page.page_items;
            item = item->next;
        }
        ++filled;
    }
    int row_width = GAP * (filled - 1);
    for (int c = 0; c < filled; ++c) {
        row_width += page.column_width[c];
    }
    return row_width;
}

// Chooses the number of columns for the page: from the estimate up while
// rows stay narrower than the width, then down to the first that fits.
// False when not even one column fits.
bool choose_columns(const Settings& s, Page& page, Item* page_start, std::int32_t remaining)
{
    long long estimate = (static_cast<long long>(s.width) + GAP) / (s.longest_item + GAP);
    if (estimate <= 0) {
        return false;
    }
    page.columns = static_cast<int>(std::min<long long>(estimate, MAX_COLUMNS));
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

// Prints the page laid out in `page`; gives the first item after it.
Item* print_page(Settings& s, Page& page)
{
    char line[MAX_COLUMNS * (MAX_ITEM_CHARS + GAP) + 1];
    Item* last = nullptr;
    std::int32_t left = page.page_items;
    while (left > 0) {
        char* end = line;
        for (int c = 0; c < page.columns && left > 0; ++c) {
            Item* item = page.column_next[c];
            std::memcpy(end, item_text(item), item->length);
            std::memset(end + item->length, ' ', page.column_width[c] - item->length);
            end += page.column_width[c];
            if (c != page.columns - 1) {
                std::memset(end, ' ', GAP);
                end += GAP;
            }
            last = item;
            page.column_next[c] = item->next;
            --left;
        }
        *end++ = '\n';
        put_bytes(s, line, end - line);
    }
    return last->next;
}

// The page when no layout fits the width: one item a line, each whole.
Item* print_single_column(Settings& s, Page& page, Item* page_start, std::int32_t remaining)
{
    page.columns = 1;
    page.page_lines = s.height > 1 ? std::min(remaining, static_cast<std::int32_t>(s.height))
                                   : remaining;
    page.page_items = page.page_lines;
    Item* item = page_start;
    for (std::int32_t n = 0; n < page.page_items; ++n) {
        put_bytes(s, item_text(item), item->length);
        put_bytes(s, "\n", 1);
        item = item->next;
    }
    return item;
}

// Shows the prompt, waits for a key and blanks the prompt again; Escape or
// "q" end the run here.
void pause_for_key(Settings& s, std::int32_t shown, std::int32_t batch_size)
{
    char prompt[80];
    std::snprintf(prompt, sizeof prompt, "[%ld/%ld] Press any key to continue...",
                  static_cast<long>(shown), static_cast<long>(batch_size));
    put_text(s, prompt);
    if (!s.console.flush_output()) {
        output_failed(s);
    }
    const int key = s.console.wait_key() & 0xFF;
    char blanking[1 + PROMPT_BLANKING];
    blanking[0] = '\r';
    std::memset(blanking + 1, ' ', PROMPT_BLANKING);
    put_bytes(s, blanking, sizeof blanking);
    if (key == KEY_ESCAPE || key == 'q') {
        finish_output(s);
        end_program(0);
    }
}

void release_batch(Settings& s)
{
    Item* item = s.item_list;
    while (item != nullptr) {
        Item* next = item->next;
        std::free(item);
        item = next;
    }
    s.item_list = nullptr;
    s.last_item = nullptr;
}

}  // namespace

void lay_out_batch(Settings& s, std::int32_t batch_size)
{
    Page page;
    std::int32_t remaining = batch_size;
    Item* page_start = s.item_list;
    while (remaining > 0) {
        if (choose_columns(s, page, page_start, remaining)) {
            page_start = print_page(s, page);
        } else {
            page_start = print_single_column(s, page, page_start, remaining);
        }
        remaining -= page.page_items;
        if (remaining > 0) {
            if (s.pause_pages) {
                pause_for_key(s, batch_size - remaining, batch_size);
                put_bytes(s, "\n", 1);
            } else if (s.blank_between) {
                put_bytes(s, "\n", 1);
            }
        } else if (s.pause_pages && page.page_lines == s.height) {
            pause_for_key(s, batch_size, batch_size);
        }
    }
    release_batch(s);
}
