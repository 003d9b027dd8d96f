// The search loop: each word of the list through the pattern's tests.
#pragma once

#include "run.h"

void search_words(PexaRun& run);
