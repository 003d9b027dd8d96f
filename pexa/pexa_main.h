// One whole run of pexa, from the command line to the last word.
#pragma once

#include "run.h"

namespace wordgames::pexa {

// Runs pexa with these arguments (argument 0 is the program's name) in
// `env`, and returns its exit status.
int pexa_main(int argc, char** argv, wordgames::Env& env);

}  // namespace wordgames::pexa
