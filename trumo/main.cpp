#include "trumo_main.h"

int main(int argc, char** argv) {
  wordgames::Env env;
  return trumo_main(argc, argv, env);
}
