// Whole zubo runs from fuzzer input, with a stand-in console: a screen of
// 80 by 25, a terminal test and keys chosen by the input, no terminal at
// all. After the faults (faults.h: how output fails, what is read, when
// memory runs out), the first byte picks the console and the chunks:
//   bit 0     standard output counts as the terminal, so pages pause
//   bit 5     chunks of 256 bytes instead of 64 KiB, so that they run out often
// The second byte k answers the pauses: k - 1 keys, then "q"; 0: no key
// can be read at all. The third byte, modulo 9, is the number of
// arguments, each ended by a NUL; the rest is standard input (the faults
// may have it read several times over, or replace it by a file that cannot
// be read or by a descriptor that is closed). An argument that names a
// file names it in the working folder, as any run does. Output and
// messages go to the null device; a run must end with status 0 or 1 and
// give back every chunk it was given.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "faults.h"
#include "temp_dir.h"
#include "zubo_main.h"

using namespace wordgames::zubo;
using namespace wordgames::zubo::console;

namespace {

int input_fd = -1;  // the file behind standard input, rewritten for each run
int null_fd = -1;   // the null device, for standard output and standard error

struct StandIn {
  bool terminal = false;
  int keys_before_q = 0;  // 0: no key can be read
  int keys_asked = 0;
} stand_in;

ScreenSize screen_size() { return {80, 25}; }

bool is_terminal() { return stand_in.terminal; }

int key(std::string_view) {
  if (stand_in.keys_before_q == 0) {
    return KEY_NONE;
  }
  return ++stand_in.keys_asked < stand_in.keys_before_q ? ' ' : 'q';
}

const Console STAND_IN_CONSOLE = {screen_size, is_terminal, key, Blanking::line_start};

int unreadable_fd = -1;  // a file whose reads fail

void set_up() {
  input_fd = fileno(temp_stream());
  null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  unreadable_fd = open(UNREADABLE_FILE, O_RDONLY | O_CLOEXEC);
  if (null_fd < 0 || unreadable_fd < 0) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (set_up(), true);
  (void)ready;
  if (size < FAULT_BYTES + 3) {
    return 0;
  }
  wordgames::Env env;
  const Choice choice = choose_faults(data, env);
  data += FAULT_BYTES;
  size -= FAULT_BYTES;
  stand_in = {};
  stand_in.terminal = (data[0] & 1) != 0;
  stand_in.keys_before_q = data[1];

  const char* bytes = reinterpret_cast<const char*>(data);
  std::vector<std::string> args = {"zubo"};
  size_t at = 3;
  for (int n = data[2] % 9; n > 0 && at < size; --n) {
    size_t end = at;
    while (end < size && bytes[end] != 0) {
      ++end;
    }
    args.emplace_back(bytes + at, end - at);
    at = end + 1;
  }
  at = std::min(at, size);
  const std::string input = copies_of(bytes + at, size - at, choice.copies);
  if (ftruncate(input_fd, 0) != 0 || pwrite(input_fd, input.data(), input.size(), 0) < 0 ||
      lseek(input_fd, 0, SEEK_SET) != 0) {
    std::abort();
  }

  std::vector<char*> argv;
  for (std::string& a : args) {
    argv.push_back(a.data());
  }
  argv.push_back(nullptr);

  env.in = choice.source == Source::unreadable ? unreadable_fd : choice.source == Source::missing ? -1 : input_fd;
  env.out = null_fd;
  env.err = null_fd;
  const std::size_t chunk_size = (data[0] & 32) != 0 ? 256 : ITEM_CHUNK_SIZE;
  const int status = zubo_main(static_cast<int>(args.size()), argv.data(), env, STAND_IN_CONSOLE, chunk_size);
  if ((status != 0 && status != 1) || fake_allocator.held() != 0) {
    std::abort();
  }
  return 0;
}
