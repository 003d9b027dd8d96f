// The three banner lines of the word-search programs.
#pragma once

// Writes the title line (the title and the maker's credit), the version
// line and the home-page line.
void write_banner(const char* title);
