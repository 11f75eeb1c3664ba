// Programs as entry functions on one stack: exec runs the child and returns its status, an exit
// anywhere in the child unwinds to its entry, and each program finds only what it owns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/dos.h"
#include "pc/memory.h"
#include "pc/one_process.h"
#include "pc/random.h"
#include "program_files.h"

namespace {

namespace op = pc::one_process;

// What the fake programs saw and did, in order.
std::vector<std::string> g_log;
int g_library_state = 11;  // a library global that two programs link
int g_child_status = -1;

struct Cleanup {
  ~Cleanup() { g_log.push_back("child cleaned up"); }
};

// Exits `depth` calls down the child's stack.
void child_exits_deep(int depth) {
  if (depth < 0) return;
  if (depth == 0) pc::dos::exit_program(7);
  child_exits_deep(depth - 1);
}

int child_main(int argc, char** argv) {
  pc::boot(argc, argv, {.heap_bytes = 65536});
  const pc::StaticBytes data(16);
  // A fresh program: its memory cleared, its generator at the start, the library at its first
  // value; the shared screen as the parent left it.
  g_log.push_back("child data " + std::to_string(data[0]) + " random " +
                  std::to_string(pc::random_state()) + " library " +
                  std::to_string(g_library_state) + " heap " + std::to_string(pc::heap_size()) +
                  " screen " + std::to_string(pc::kVideoMemory[0]) + " id " +
                  std::to_string(op::running_program_id()) + " " + op::running_program_name());
  data[0] = 99;
  g_library_state = 22;
  pc::Random(100);
  pc::kVideoMemory[0] = 5;
  const Cleanup cleanup;
  child_exits_deep(3);
  return 0;
}

int parent_main(int argc, char** argv) {
  pc::boot(argc, argv, {});
  const pc::StaticBytes data(16);
  data[0] = 42;
  g_library_state = 33;
  pc::Random(100);
  const std::uint32_t random_before = pc::random_state();
  const std::uint32_t heap_before = pc::heap_size();
  const int my_id = op::running_program_id();
  g_child_status = pc::dos::exec("CHILD.EXE").value_or(-1);
  g_log.push_back("parent data " + std::to_string(data[0]) + " random " +
                  std::string(pc::random_state() == random_before ? "kept" : "lost") + " library " +
                  std::to_string(g_library_state) + " heap " +
                  std::string(pc::heap_size() == heap_before ? "kept" : "lost") + " screen " +
                  std::to_string(pc::kVideoMemory[0]) + " id " +
                  std::string(op::running_program_id() == my_id ? "kept" : "lost") + " " +
                  op::running_program_name());
  return 3;
}

int missing_child_main(int argc, char** argv) {
  pc::boot(argc, argv, {});
  g_log.push_back(pc::dos::exec("nothere.exe") ? "ran" : "not run");
  g_log.push_back(pc::dos::exec("unlinked.exe") ? "ran" : "not run");
  return 0;
}

class OneProcessPrograms : public one_process_test::WithProgramFiles {
 protected:
  void SetUp() override {
    WithProgramFiles::SetUp();
    g_log.clear();
    g_child_status = -1;
    make_files({"parent.exe", "child.exe", "missing.exe", "unlinked.exe"});
    static const bool registered = [] {
      op::register_program("parent.exe", parent_main);
      op::register_program("child.exe", child_main);
      op::register_program("missing.exe", missing_child_main);
      op::register_program_state(&g_library_state, sizeof g_library_state);
      return true;
    }();
    (void)registered;
    g_library_state = 11;
    op::create_machine({.headless = true, .virtual_clock = true}, "host");
  }
  void TearDown() override {
    op::destroy_machine();
    WithProgramFiles::TearDown();
  }
};

TEST_F(OneProcessPrograms, ChildRunsOnItsOwnAndParentGetsEverythingBack) {
  EXPECT_EQ(op::run_program("parent.exe"), 3);
  EXPECT_EQ(g_child_status, 7);
  ASSERT_EQ(g_log.size(), 3u);
  EXPECT_EQ(g_log[0], "child data 0 random 0 library 11 heap 65536 screen 0 id 2 child.exe");
  EXPECT_EQ(g_log[1], "child cleaned up");
  EXPECT_EQ(g_log[2],
            "parent data 42 random kept library 33 heap kept screen 5 id kept parent.exe");
  EXPECT_EQ(op::running_program_id(), 0);
}

TEST_F(OneProcessPrograms, ProgramThatCannotBeStartedIsNotRun) {
  EXPECT_EQ(op::run_program("missing.exe"), 0);
  EXPECT_EQ(g_log, (std::vector<std::string>{"not run", "not run"}));
  EXPECT_EQ(op::run_program("nothere.exe"), std::nullopt);
}

}  // namespace
