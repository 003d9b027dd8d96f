// The three banner lines every program of the suite begins its help with.
#pragma once

#include "writer.h"

namespace wordgames {

// The title line (the title and the maker's credit), the version line and
// the home-page line.
void write_banner(Writer& out, const char* title);

}  // namespace wordgames
