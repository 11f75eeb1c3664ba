#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct ProgramRun {
  int code;
  std::string out;
};

// Runs a command line from the show directory, with standard error folded into the output and
// standard input from `input` (a shell command whose output is piped in; none by default).
ProgramRun RunInShow(const std::string& command, const std::string& input = "") {
  const std::string line = "cd '" BRAMBLIX_SHOW_DIR "' && " +
                           (input.empty() ? command + " </dev/null" : input + " | " + command) +
                           " 2>&1";
  std::FILE* p = popen(line.c_str(), "r");
  std::string out;
  char buffer[256];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
  const int status = pclose(p);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(TorusPrograms, WithoutAPlayer) {
  const ProgramRun orbika = RunInShow("./orbika.exe --headless --speed 20");
  EXPECT_EQ(orbika.code, 0);
  EXPECT_EQ(orbika.out, "");
  const ProgramRun spinring = RunInShow("./spinring.exe --headless --speed 20");
  EXPECT_EQ(spinring.code, 1);
  EXPECT_EQ(spinring.out, "You have no fish in your bucket!\n");
}

bool PlayerBuilt() {
  return std::filesystem::exists(BRAMBLIX_SHOW_DIR "/bramblix") &&
         std::filesystem::exists(BRAMBLIX_SHOW_DIR "/ASTRELLC.MOD");
}

// Under the stand-in player: spinring starts the song, turns until a key arrives, and ends
// with 0; ORBIKA without room for its frame buffer ends with the run-time's 203.
TEST(TorusPrograms, UnderThePlayer) {
  if (!PlayerBuilt()) GTEST_SKIP() << "the player or the song is not built";
  const ProgramRun spinring =
      RunInShow("./bramblix --headless --speed 20 spinring.exe", "(sleep 0.5; echo k)");
  EXPECT_EQ(spinring.code, 0) << spinring.out;
  const ProgramRun orbika =
      RunInShow("BRAMBLIX_HEAP_LIMIT=1000 ./bramblix --headless --speed 20 orbika.exe");
  EXPECT_EQ(orbika.code, 203) << orbika.out;
  EXPECT_NE(orbika.out.find("Runtime error 203"), std::string::npos) << orbika.out;
}

}  // namespace
