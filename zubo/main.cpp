// zubo: lays a list of lines out in columns, page by page.
#include <cstdio>

#include "run.h"

int main(int argc, char** argv) {
  static char output_buffer[1 << 16];
  std::setvbuf(stdout, output_buffer, _IOFBF, sizeof output_buffer);
  Settings s;
  run_program(s, argc, argv);
  return 0;
}
