// What the command line of zubo sets for a run.
#pragma once

struct Settings {
  int width = -1;   // -1: not given, taken from the screen
  int height = -1;  // lines per page; 1 or less: a single page
  bool pause_pages = true;
  bool blank_between = true;
  const char* input_path = nullptr;  // null: standard input
};
