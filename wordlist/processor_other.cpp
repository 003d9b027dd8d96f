// Processors without run-time feature tests here: the scans for them need
// no feature beyond what every such processor has.
#include "processor.h"

namespace wordgames::wordlist {

bool processor_has(std::string_view) { return false; }

}  // namespace wordgames::wordlist
