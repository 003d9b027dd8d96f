/*
 * Makes temporary folders and unnamed files under one root, and turns the system calls' failures
 * into exceptions that carry the path and the errno text. The mkdtemp and mkstemp calls overwrite
 * the X's of a shared pattern in place, so the string passed in afterwards holds the real name.
 */
#include "temp_dir.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace {

// The pattern mkdtemp and mkstemp fill in for a new name under temp_root().
std::string new_name_pattern() { return temp_root() + "/wordgames-test-XXXXXX"; }

[[noreturn]] void fail(const std::string& what, const std::string& path) {
  throw std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

// Closes `fd`, then fails as above with the error that came before.
[[noreturn]] void close_and_fail(int fd, const std::string& what, const std::string& path) {
  // close() may set errno itself, and fail() reads errno for its message, so the first error is
  // kept across the call.
  const int error = errno;
  close(fd);
  errno = error;
  fail(what, path);
}

}  // namespace

std::string temp_root() {
  const char* dir = std::getenv("TMPDIR");
  if (dir == nullptr || dir[0] == '\0') return "/tmp";
  return std::filesystem::absolute(dir).string();  // the same folder from any working folder
}

TempDir::TempDir() : path_(new_name_pattern()) {
  if (mkdtemp(path_.data()) == nullptr) fail("cannot make the folder", path_);
}

TempDir::~TempDir() {
  // The error_code overload keeps remove_all from throwing out of a destructor; a failure is only
  // reported.
  std::error_code error;
  std::filesystem::remove_all(path_, error);
  if (error) std::fprintf(stderr, "cannot remove %s: %s\n", path_.c_str(), error.message().c_str());
}

std::string TempDir::file(const std::string& name, const std::string& text) const {
  std::string path = path_ + "/" + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing flushes the buffer, so the check after it also catches writes that fail late.
  out.close();
  if (!out) fail("cannot write", path);
  return path;
}

std::FILE* temp_stream() {
  std::string path = new_name_pattern();
  const int fd = mkstemp(path.data());
  if (fd < 0) fail("cannot make", path);
  // The open descriptor keeps the unlinked file alive until it is closed.
  if (unlink(path.c_str()) != 0) close_and_fail(fd, "cannot unlink", path);
  std::FILE* stream = fdopen(fd, "w+b");
  if (stream == nullptr) close_and_fail(fd, "cannot open a stream on", path);
  return stream;
}

std::FILE* stream_with(const std::string& bytes) {
  std::FILE* stream = temp_stream();
  if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size() || std::fflush(stream) != 0) {
    std::fclose(stream);
    throw std::runtime_error("cannot write a temporary stream");
  }
  // Reading starts at the first byte, also for callers that read through the descriptor, as
  // lay_out_text does.
  std::rewind(stream);
  return stream;
}

TextFile::TextFile(const std::string& text) : path(std::filesystem::relative(dir.file("list.txt", text)).string()) {}
