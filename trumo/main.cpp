#include "run.h"

int main(int argc, char** argv) { trumo_main(argc, argv); }
