// One whole run of trumo, from the command line to the last set.
#pragma once

#include "run.h"

namespace wordgames::trumo {

// Runs trumo with these arguments (argument 0 is the program's name) in
// `env`, and returns its exit status.
int trumo_main(int argc, char** argv, wordgames::Env& env);

}  // namespace wordgames::trumo
