// Laying a batch of items out in pages of columns.
#pragma once

#include <cstdint>

#include "run_state.h"
#include "settings.h"

namespace wordgames::zubo {

// No page has more columns than this.
inline constexpr int MAX_COLUMNS = 30;

// Sets the width and the height marked as taken from the screen to its
// size: the width its columns, the height its rows less one, or all its
// rows when no blank line separates the pages.
void take_screen_size(Settings& s, console::ScreenSize screen);

// Prints the batch_size items of run.items page by page on run.out in as
// many columns as fit s.width, pausing at run.console between pages when
// s.pause_pages is set, with the size that follows the screen read again
// before each page, and releases them, leaving run.items.item_list
// empty. Escape or "q" at a pause ends the run with status 0.
void lay_out_batch(const Settings& s, RunState& run, std::int32_t batch_size);

}  // namespace wordgames::zubo
