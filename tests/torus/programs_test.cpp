#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct ProgramRun {
  int code;
  std::string out;
};

// Runs a command line from the show directory, with standard error folded into the output.
ProgramRun RunInShow(const std::string& command) {
  const std::string line = "cd '" BRAMBLIX_SHOW_DIR "' && " + command + " 2>&1 </dev/null";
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

}  // namespace
