// The -N search: the words that differ from the pattern's word in exactly
// N letter positions, printed at once.
#pragma once

#include "search.h"

void difference_search(Search& search);
