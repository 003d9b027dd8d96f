// Laying a batch of items out in pages of columns.
#pragma once

#include <cstdint>

#include "run_state.h"
#include "settings.h"

// No page has more columns than this.
inline constexpr int MAX_COLUMNS = 30;

// Prints the batch_size items of run.items page by page on run.out in as
// many columns as fit s.width, pausing at run.console between pages when
// s.pause_pages is set, and releases them, leaving run.items.item_list
// empty. Escape or "q" at a pause ends the run with status 0.
void lay_out_batch(const Settings& s, RunState& run, std::int32_t batch_size);
