// One whole run of zubo, from the command line to the last page.
#pragma once

#include "settings.h"

// Parses the arguments, takes the defaults from the screen, reads the input
// and lays it out. Returns after a normal run with all output written;
// every other end goes through end_program.
void run_program(Settings& s, int argc, char** argv);
