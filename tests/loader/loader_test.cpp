// Runs loader.exe with its answers piped to standard input, in a directory of its own, and
// checks the options file it leaves there byte for byte, its exit code and its error report.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "fresh_directory.h"

namespace {

namespace fs = std::filesystem;

const std::string kLoader = std::string(BRAMBLIX_SHOW_DIR) + "/loader.exe";

const std::string kEarlier = "an earlier options file\r\n";

// The two examples of the loader's options file, spelled out byte for byte.
constexpr std::string_view kGusExample =
    "/d:GUS\r\n/f:22050\r\n/port: $240\r\n/irq:5\r\n/dma:1\r\n/v:80\r\n\r\n"
    "  ASTRELLC.MOD  /sh:RUNDALE.EXE\r\n";
static_assert(kGusExample.size() == 89);
constexpr std::string_view kStereoExample =
    "/d:DMA-SB-STEREO\r\n/f:22050\r\n/port: $230\r\n/irq:7\r\n/dma:1\r\n/v:80\r\n\r\n"
    "  ASTRELLC.MOD  /sh:RUNDALE.EXE\r\n";

// An options file with the given device and answers, for the cases about reading them.
std::string Options(const std::string& device, const std::string& port, const std::string& irq,
                    const std::string& dma) {
  return "/d:" + device + "\r\n/f:22050\r\n/port: $2" + port + "0\r\n/irq:" + irq +
         "\r\n/dma:" + dma + "\r\n/v:80\r\n\r\n  ASTRELLC.MOD  /sh:RUNDALE.EXE\r\n";
}

const std::string kMenu =
    "ZIPPLET BRAMBLIX LOADER V0.31415926535897932384626433832795028"
    "84...\n\nPick a card, any card...\n1- GUS ROX\n2- SB PRO SUX\n3- SB MONO SUXXXX\n\n";
const std::string kPrompts = "Enter GUS port (2x0): Enter GUS irq: Enter GUS DMA: ";

enum class Before {
  kNothing,           // an empty directory
  kEarlier,           // an earlier "BRAMBLIX.VTO"
  kEarlierLowerCase,  // an earlier "bramblix.vto"
  kDirectory,         // "BRAMBLIX.VTO" is a directory: the create fails
  kNoFileSpace,       // an earlier "BRAMBLIX.VTO" and a file-size limit of 0: the write fails
  // File-size limits from the start (the machine's memory must not count against them):
  kSmallFileLimit,     // 1 KiB, room for the file
  kTooSmallFileLimit,  // an earlier "BRAMBLIX.VTO" and 64 bytes: the write fails
  kNoFileSpaceAtAll,   // an earlier "BRAMBLIX.VTO" and 0 bytes: the write fails
};

// The file-size limit the loader starts under.
rlim_t LimitAtStart(Before before) {
  switch (before) {
    case Before::kSmallFileLimit:
      return 1024;
    case Before::kTooSmallFileLimit:
      return 64;
    case Before::kNoFileSpaceAtAll:
      return 0;
    default:
      return RLIM_INFINITY;
  }
}

struct Case {
  const char* name;
  std::string input;
  Before before;
  int exit_code;
  std::optional<std::string> file;  // the options file afterwards; none: no file at all
  bool prompts;                     // whether the port, irq and DMA prompts were shown
  std::string error = {};           // how the one-line error report starts
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

struct Outcome {
  int exit_code = -1;
  std::string out;
  std::string err;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::set<std::string> Entries(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
  return names;
}

// Starts the loader in `dir` with `input` on a pipe and collects what it writes. With
// `no_file_space`, the loader's file-size limit drops to 0 once it shows its menu, and only
// then do the answers arrive: the machine the loader boots is itself sized as a file.
Outcome StartLoader(const fs::path& dir, const std::string& input, bool no_file_space,
                    rlim_t limit_at_start) {
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return {};
  const std::string dir_name = dir.string();

  const pid_t child = fork();
  if (child == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    if (chdir(dir_name.c_str()) != 0) _exit(126);
    const rlimit limit{limit_at_start, limit_at_start};
    if (limit_at_start != RLIM_INFINITY && setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(125);
    execl(kLoader.c_str(), "loader.exe", static_cast<char*>(nullptr));
    _exit(127);
  }
  for (int fd : {in[0], out[1], err[1]}) close(fd);

  // The answers are short: they fit the pipe at once.
  auto send_answers = [&] {
    if (write(in[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
      ADD_FAILURE() << "the answers did not fit the pipe";
    }
    close(in[1]);
    in[1] = -1;
  };
  if (!no_file_space) send_answers();

  Outcome run;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* texts[2] = {&run.out, &run.err};
  int open_pipes = 2;
  while (open_pipes > 0) {
    if (poll(fds, 2, 10000) <= 0) {  // a loader that hangs fails the case instead of the suite
      kill(child, SIGKILL);
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        texts[i]->append(buffer, static_cast<std::size_t>(got));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_pipes;
      }
    }
    if (in[1] >= 0 && run.out.find(kMenu) != std::string::npos) {
      const rlimit none{0, 0};
      if (prlimit(child, RLIMIT_FSIZE, &none, nullptr) != 0) ADD_FAILURE() << "prlimit failed";
      send_answers();
    }
  }
  if (in[1] >= 0) close(in[1]);
  int status = 0;
  waitpid(child, &status, 0);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

class LoaderRun : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    unsetenv("BRAMBLIX_MACHINE_FD");  // the loader makes a machine of its own
    std::signal(SIGPIPE, SIG_IGN);    // a loader that ends early must not end the test
  }

  test_support::FreshDirectory dir_;
};

TEST_P(LoaderRun, WritesTheOptionsFile) {
  const Case& c = GetParam();
  const std::string name = c.before == Before::kEarlierLowerCase ? "bramblix.vto" : "BRAMBLIX.VTO";
  switch (c.before) {
    case Before::kNothing:
    case Before::kSmallFileLimit:
      break;
    case Before::kEarlier:
    case Before::kEarlierLowerCase:
    case Before::kNoFileSpace:
    case Before::kTooSmallFileLimit:
    case Before::kNoFileSpaceAtAll:
      WriteFile(dir_ / name, kEarlier);
      break;
    case Before::kDirectory:
      fs::create_directory(dir_ / name);
      break;
  }

  const Outcome run =
      StartLoader(dir_.path(), c.input, c.before == Before::kNoFileSpace, LimitAtStart(c.before));

  EXPECT_EQ(run.exit_code, c.exit_code);
  EXPECT_NE(run.out.find(kMenu), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("Enter") != std::string::npos, c.prompts) << run.out;
  if (c.prompts) {
    EXPECT_NE(run.out.find(kMenu + kPrompts), std::string::npos) << run.out;
  }
  if (c.error.empty()) {
    EXPECT_EQ(run.err, "");
  } else {
    EXPECT_EQ(run.err.rfind(c.error, 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;  // one line
  }

  // Nothing but the options file (or the directory in its place) is left: no temporary file.
  if (c.before == Before::kDirectory) {
    EXPECT_EQ(Entries(dir_.path()), std::set<std::string>{name});
    EXPECT_TRUE(fs::is_directory(dir_ / name));
    EXPECT_TRUE(fs::is_empty(dir_ / name));
  } else if (c.file) {
    EXPECT_EQ(Entries(dir_.path()), std::set<std::string>{name});
    EXPECT_EQ(ReadFile(dir_ / name), *c.file);
  } else {
    EXPECT_EQ(Entries(dir_.path()), std::set<std::string>{});
  }
}

const Case kCases[] = {
    {"GusExample", "1\n4\n5\n1\n", Before::kNothing, 0, std::string(kGusExample), true},
    {"StereoExampleReplacesEarlierFile", "2\n3\n7\n1\n", Before::kEarlier, 0,
     std::string(kStereoExample), true},
    {"MonoWithoutFinalLineEnd", "3\n2\n5\n1", Before::kNothing, 0,
     Options("DMA-SB-MONO", "2", "5", "1"), true},
    {"EarlierLowerCaseFileIsTheOneReplaced", "1\n4\n5\n1\n", Before::kEarlierLowerCase, 0,
     std::string(kGusExample), true},
    {"Menu257IsGus", "257\n4\n5\n1\n", Before::kNothing, 0, std::string(kGusExample), true},
    {"MenuMinus255IsGus", "-255\n4\n5\n1\n", Before::kNothing, 0, std::string(kGusExample), true},
    {"MenuWithPlusSign", "+2\n3\n7\n1\n", Before::kNothing, 0, std::string(kStereoExample), true},
    {"BlanksEmptyLinesAndRestOfLineSkipped", "\n \t\n   2   and the rest\n3\n7\n1\n",
     Before::kNothing, 0, std::string(kStereoExample), true},
    // A DOS input line holds 127 characters; the rest of the line is never read.
    {"MenuNumberPastADosLineIsNotRead", std::string(127, ' ') + "2\n1\n4\n5\n1\n", Before::kNothing,
     0, std::string(kGusExample), true},
    {"Menu0LeavesEarlierFile", "0\n4\n5\n1\n", Before::kEarlier, 1, kEarlier, false},
    {"Menu4LeavesEarlierFile", "4\n4\n5\n1\n", Before::kEarlier, 1, kEarlier, false},
    {"MenuAbcIsInvalidNumber", "abc\n4\n5\n1\n", Before::kEarlier, 106, kEarlier, false,
     "Runtime error 106: invalid numeric format"},
    {"MenuWithTrailingLettersIsInvalidNumber", "1abc\n", Before::kNothing, 106, std::nullopt, false,
     "Runtime error 106"},
    {"MenuBeyond32BitsIsInvalidNumber", "2147483649\n", Before::kNothing, 106, std::nullopt, false,
     "Runtime error 106"},
    {"SixCharacterPortKeepsFour", "1\n123456\n5\n1\n", Before::kNothing, 0,
     Options("GUS", "1234", "5", "1"), true},
    {"WholePortCopiedAsTyped", "1\n240\n5\n1\n", Before::kNothing, 0,
     Options("GUS", "240", "5", "1"), true},
    {"EmptyAnswers", "1\n\n\n\n", Before::kNothing, 0, Options("GUS", "", "", ""), true},
    {"EndOfInputAtMenu", "", Before::kEarlier, 1, kEarlier, false},
    {"EndOfInputAfterBlankMenuLines", "\n  \n", Before::kNothing, 1, std::nullopt, false},
    {"EndOfInputAtPort", "1\n", Before::kNothing, 0, Options("GUS", "", "", ""), true},
    {"EndOfInputAtIrq", "1\n4\n", Before::kNothing, 0, Options("GUS", "4", "", ""), true},
    {"EndOfInputAtDma", "1\n4\n5\n", Before::kNothing, 0, Options("GUS", "4", "5", ""), true},
    {"CreateFailsOnDirectory", "1\n4\n5\n1\n", Before::kDirectory, 5, std::nullopt, true,
     "Runtime error 5: file access denied"},
    {"WriteFailsAtFileSizeLimit", "1\n4\n5\n1\n", Before::kNoFileSpace, 101, kEarlier, true,
     "Runtime error 101: disk write error"},
    {"WorksUnderASmallFileSizeLimit", "1\n4\n5\n1\n", Before::kSmallFileLimit, 0,
     std::string(kGusExample), true},
    {"WriteFailsUnderAFileSizeLimitBelowTheFile", "1\n4\n5\n1\n", Before::kTooSmallFileLimit, 101,
     kEarlier, true, "Runtime error 101: disk write error"},
    {"WriteFailsUnderAFileSizeLimitOfNothing", "1\n4\n5\n1\n", Before::kNoFileSpaceAtAll, 101,
     kEarlier, true, "Runtime error 101: disk write error"},
};

INSTANTIATE_TEST_SUITE_P(Cases, LoaderRun, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
