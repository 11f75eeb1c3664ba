#include "files/write_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <utility>

namespace files {

namespace {

WriteError host_error(int code) {
  return {code, std::strerror(code)};
}

std::string directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What a target that is there may not be, as the end of a sentence; empty for a plain file.
std::string refusal_for(const struct stat& status) {
  if (S_ISREG(status.st_mode)) return "";
  if (S_ISLNK(status.st_mode)) return "it is a symbolic link; name a plain file or a new one";
  if (S_ISDIR(status.st_mode)) return "it is a directory";
  if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) return "it is a device, not a file";
  if (S_ISFIFO(status.st_mode)) return "it is a FIFO, not a file";
  return "it is a socket, not a file";
}

int refusal_code(const struct stat& status) {
  return S_ISDIR(status.st_mode) ? EISDIR : S_ISLNK(status.st_mode) ? ELOOP : EPERM;
}

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Checks an existing target: a plain file that is none of the inputs and that this program may
// write (opened for writing without truncating it). Its permission bits, or -1 when there is no
// target; false when it is refused.
bool check_target(const std::string& path, const WriteOptions& options, int& mode,
                  WriteError& error) {
  mode = -1;
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) {
    if (errno == ENOENT) return true;
    error = host_error(errno);
    return false;
  }
  if (const std::string refusal = refusal_for(status); !refusal.empty()) {
    error = {refusal_code(status), refusal};
    return false;
  }
  for (const std::string& input : options.inputs) {
    struct stat read {};
    if (stat(input.c_str(), &read) == 0 && same_file(read, status)) {
      error = {EINVAL, "it is the file being read; write to another name"};
      return false;
    }
  }
  // O_NOFOLLOW and a second look: a file swapped for something else meanwhile is refused too.
  const int fd = open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = host_error(errno == ENXIO ? EPERM : errno);
    return false;
  }
  const bool plain = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  close(fd);
  if (!plain) {
    error = {EPERM, "it is not a plain file"};
    return false;
  }
  mode = static_cast<int>(status.st_mode & 07777);
  return true;
}

// One writer per target: a name in the abstract socket namespace made from the directory and
// the file name, which the kernel lets go of when the process ends, however it ends.
int take_writer_lock(const std::string& path, WriteError& error) {
  struct stat directory {};
  if (stat(directory_of(path).c_str(), &directory) != 0) {
    error = host_error(errno);
    return -1;
  }
  std::uint64_t hash = 14695981039346656037u;  // FNV-1a of the file name
  for (const char c : name_of(path)) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
  char name[96];
  const int length = std::snprintf(name, sizeof name, "bramblix-writing-%llx-%llx-%llx",
                                   static_cast<unsigned long long>(directory.st_dev),
                                   static_cast<unsigned long long>(directory.st_ino),
                                   static_cast<unsigned long long>(hash));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path + 1, name, static_cast<std::size_t>(length));  // [0] stays '\0'
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error = host_error(errno);
    return -1;
  }
  const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), size) != 0) {
    const int code = errno;
    close(fd);
    error = code == EADDRINUSE ? WriteError{EBUSY, "another program is writing it now"}
                               : host_error(code);
    return -1;
  }
  return fd;
}

// The temporary names given here: "<name>.<pid>.<attempt>.tmp".
std::string temporary_name(const std::string& path, pid_t pid, int attempt) {
  return path + "." + std::to_string(pid) + "." + std::to_string(attempt) + ".tmp";
}

// Removes the temporary names of `path` that a program killed outright (SIGKILL, a power cut)
// left behind: those of processes that are gone.
void remove_stale_temporaries(const std::string& path) {
  const std::string prefix = name_of(path) + ".";
  DIR* dir = opendir(directory_of(path).c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    const std::string entry_name = entry->d_name;
    if (entry_name.rfind(prefix, 0) != 0) continue;
    unsigned long pid = 0;
    int attempt = 0;
    int end = 0;
    if (std::sscanf(entry_name.c_str() + prefix.size(), "%lu.%d.tmp%n", &pid, &attempt, &end) !=
            2 ||
        entry_name.size() != prefix.size() + static_cast<std::size_t>(end) ||
        pid == static_cast<unsigned long>(getpid())) {
      continue;
    }
    if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
      unlinkat(dirfd(dir), entry_name.c_str(), 0);
    }
  }
  closedir(dir);
}

// Keeps the signals that end a program waiting while a temporary name exists, so that a
// Ctrl-C or a SIGTERM ends the program only once the name is gone again.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&held, sig);
    pthread_sigmask(SIG_BLOCK, &held, &before_);
  }
  ~EndingSignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t before_{};
};

// Links the unnamed file `fd` into the directory as `name`.
bool link_unnamed(int fd, const std::string& name) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  // Without /proc: the direct form, which needs a capability the program may have.
  return errno == ENOENT && linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0;
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

void sync_directory(const std::string& path) {
  const int directory = open(directory_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0) return;
  fsync(directory);
  close(directory);
}

}  // namespace

std::optional<OutputFile> OutputFile::create(const std::string& path, const WriteOptions& options,
                                             WriteError& error) {
  std::signal(SIGXFSZ, SIG_IGN);
  if (path.empty() || path.back() == '/') {
    error = {EISDIR, "it names a directory, not a file"};
    return std::nullopt;
  }
  int mode = -1;
  if (!check_target(path, options, mode, error)) return std::nullopt;

  OutputFile file;
  file.path_ = path;
  if (options.one_writer && (file.lock_ = take_writer_lock(path, error)) < 0) return std::nullopt;
  const auto bits = static_cast<mode_t>(mode >= 0 ? mode : 0666);
  file.fd_ = open(directory_of(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, bits);
  if (file.fd_ >= 0) {
    file.reopen_path_ = "/proc/self/fd/" + std::to_string(file.fd_);
    struct stat status {};
    if (stat(file.reopen_path_.c_str(), &status) != 0) {  // no /proc: the named form
      close(file.fd_);
      file.fd_ = -1;
    }
  } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
    error = host_error(errno);  // the directory is missing or may not be written
    return std::nullopt;
  }
  if (mode >= 0) remove_stale_temporaries(path);
  for (int attempt = 0; file.fd_ < 0; ++attempt) {
    file.temporary_ = temporary_name(path, getpid(), attempt);
    file.fd_ = open(file.temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, bits);
    if (file.fd_ < 0 && (errno != EEXIST || attempt == 99)) {
      error = host_error(errno);
      file.temporary_.clear();
      return std::nullopt;
    }
    file.reopen_path_ = file.temporary_;
  }
  if (mode >= 0) fchmod(file.fd_, bits);  // as the file it replaces, beyond the umask if allowed
  return file;
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : path_(std::move(other.path_)),
      temporary_(std::exchange(other.temporary_, {})),
      reopen_path_(std::move(other.reopen_path_)),
      fd_(std::exchange(other.fd_, -1)),
      lock_(std::exchange(other.lock_, -1)) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    discard();
    path_ = std::move(other.path_);
    temporary_ = std::exchange(other.temporary_, {});
    reopen_path_ = std::move(other.reopen_path_);
    fd_ = std::exchange(other.fd_, -1);
    lock_ = std::exchange(other.lock_, -1);
  }
  return *this;
}

OutputFile::~OutputFile() {
  discard();
}

void OutputFile::discard() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
  if (lock_ >= 0) close(lock_);
  lock_ = -1;
}

bool OutputFile::commit(WriteError& error) {
  const auto fail = [&](int code) {
    error = host_error(code);
    discard();
    return false;
  };
  if (fd_ < 0) return fail(EBADF);
  if (fsync(fd_) != 0) return fail(errno);
  const EndingSignalsHeld held;
  // A new file takes its name at once; one that replaces another goes through a temporary name,
  // renamed over the old one. What is at the name now must still be a plain file or nothing.
  struct stat status {};
  const bool there = lstat(path_.c_str(), &status) == 0;
  if (there && !S_ISREG(status.st_mode)) {
    error = {refusal_code(status), refusal_for(status)};
    discard();
    return false;
  }
  if (temporary_.empty()) {
    if (!there && link_unnamed(fd_, path_)) {
      close(fd_);
      fd_ = -1;
      sync_directory(path_);
      discard();
      return true;
    }
    for (int attempt = 0; temporary_.empty(); ++attempt) {
      const std::string name = temporary_name(path_, getpid(), attempt);
      if (link_unnamed(fd_, name)) {
        temporary_ = name;
      } else if (errno != EEXIST || attempt == 99) {
        return fail(errno);
      }
    }
  }
  const int fd = std::exchange(fd_, -1);
  if (close(fd) != 0) return fail(errno);
  if (rename(temporary_.c_str(), path_.c_str()) != 0) return fail(errno);
  temporary_.clear();
  // Makes the rename itself lasting; the file is complete either way.
  sync_directory(path_);
  discard();
  return true;
}

bool OutputFile::write(std::string_view bytes, WriteError& error) {
  if (write_all(fd_, bytes)) return true;
  error = host_error(errno);
  return false;
}

bool write_whole_file(const std::string& path, std::string_view bytes, const WriteOptions& options,
                      WriteError& error) {
  auto file = OutputFile::create(path, options, error);
  return file && file->write(bytes, error) && file->commit(error);
}

}  // namespace files
