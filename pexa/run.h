// Everything one run of pexa works on, and the run itself.
#pragma once

#include "matcher.h"
#include "pattern.h"
#include "results.h"
#include "settings.h"
#include "word_reader.h"

struct PexaRun {
  PexaSettings settings;
  Pattern pattern;
  DigitBindings bindings{};
  unsigned char work_counts[256]{};  // the letter-set test's copy of the counts
  HeldLines held{};
  WordList list;
};

// Runs pexa with these arguments; it ends through end_run, never returns.
[[noreturn]] void pexa_main(int argc, char** argv);
