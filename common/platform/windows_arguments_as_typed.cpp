// Compiled into the Windows builds of pexa and trumo: the start-up code of
// the run-time library hands the arguments to main as they were typed,
// without replacing "*ing" or "ab?d" by the names of matching files.
extern "C" {
int _dowildcard = 0;
}
