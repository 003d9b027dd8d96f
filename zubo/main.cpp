// zubo: lays a list of lines out in columns, page by page.
#include "zubo_main.h"

int main(int argc, char** argv) {
  wordgames::Env env;
  return zubo_main(argc, argv, env, TERMINAL_CONSOLE);
}
