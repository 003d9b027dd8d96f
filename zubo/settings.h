// What the command line of zubo sets for a run.
#pragma once

namespace wordgames::zubo {

struct Settings {
  int width = -1;   // -1: not given, taken from the screen
  int height = -1;  // lines per page; 1 or less: a single page
  bool pause_pages = true;
  bool blank_between = true;
  const char* input_path = nullptr;  // null: standard input
  // The width and the height that the command line left to the screen,
  // while they follow the terminal the output goes to: they are read from
  // it again before each page.
  bool width_from_screen = false;
  bool height_from_screen = false;
};

}  // namespace wordgames::zubo
