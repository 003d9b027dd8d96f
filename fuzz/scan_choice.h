// The one place a fuzz target picks the scan of the word lists: any byte
// of the input picks one of the scans this processor has (0: the best),
// for every reader of the run that follows.
#pragma once
#include <cstddef>
#include <vector>

#include "line_scan.h"

inline void choose_scan(unsigned pick) {
  static const std::vector<const wordgames::wordlist::ScanImplementation*> here = [] {
    std::vector<const wordgames::wordlist::ScanImplementation*> supported;
    for (const wordgames::wordlist::ScanImplementation* scan :
         wordgames::wordlist::scan_implementations())  // the best first
      if (wordgames::wordlist::scan_supported(*scan)) supported.push_back(scan);
    return supported;
  }();
  wordgames::wordlist::pick_default_scan(here[pick % here.size()]);
}
