/*
 * Runs trumo_main on a default-constructed Env and hands back its result.
 */
#include "trumo_main.h"
#include "platform/platform.h"

namespace {

int run(int argc, char** argv) {
  wordgames::Env env;
  return wordgames::trumo::trumo_main(argc, argv, env);
}

}  // namespace

WORDGAMES_MAIN(run)
