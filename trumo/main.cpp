/*
 * Runs trumo_main on a default-constructed Env and returns its result as exit status.
 */
#include "trumo_main.h"

int main(int argc, char** argv) {
  wordgames::Env env;
  return wordgames::trumo::trumo_main(argc, argv, env);
}
