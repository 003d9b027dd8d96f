// zubo: lays a list of lines out in columns, page by page.
#include "zubo_main.h"
#include "platform/platform.h"

namespace {

int run(int argc, char** argv) {
  wordgames::Env env;
  return wordgames::zubo::zubo_main(argc, argv, env, wordgames::zubo::console::TERMINAL_CONSOLE);
}

}  // namespace

WORDGAMES_MAIN(run)
