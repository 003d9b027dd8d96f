/*
 * Hands the command line to pexa_main with a default-constructed Env.
 */
#include "pexa_main.h"
#include "platform/platform.h"

namespace {

int run(int argc, char** argv) {
  wordgames::Env env;
  return wordgames::pexa::pexa_main(argc, argv, env);
}

}  // namespace

WORDGAMES_MAIN(run)
