/*
 * Writes the title, then one string literal pasted together at compile time.
 */
#include "banner.h"

#include "build_config.h"

namespace wordgames {

void write_banner(Writer& out, const char* title) {
  out.text(title);
  out.text(" " BANNER_CREDIT "\nVersion " SUITE_VERSION ", " BANNER_DATE "\n" BANNER_HOME "\n");
}

}  // namespace wordgames
