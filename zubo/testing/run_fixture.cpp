#include "run_fixture.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "input.h"
#include "layout.h"
#include "run_state.h"
#include "temp_dir.h"
#include "zubo_main.h"

FakeConsole fake_console;
FakeAllocator fake_allocator;

namespace {

ScreenSize fake_screen_size() {
  ++fake_console.screen_asked;
  return fake_console.screen;
}

bool fake_is_terminal() { return fake_console.terminal; }

// keys_asked goes on counting past the end of the list: with one key listed, the second call
// returns KEY_NONE and leaves the count at 2.
int fake_wait_key() {
  const std::size_t index = fake_console.keys_asked++;
  return index < fake_console.keys.size() ? fake_console.keys[index] : KEY_NONE;
}

std::string contents(std::FILE* stream) {
  std::rewind(stream);
  std::string text;
  char block[4096];
  std::size_t got;
  while ((got = std::fread(block, 1, sizeof block, stream)) > 0) {
    text.append(block, got);
  }
  return text;
}

// Standard output and standard error of a run in a test.
struct Streams {
  std::FILE* out = temp_stream();
  std::FILE* err = temp_stream();
  Streams() = default;
  // Not copyable, because the destructor closes both streams and a copy would close them again.
  Streams(const Streams&) = delete;
  Streams& operator=(const Streams&) = delete;
  ~Streams() {
    std::fclose(out);
    std::fclose(err);
  }
  void attach(wordgames::Env& env) const {
    env.out = fileno(out);
    env.err = fileno(err);
  }
  void read_back(Outcome& outcome) const {
    outcome.out = contents(out);
    outcome.err = contents(err);
  }
};

}  // namespace

const Console FAKE_CONSOLE = {fake_screen_size, fake_is_terminal, flush_output, fake_wait_key};

std::size_t FakeAllocator::held() const {
  std::size_t given = blocks.size() - static_cast<std::size_t>(std::count(blocks.begin(), blocks.end(), nullptr));
  return given - released.size();
}

// The size is recorded first, so calls count from 1: with failing = {2} the second call gives
// null. That null is recorded too, which keeps blocks and sizes in step.
void* fake_allocate(std::size_t size) {
  fake_allocator.sizes.push_back(size);
  const int call = static_cast<int>(fake_allocator.sizes.size());
  void* block = nullptr;
  if (std::find(fake_allocator.failing.begin(), fake_allocator.failing.end(), call) == fake_allocator.failing.end()) {
    block = std::malloc(size);
  }
  fake_allocator.blocks.push_back(block);
  return block;
}

void fake_release(void* block) {
  fake_allocator.released.push_back(block);
  std::free(block);
}

wordgames::Env fake_memory() {
  wordgames::Env env;
  env.allocate = fake_allocate;
  env.release = fake_release;
  return env;
}

std::FILE* stream_with(const std::string& bytes) {
  std::FILE* stream = temp_stream();
  std::fwrite(bytes.data(), 1, bytes.size(), stream);
  // Rewinding also flushes the buffered bytes, which lay_out_text needs because it reads through
  // the descriptor.
  std::rewind(stream);
  return stream;
}

int count_items(const Items& items) {
  int count = 0;
  for (Item* item = items.item_list; item != nullptr; item = item->next) {
    ++count;
  }
  return count;
}

Outcome run_in_process(const std::function<void(wordgames::Writer& out, const wordgames::Env& env)>& body,
                       wordgames::Env env) {
  Streams streams;
  streams.attach(env);
  Outcome outcome;
  {
    // The inner block destroys the writer before the streams are read back.
    wordgames::Writer out(env.out, env.err, "zubo");
    outcome.status = wordgames::run_to_end(out, [&] {
      body(out, env);
      // Reached only when body returns without ending the run.
      return -1;
    });
  }
  streams.read_back(outcome);
  return outcome;
}

Outcome run_main(const std::vector<std::string>& arguments, wordgames::Env env, std::size_t chunk_size) {
  Streams streams;
  streams.attach(env);
  env.in = open("/dev/null", O_RDONLY | O_CLOEXEC);
  CommandLine line(arguments);
  Outcome outcome;
  outcome.status = zubo_main(line.argc(), line.argv(), env, FAKE_CONSOLE, chunk_size);
  close(env.in);
  streams.read_back(outcome);
  return outcome;
}

Outcome lay_out_text(const Settings& s, const std::string& input) {
  std::FILE* in = stream_with(input);
  int held = 0;
  Outcome outcome = run_in_process([&](wordgames::Writer& out, const wordgames::Env& env) {
    RunState run(fileno(in), env, out, FAKE_CONSOLE);
    lay_out_batch(s, run, read_items(s, run));
    // Counted here because run is gone once the lambda returns; held stays 0 if the run ends
    // earlier.
    held = count_items(run.items);
  });
  outcome.items_held = held;
  std::fclose(in);
  return outcome;
}

Settings layout_settings(int width, int height, bool pause, bool blank) {
  Settings s;
  s.width = width;
  s.height = height;
  s.pause_pages = pause;
  s.blank_between = blank;
  return s;
}

CommandLine::CommandLine(const std::vector<std::string>& arguments) : texts{"zubo"} {
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  // Pointers are taken once texts is complete, since growing it could move the strings. One
  // argument gives argc 2 and three pointers, the last null.
  for (std::string& text : texts) {
    pointers.push_back(text.data());
  }
  pointers.push_back(nullptr);
}
