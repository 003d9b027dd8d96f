// Temporary files and folders for the tests and fuzz targets: made under
// $TMPDIR when it is set and not empty, else under /tmp, and gone once the
// code that made them is done with them, whether its checks passed or not.
#pragma once
#include <cstdio>
#include <string>

// The folder temporary files are made in, as an absolute path.
std::string temp_root();

// A fresh, empty folder under temp_root(), removed with all it holds when
// the object goes. Throws std::runtime_error when it cannot be made.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder's path.
  const std::string& path() const { return path_; }

  // Writes `text` to the file `name` in the folder, made anew or replaced,
  // and returns the file's path. Throws std::runtime_error when the file
  // cannot be written.
  std::string file(const std::string& name, const std::string& text) const;

 private:
  std::string path_;
};

// A new file under temp_root(), open for reading and writing, that no
// folder names: it is gone when it is closed or the process ends, however
// that ends. Throws std::runtime_error when it cannot be made.
std::FILE* temp_stream();

// temp_stream() holding these bytes, from its start.
std::FILE* stream_with(const std::string& bytes);

// A file holding the text in a temporary folder, removed with it when the
// test ends. Its path is relative to the working folder, so that every
// platform's program takes it for a file (the Windows programs take an
// argument that begins with "/" for options).
struct TextFile {
  TempDir dir;
  std::string path;
  explicit TextFile(const std::string& text);
};
