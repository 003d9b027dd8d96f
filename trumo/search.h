// The search for the sets of candidates that use the whole letters set, and
// the printing of each set as it is found.
#pragma once

#include "run.h"

// Tries every way to finish the set from `depth` on, with `remaining` letters
// and wild letters still free, using candidates from `start` on along the
// chain; prints each finished set. Leaves the letters as it found them.
void search_sets(TrumoRun& run, int remaining, int depth, const Candidate* start);

// Prints the words chosen at depths 0 to `last` as one line: alphabetically
// under -s, in the order of the word lengths when they are given.
void print_set(const TrumoRun& run, int last);
