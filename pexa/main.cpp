#include "run.h"

int main(int argc, char** argv) { pexa_main(argc, argv); }
