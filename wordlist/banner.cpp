/*
 * Writes the caller's title, then one literal joined at compile time.
 */
#include "banner.h"

#include "banner_config.h"
#include "output.h"

void write_banner(const char* title) {
  out_str(title);
  out_str(" " BANNER_CREDIT "\nVersion 1.00, " BANNER_DATE "\n" BANNER_HOME "\n");
}
