// Tests run once for every scan of stretches this build holds: those the
// processor lacks the features of are skipped, and say so. Header only: for
// the tests that link the word list library.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "line_scan.h"

// The base of such a test: GetParam() is the scan.
class EveryScan : public testing::TestWithParam<const wordgames::wordlist::ScanImplementation*> {
 protected:
  void SetUp() override {
    if (!wordgames::wordlist::scan_supported(*GetParam()))
      GTEST_SKIP() << "this processor lacks " << GetParam()->features << " for the " << GetParam()->name << " scan";
  }
};

// The scans the processor running the tests has, the best first.
inline std::vector<const wordgames::wordlist::ScanImplementation*> scans_here() {
  std::vector<const wordgames::wordlist::ScanImplementation*> scans;
  for (const wordgames::wordlist::ScanImplementation* scan : wordgames::wordlist::scan_implementations())
    if (wordgames::wordlist::scan_supported(*scan)) scans.push_back(scan);
  return scans;
}

// While it lives, the readers made read with `scan`, as those of a fuzz
// target's runs do with the scan it picks.
class PickedScan {
 public:
  explicit PickedScan(const wordgames::wordlist::ScanImplementation* scan) {
    wordgames::wordlist::pick_default_scan(scan);
  }
  ~PickedScan() { wordgames::wordlist::pick_default_scan(nullptr); }
  PickedScan(const PickedScan&) = delete;
  PickedScan& operator=(const PickedScan&) = delete;
};

// The cases of the suite, one a scan, named by the scan.
#define INSTANTIATE_FOR_EVERY_SCAN(Suite)                                                                            \
  INSTANTIATE_TEST_SUITE_P(Scans, Suite,                                                                             \
                           testing::ValuesIn(wordgames::wordlist::scan_implementations().begin(),                    \
                                             wordgames::wordlist::scan_implementations().end()),                     \
                           [](const testing::TestParamInfo<const wordgames::wordlist::ScanImplementation*>& param) { \
                             return std::string(param.param->name);                                                  \
                           })
