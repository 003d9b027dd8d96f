// Which features the processor running the program has, by the names the
// compiler's feature tests give them ("avx2", "bmi2", "popcnt", ...).
#pragma once
#include <string_view>

namespace wordgames::wordlist {

// False for a feature this kind of processor does not have or that is not
// known by that name.
bool processor_has(std::string_view feature);

}  // namespace wordgames::wordlist
