/*
 * Passes the arguments and a fresh Env to pexa_main, whose result becomes the exit status.
 */
#include "pexa_main.h"

int main(int argc, char** argv) {
  wordgames::Env env;
  return wordgames::pexa::pexa_main(argc, argv, env);
}
