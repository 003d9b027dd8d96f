// The features of an x86 processor, as the compiler's run-time test
// finds them.
#include "processor.h"

namespace wordgames::wordlist {

bool processor_has(std::string_view feature) {
  struct Known {
    std::string_view name;
    bool present;
  };
  static const Known known[] = {
      {"sse2", __builtin_cpu_supports("sse2") != 0},     {"ssse3", __builtin_cpu_supports("ssse3") != 0},
      {"sse4.2", __builtin_cpu_supports("sse4.2") != 0}, {"popcnt", __builtin_cpu_supports("popcnt") != 0},
      {"avx2", __builtin_cpu_supports("avx2") != 0},     {"bmi", __builtin_cpu_supports("bmi") != 0},
      {"bmi2", __builtin_cpu_supports("bmi2") != 0},
  };
  for (const Known& k : known)
    if (k.name == feature) return k.present;
  return false;
}

}  // namespace wordgames::wordlist
