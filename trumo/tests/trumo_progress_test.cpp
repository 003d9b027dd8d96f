// The progress line of the built trumo on a search that goes on for good
// (more sets than it could ever write, its output thrown away): on a
// pseudo-terminal as its standard error, and on a pipe. Each case waits
// for more than the second before the line.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "emulator.h"
#include "pty_session.h"
#include "run_program.h"
#include "temp_dir.h"

namespace {

// Every word of one or two of the letters a to f.
std::string short_words() {
  std::string list;
  for (char a = 'a'; a <= 'f'; ++a) {
    list += std::string{a, '\n'};
    for (char b = 'a'; b <= 'f'; ++b) list += std::string{a, b, '\n'};
  }
  return list;
}
const char* const endless = "aaaaabbbbbcccccdddddeeeeefffff";

// The search, its output to the null device, started by a shell, behind
// `before`.
std::vector<std::string> endless_search(const std::string& list, const std::string& before) {
  std::string command = "exec ";
  command.append(before).append(shell_command(program_path("trumo"))).append(" -f '").append(list).append("' ");
  return {"-c", command.append(endless).append(" >/dev/null")};
}

// At a terminal the line comes after a second and tells how far the search
// has come; Ctrl+C wipes it (a carriage return, as many spaces as the
// longest line, a carriage return) and ends the program as an interrupt
// does.
TEST(PosixProgressLine, ShownAtATerminalAndWipedByCtrlC) {
  TempDir dir;
  std::string list = dir.file("short.lst", short_words());
  PtySession session = start_on_pty("/bin/sh", endless_search(list, ""), PtyOptions{});
  ASSERT_TRUE(wait_for_text(session, " sets"));
  std::string line = session.screen.substr(session.screen.rfind('\r'));
  EXPECT_EQ(line.rfind("\rtrumo: ", 0), 0u) << line;
  EXPECT_NE(line.find("% of the first words, "), std::string::npos) << line;
  type_keys(session, "\x03");
  termios after;
  int status = finish(session, after);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGINT);
  // The terminal may echo the ^C before the wipe; the wipe comes last.
  size_t longest = 0;
  for (size_t at = 0; (at = session.screen.find("\rtrumo: ", at)) != std::string::npos; ++at)
    longest = std::max(longest, session.screen.find_first_of("\r^", at + 1) - at - 1);
  std::string wipe(longest + 2, ' ');
  wipe.front() = wipe.back() = '\r';
  ASSERT_GE(session.screen.size(), wipe.size());
  EXPECT_EQ(session.screen.substr(session.screen.size() - wipe.size()), wipe);
}

// On a pipe there is no line, however long the search goes on.
TEST(ProgressLine, NothingOnAPipe) {
  TempDir dir;
  std::string list = dir.file("short.lst", short_words());
  ProgramResult r = run_program("/bin/sh", ProgramRun{endless_search(list, "timeout 2 ")});
  EXPECT_EQ(r.status, 124);  // ended by the time limit
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "");
}

}  // namespace
