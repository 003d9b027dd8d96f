/*
 * Runs a program's entry function, or any body that writes through a Writer, inside the test's own
 * process and returns its status with the text it wrote. Streams lends two temporary files to the
 * Env as descriptors, the code under test writes to them, and they are read back only once it has
 * returned. The list variant first stores its text in a temporary directory and passes it with -f.
 */
#include "capture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "temp_dir.h"

namespace {

// Standard output and standard error of a run in a test, as temporary files.
struct Streams {
  std::FILE* out = temp_stream();
  std::FILE* err = temp_stream();
  Streams() = default;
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
  void read_back(Captured& result) const {
    result.out = contents(out);
    result.err = contents(err);
  }

  // What the stream holds, from its start.
  static std::string contents(std::FILE* file) {
    std::string text;
    // The run wrote through the same descriptor, which left the file offset after its output.
    std::rewind(file);
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    // fread returns 0 both at the end and on an error, so only this check tells a short read from
    // a complete one.
    if (std::ferror(file)) throw std::runtime_error("cannot read back a run's output");
    return text;
  }
};

}  // namespace

CommandLine::CommandLine(const std::string& program, const std::vector<std::string>& arguments) : texts{program} {
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  // Taken only after every text is in place, since a growing vector moves its strings and would
  // leave these pointers dangling.
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
}

Captured run_entry(const Entry& entry, std::vector<std::string> args, wordgames::Env env) {
  Streams streams;
  streams.attach(env);
  env.in = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (env.in < 0) throw std::runtime_error("cannot open /dev/null");
  CommandLine line(args.at(0), {args.begin() + 1, args.end()});
  Captured result;
  result.status = entry(line.argc(), line.argv(), env);
  close(env.in);
  streams.read_back(result);
  return result;
}

Captured run_entry_on_list(const Entry& entry, const char* program, const std::string& list,
                           std::vector<std::string> args, wordgames::Env env) {
  TempDir dir;
  // Arguments {"2"} become program, -f, the list's path, 2. The directory outlives the run, as dir
  // is destroyed after run_entry returns.
  args.insert(args.begin(), {program, "-f", dir.file("list.lst", list)});
  return run_entry(entry, args, env);
}

Captured capture_run(const std::function<void(wordgames::Writer& out, const wordgames::Env& env)>& body,
                     wordgames::Env env) {
  Streams streams;
  streams.attach(env);
  Captured result;
  {
    // The inner block destroys the writer before the files are read back.
    wordgames::Writer out(env.out, env.err, env.write);
    result.status = wordgames::run_to_end(out, [&] {
      body(out, env);
      return -1;
    });
  }
  streams.read_back(result);
  return result;
}

Captured capture_run(const std::function<void(wordgames::Writer& out)>& body) {
  // A lambda of two parameters fits only the overload above, so this does not call itself.
  return capture_run([&](wordgames::Writer& out, const wordgames::Env&) { body(out); });
}
