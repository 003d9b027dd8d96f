// The -N search: words that differ from the pattern's word in exactly N
// letter positions.
#pragma once

#include "pattern.h"
#include "settings.h"
#include "word_reader.h"

void difference_search(const PexaSettings& settings, const Pattern& pat, unsigned char* work_counts, WordList& list);
