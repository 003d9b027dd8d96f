// Laying a batch of items out in pages of columns.
#pragma once

#include <cstdint>

#include "settings.h"

// No page has more columns than this.
inline constexpr int MAX_COLUMNS = 30;

// Prints the batch_size items of s.item_list page by page in as many columns
// as fit s.width, pausing between pages when s.pause_pages is set, and
// releases them, leaving s.item_list empty. Escape or "q" at a pause ends
// the run with status 0.
void lay_out_batch(Settings& s, std::int32_t batch_size);
