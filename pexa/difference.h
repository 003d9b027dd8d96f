// The -N search: the words that differ from the pattern's word in exactly
// N letter positions, printed at once.
#pragma once

#include "search.h"

namespace wordgames::pexa {

void difference_search(Search& search);

}  // namespace wordgames::pexa
