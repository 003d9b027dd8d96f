#include "writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>

#include "capture.h"

namespace {

using wordgames::run_to_end;
using wordgames::RunEnd;
using wordgames::Writer;

// Everything that can be read from the descriptor now.
std::string drain(int fd) {
  std::string got;
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<size_t>(n));
  return got;
}

struct Pipe {
  int read_end = -1, write_end = -1;
  Pipe() {
    int fds[2];
    if (pipe(fds) == 0) {
      read_end = fds[0];
      write_end = fds[1];
      fcntl(read_end, F_SETFL, O_NONBLOCK);
    }
  }
  ~Pipe() {
    if (read_end >= 0) close(read_end);
    if (write_end >= 0) close(write_end);
  }
};

TEST(Writer, BuffersUntilFlushedAndWritesLongBlocksWhole) {
  Pipe out, err;
  Writer w(out.write_end, err.write_end);
  w.text("one ");
  w.put('2');
  w.text(" 3\n");
  EXPECT_EQ(drain(out.read_end), "");
  w.flush();
  EXPECT_EQ(drain(out.read_end), "one 2 3\n");
  std::string big(50000, 'x');
  w.text(big);
  w.text(big);  // more than the buffer holds: the first goes out
  EXPECT_EQ(drain(out.read_end), big);
  w.flush();
  EXPECT_EQ(drain(out.read_end), big);
  EXPECT_EQ(drain(err.read_end), "");
}

// Output made in place follows what was buffered before it, also when the
// buffer had to be written out to make the room.
TEST(Writer, RoomFollowsWhatIsBuffered) {
  Pipe out, err;
  Writer w(out.write_end, err.write_end);
  const std::string first(Writer::BUFFER_SIZE - 100, 'a');
  w.text(first);
  char* room = w.room(200);
  EXPECT_EQ(drain(out.read_end), first);  // 200 bytes did not fit after it
  std::memset(room, 'b', 150);
  w.took(150);
  w.put('\n');
  std::memset(w.room(10), 'c', 10);
  w.took(10);
  w.flush();
  EXPECT_EQ(drain(out.read_end), std::string(150, 'b') + "\n" + std::string(10, 'c'));
}

TEST(Writer, AFailedWriteEndsTheRunWithItsReason) {
  int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  Pipe err;
  Writer w(full, err.write_end);
  w.text("lost");
  int status = run_to_end(w, [] { return 0; });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(drain(err.read_end), "Error: unable to write the output: No space left on device.\n");
  EXPECT_TRUE(w.failed());
  close(full);
}

TEST(Writer, AReaderThatWentAwayEndsTheRunQuietly) {
  std::signal(SIGPIPE, SIG_IGN);
  Pipe out, err;
  close(out.read_end);
  out.read_end = -1;
  Writer w(out.write_end, err.write_end);
  EXPECT_THROW(
      {
        w.text("x");
        w.flush();
      },
      RunEnd);
  EXPECT_EQ(drain(err.read_end), "");
  std::signal(SIGPIPE, SIG_DFL);
}

// A message goes to standard error once the results before it are out, on
// either stream of the Windows build's choice; its parts come out whole.
TEST(Writer, AMessageFollowsTheResultsWrittenBeforeIt) {
  for (wordgames::WindowsStream windows : {wordgames::WindowsStream::output, wordgames::WindowsStream::error}) {
    Pipe out, err;
    Writer w(out.write_end, err.write_end);
    w.text("result\n");
    w.message({"Warning: ", "one", ".\n"}, windows);
    EXPECT_EQ(drain(out.read_end), "result\n");
    EXPECT_EQ(drain(err.read_end), "Warning: one.\n");
    w.text("later\n");
    w.flush();
    EXPECT_EQ(drain(out.read_end), "later\n");
  }
  const std::string path(100000, 'p');  // more than the buffer holds
  Captured run = capture_run([&](Writer& w) {
    w.text("result\n");
    wordgames::fail(w, {"Error: \"", path, "\".\n"});
  });
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "result\n");
  EXPECT_EQ(run.err, "Error: \"" + path + "\".\n");
}

// Code that names no writer ends the run with the message, which the entry
// writes as fail(Writer&, ...) does: after the results, whole.
TEST(RunToEnd, WritesTheMessageAnEndCarriesAfterTheResults) {
  const std::string path(100000, 'p');  // more than the buffer holds
  for (const std::string& name : {std::string("x.lst"), path}) {
    Captured run = capture_run([&](Writer& w) {
      w.text("result\n");
      wordgames::fail({"Error: \"", name, "\".\n"});
    });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "result\n");
    EXPECT_EQ(run.err, "Error: \"" + name + "\".\n");
  }
  Captured quiet = capture_run([](Writer& w) {
    w.text("result\n");
    wordgames::end_run(0);
  });
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.out, "result\n");
  EXPECT_EQ(quiet.err, "");
}

TEST(RunToEnd, StatusOfTheBodyOrOfItsEnd) {
  Pipe out, err;
  Writer w(out.write_end, err.write_end);
  EXPECT_EQ(run_to_end(w, [] { return 0; }), 0);
  EXPECT_EQ(run_to_end(w, [&]() -> int { wordgames::fail(w, "Error: no.\n"); }), 1);
  EXPECT_EQ(drain(out.read_end), "");
  EXPECT_EQ(drain(err.read_end), "Error: no.\n");
  EXPECT_EQ(run_to_end(w, []() -> int { wordgames::end_run(0); }), 0);
}

}  // namespace
