// Writing a file of ours: the one way every program here puts a file where a user will find it.
// Only onto a new name or a plain file (never through a symbolic link, never onto a directory, a
// device, a FIFO or a socket, never onto a file it is made from), and never half: the bytes go
// into an unnamed file in the target's directory (O_TMPFILE), or, where the file system has
// none, into one created exclusively under a temporary name beside it, and the target's name is
// given to it only once it is complete. A program killed meanwhile leaves the old file as it
// was and nothing new behind (the temporary name of the second form is cleared by the next
// write to the same target).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace files {

struct WriteOptions {
  // The files the new one is made from: the target may not be one of them, by any name.
  std::vector<std::string> inputs;
  // Refuses the target while another program writes it this way with this option (a
  // recording): two writers of one file would give one of them a file it did not write.
  bool one_writer = false;
};

// Why writing failed: the host's error number of the step that failed, and the reason as the
// end of a sentence that starts with the file's name ("is a directory").
struct WriteError {
  int code = 0;
  std::string reason;
};

class OutputFile {
 public:
  // Checks the target `path` and opens the file that is to replace it. An existing target must
  // be a plain file this program may write; its permission bits are kept. A file-size limit
  // then ends a write with an error (EFBIG) instead of ending the program.
  static std::optional<OutputFile> create(const std::string& path, const WriteOptions& options,
                                          WriteError& error);
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();  // discards a file that was not committed

  // The descriptor to write the bytes to (open for writing only).
  int fd() const { return fd_; }
  // Writes all of `bytes` at the end of the file; false with the reason in `error`.
  bool write(std::string_view bytes, WriteError& error);
  // A name that opens this same file again, for a library that opens files by name itself.
  const std::string& reopen_path() const { return reopen_path_; }
  // Flushes the file to the disk and gives it the target's name, replacing what was there (which
  // must still be a plain file or nothing). On failure nothing is left but the old target.
  bool commit(WriteError& error);
  // Gives the file up; the target stays as it was.
  void discard();

 private:
  OutputFile() = default;

  std::string path_;
  std::string temporary_;  // the name it has until committed; empty while unnamed
  std::string reopen_path_;
  int fd_ = -1;
  int lock_ = -1;  // held while the file is written (WriteOptions::one_writer)
};

// The whole file at once: create, write `bytes`, commit.
bool write_whole_file(const std::string& path, std::string_view bytes, const WriteOptions& options,
                      WriteError& error);

}  // namespace files
