// Compiled into the Windows build of zubo: the start-up code of the
// run-time library replaces an argument that holds * or ? by the names of
// the files that match it (from the wide command line, so any name
// matches), and passes on one that matches none as typed.
extern "C" {
int _dowildcard = -1;
}
