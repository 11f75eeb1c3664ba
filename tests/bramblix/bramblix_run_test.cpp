// The bramblix program itself, run headless and fast in a directory of its own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "fresh_directory.h"
#include "test_mod.h"

namespace {

namespace fs = std::filesystem;

class BramblixRun : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy_file(PLAYER_PROBE, dir_ / "probe.exe");
    player_test::TestMod mod(2, {0, 1, 0});
    mod.set_speed(31);  // slow rows: the probe has a second of real time to see each stage
    mod.cell(1, 40, 2) = player_test::Cell{0, 0, 0x8, 0x05};
    dir_.write("song.mod", mod.bytes());
  }

  // Runs bramblix in the directory; returns its exit status and keeps its standard error. The
  // whole process group is killed after 30 s, however many players it holds.
  int run(const std::string& args = "", const std::string& machine = "--headless --speed 20",
          const std::string& input = "</dev/null") {
    const std::string command = "cd '" + dir_.path().string() + "' && env -u DISPLAY -u " +
                                "BRAMBLIX_MACHINE_FD " + env_ + " timeout -s KILL 30 '" +
                                BRAMBLIX_PLAYER + "' " + machine + " " + args +
                                " 2>stderr.txt >stdout.txt " + input;
    const int raw = std::system(command.c_str());
    stderr_ = dir_.read("stderr.txt");
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  test_support::FreshDirectory dir_;
  std::string stderr_;
  std::string env_;  // more of the environment, as VARIABLE=value words
};

const std::string kGoodVto =
    "/d:GUS\r\n/f:22050\r\n/port: $220\r\n/irq:5\r\n/dma:1\r\n/v:64\r\n\r\n"
    "  SONG.MOD  /sh:PROBE.EXE\r\n";

TEST_F(BramblixRun, PlaysTheSongForItsChildAndExitsWithTheChildsStatus) {
  dir_.write("BRAMBLIX.VTO", kGoodVto);
  EXPECT_EQ(run(), 42) << stderr_;
  EXPECT_TRUE(fs::exists(dir_ / "probe-started"));
}

TEST_F(BramblixRun, AMalformedOptionsFileIsRefusedAndNothingStarts) {
  dir_.write("BRAMBLIX.VTO", std::string("/d:GUS\r\n/f:22050\r\n/port: $220\r\n/irq:5\r\n/dma:1\r\n"
                                         "/v:loud\r\n\r\n  SONG.MOD  /sh:PROBE.EXE\r\n"));
  EXPECT_NE(run(), 0);
  EXPECT_NE(stderr_.find("line 6"), std::string::npos) << stderr_;
  EXPECT_EQ(std::count(stderr_.begin(), stderr_.end(), '\n'), 1) << stderr_;
  EXPECT_FALSE(fs::exists(dir_ / "probe-started"));
}

TEST_F(BramblixRun, AMissingSongOrProgramIsOneClearLine) {
  dir_.write("BRAMBLIX.VTO", std::string("/v:64\r\n  NOSUCH.MOD  /sh:PROBE.EXE\r\n"));
  EXPECT_NE(run(), 0);
  EXPECT_NE(stderr_.find("NOSUCH.MOD"), std::string::npos) << stderr_;
  EXPECT_EQ(std::count(stderr_.begin(), stderr_.end(), '\n'), 1) << stderr_;

  dir_.write("BRAMBLIX.VTO", kGoodVto);
  EXPECT_NE(run("MISSING.EXE"), 0);
  EXPECT_NE(stderr_.find("MISSING.EXE"), std::string::npos) << stderr_;
  EXPECT_EQ(std::count(stderr_.begin(), stderr_.end(), '\n'), 1) << stderr_;
}

TEST_F(BramblixRun, WithoutAnOptionsFileTheDefaultsAreNoticed) {
  // The defaults name ASTRELLC.MOD and RUNDALE.EXE; neither is here, so after the notice the
  // player stops at the missing song.
  EXPECT_NE(run(), 0);
  EXPECT_NE(stderr_.find("BRAMBLIX.VTO"), std::string::npos) << stderr_;
  EXPECT_NE(stderr_.find("ASTRELLC.MOD"), std::string::npos) << stderr_;
  EXPECT_EQ(std::count(stderr_.begin(), stderr_.end(), '\n'), 2) << stderr_;
}

TEST_F(BramblixRun, TheSongStandsAtTheStartOrderBeforeAndAfterTheShowStartsIt) {
  dir_.write("BRAMBLIX.VTO", kGoodVto);
  fs::copy_file(START_PROBE, dir_ / "start.exe");
  for (const char* order : {"0", "2"}) {
    ::setenv("START_PROBE_ORDER", order, 1);
    const std::string from = std::string("--from ") + order;
    // On the virtual clock the song stands still while the probe looks, however busy the host.
    EXPECT_EQ(run(from + " START.EXE", "--speed max"), 42) << from << ": " << stderr_;
  }
  ::unsetenv("START_PROBE_ORDER");
}

TEST_F(BramblixRun, AStartOrderOutsideTheSongIsOneLineAndNothingStarts) {
  dir_.write("BRAMBLIX.VTO", kGoodVto);
  EXPECT_NE(run("--from 3"), 0);
  EXPECT_NE(stderr_.find("--from 3: SONG.MOD has orders 0 to 2"), std::string::npos) << stderr_;
  EXPECT_EQ(std::count(stderr_.begin(), stderr_.end(), '\n'), 1) << stderr_;
  EXPECT_FALSE(fs::exists(dir_ / "probe-started"));
}

// A speed outside 0.01 to 1000 (or no number at all) is one line, and nothing starts.
TEST_F(BramblixRun, ASpeedOutsideItsRangeIsRefusedInOneLine) {
  dir_.write("BRAMBLIX.VTO", kGoodVto);
  for (const char* speed : {"nan", "inf", "1e308", "1e-300", "0", "-1", "1001", "20x", "abc"}) {
    EXPECT_NE(run(std::string("--speed ") + speed, "--headless"), 0) << speed;
    EXPECT_EQ(stderr_.rfind("bramblix: --speed", 0), 0u) << speed << ": " << stderr_;
    EXPECT_EQ(std::count(stderr_.begin(), stderr_.end(), '\n'), 1) << speed << ": " << stderr_;
    EXPECT_FALSE(fs::exists(dir_ / "probe-started")) << speed;
  }
}

// A usage error: one line naming the option and what it takes, then "see --help", status 2,
// and nothing starts. Numbers are decimal; sizes and lengths that cannot be meant are refused.
TEST_F(BramblixRun, AUsageErrorIsOneLineNamingTheOptionAndStatusTwo) {
  dir_.write("BRAMBLIX.VTO", kGoodVto);
  const struct {
    const char* args;
    const char* line;
  } cases[] = {
      {"--from -1", "--from -1: takes an order of the song, a whole number from 0 to 255"},
      {"--from 0x10", "--from 0x10: takes an order of the song"},
      {"--frm 3", "--frm: not an option or argument bramblix takes"},
      {"--separation 101", "--separation 101: takes a percentage"},
      {"--record o.mkv --record-seconds 99999999999999999999",
       "--record-seconds 99999999999999999999: takes a number of seconds, more than 0 and at most "
       "86400 (a day)"},
      {"--record o.mkv --record-seconds nan", "--record-seconds nan: takes a number of seconds"},
      {"--record o.mkv --record-size ''", "--record-size '': takes WIDTHxHEIGHT"},
      {"--record o.mkv --record-size 7680x4320",
       "--record-size 7680x4320: takes WIDTHxHEIGHT, both even, from 320x200 to 3840x2160 (a 4K "
       "screen)"},
      {"--record o.avi", "--record o.avi: takes a file name ending in .mkv, .mp4, .webm or .gif"},
      {"--record-seconds 5", "--record-fps, --record-size and --record-seconds need --record FILE"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run(c.args), 2) << c.args << ": " << stderr_;
    EXPECT_EQ(stderr_.rfind(std::string("bramblix: ") + c.line, 0), 0u) << stderr_;
    EXPECT_TRUE(stderr_.ends_with(" (see --help)\n")) << stderr_;
    EXPECT_EQ(std::count(stderr_.begin(), stderr_.end(), '\n'), 1) << stderr_;
    EXPECT_FALSE(fs::exists(dir_ / "probe-started")) << c.args;
    EXPECT_FALSE(fs::exists(dir_ / "o.mkv")) << c.args;
  }
}

// Song and options files that are not plain files, or far larger than their format: one line
// naming the file, and nothing starts.
struct NotAFile {
  const char* name;
  const char* file;  // SONG.MOD or BRAMBLIX.VTO
  enum { kDirectory, kDevZero, kFifo, kHuge } kind;
};

class BramblixNotAFile : public BramblixRun, public ::testing::WithParamInterface<NotAFile> {};

TEST_P(BramblixNotAFile, IsRefusedWithOneLineNamingIt) {
  const NotAFile& c = GetParam();
  const fs::path path = dir_ / c.file;
  if (std::string(c.file) != "BRAMBLIX.VTO") dir_.write("BRAMBLIX.VTO", kGoodVto);
  fs::remove(dir_ / "song.mod");
  switch (c.kind) {
    case NotAFile::kDirectory:
      fs::create_directory(path);
      break;
    case NotAFile::kDevZero:
      fs::create_symlink("/dev/zero", path);
      break;
    case NotAFile::kFifo:
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
      break;
    case NotAFile::kHuge:
      std::ofstream(path, std::ios::binary).close();
      fs::resize_file(path, std::string(c.file) == "SONG.MOD" ? (64 << 20) + 1 : (64 << 10) + 1);
      break;
  }
  EXPECT_EQ(run(), 1) << stderr_;
  EXPECT_NE(stderr_.find(c.file), std::string::npos) << stderr_;
  EXPECT_EQ(std::count(stderr_.begin(), stderr_.end(), '\n'), 1) << stderr_;
  EXPECT_FALSE(fs::exists(dir_ / "probe-started"));
}

TEST_F(BramblixRun, AFasterClockWithASoundCardSaysOnceThatTheSongIsSilent) {
  dir_.write("BRAMBLIX.VTO", kGoodVto);
  EXPECT_EQ(run("", "--speed 20"), 42) << stderr_;
  const std::string line = "bramblix: --speed 20: the song follows the machine clock";
  EXPECT_NE(stderr_.find(line), std::string::npos) << stderr_;
  EXPECT_EQ(stderr_.find(line), stderr_.rfind(line)) << stderr_;
}

TEST_F(BramblixRun, PlainProgressLinesWhenStandardErrorIsAFileAndNoneWhenQuiet) {
  dir_.write("BRAMBLIX.VTO", kGoodVto);
  // At the machine's own speed the probe runs about seven seconds: one line on the way.
  ::setenv("PROBE_HOLD_MS", "1500", 1);
  const int status = run("", "--headless");
  ::unsetenv("PROBE_HOLD_MS");
  ASSERT_EQ(status, 42) << stderr_;
  EXPECT_NE(stderr_.find("bramblix: probe.exe  test song  01:"), std::string::npos) << stderr_;
  EXPECT_EQ(stderr_.find('\r'), std::string::npos) << stderr_;
  ASSERT_EQ(run("--quiet"), 42) << stderr_;
  EXPECT_EQ(stderr_, "");
}

// The variable a program started on its own sets to hand itself to bramblix names a program of
// the show beside bramblix; any other value came from outside and runs nothing.
TEST_F(BramblixRun, AHostForAProgramNotBesideBramblixIsRefused) {
  dir_.write("BRAMBLIX.VTO", kGoodVto);
  dir_.write("evil.sh", std::string("#!/bin/sh\ntouch ran\n"));
  fs::permissions(dir_ / "evil.sh", fs::perms::owner_all);
  for (const std::string& program : {(dir_ / "evil.sh").string(), std::string("evil.sh"),
                                     std::string("/bin/true"), std::string(BRAMBLIX_PLAYER)}) {
    ::setenv("BRAMBLIX_HOST_FOR", program.c_str(), 1);
    EXPECT_EQ(run(), 70) << program << ": " << stderr_;
    ::unsetenv("BRAMBLIX_HOST_FOR");
    EXPECT_EQ(stderr_.rfind("bramblix: BRAMBLIX_HOST_FOR is \"" + program + "\"", 0), 0u)
        << stderr_;
    EXPECT_EQ(std::count(stderr_.begin(), stderr_.end(), '\n'), 1) << stderr_;
    EXPECT_FALSE(fs::exists(dir_ / "ran")) << program;
    EXPECT_FALSE(fs::exists(dir_ / "probe-started")) << program;
  }
}

// A program named bramblix after /sh: would be a player under the player, which would start
// another, and so on: the second one refuses in one line, and the show ends.
TEST_F(BramblixRun, APlayerRefusesToRunUnderAPlayer) {
  fs::create_symlink(BRAMBLIX_PLAYER, dir_ / "bramblix");
  dir_.write("BRAMBLIX.VTO", std::string("/v:64\r\n  SONG.MOD  /sh:bramblix\r\n"));
  EXPECT_EQ(run(), 1) << stderr_;
  EXPECT_NE(stderr_.find("under"), std::string::npos) << stderr_;
  EXPECT_EQ(std::count(stderr_.begin(), stderr_.end(), '\n'), 1) << stderr_;
}

// The player started with a standard descriptor closed: its program finds it on /dev/null, not
// on the machine's memory.
TEST_F(BramblixRun, ClosedStandardDescriptorsReachTheProgramAsDevNull) {
  fs::copy_file(PC_PROBE, dir_ / "fds.exe");
  dir_.write("BRAMBLIX.VTO", kGoodVto);
  for (const auto& [redirection, fd] :
       {std::pair{std::string("<&-"), 0}, std::pair{std::string(">&-"), 1}}) {
    SCOPED_TRACE(redirection);
    EXPECT_EQ(run("FDS.EXE", "--headless --speed 20", redirection), 0) << stderr_;
    std::ifstream in(dir_ / "fds.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[static_cast<std::size_t>(fd)], "/dev/null");
    EXPECT_GE(std::stoi(lines[3]), 3);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BramblixNotAFile,
    ::testing::Values(NotAFile{"SongIsADirectory", "SONG.MOD", NotAFile::kDirectory},
                      NotAFile{"SongIsDevZero", "SONG.MOD", NotAFile::kDevZero},
                      NotAFile{"SongIsAFifo", "SONG.MOD", NotAFile::kFifo},
                      NotAFile{"SongOver64MiB", "SONG.MOD", NotAFile::kHuge},
                      NotAFile{"OptionsAreADirectory", "BRAMBLIX.VTO", NotAFile::kDirectory},
                      NotAFile{"OptionsAreDevZero", "BRAMBLIX.VTO", NotAFile::kDevZero},
                      NotAFile{"OptionsAreAFifo", "BRAMBLIX.VTO", NotAFile::kFifo},
                      NotAFile{"OptionsOver64KiB", "BRAMBLIX.VTO", NotAFile::kHuge}),
    [](const auto& info) { return std::string(info.param.name); });

// A program that is there but cannot be started: one line, status 1, on every clock and when
// recording; no crash on the way out.
TEST_F(BramblixRun, AProgramThatCannotBeStartedIsOneLineAndStatusOne) {
  dir_.write("BRAMBLIX.VTO", kGoodVto);
  const fs::path program = dir_ / "probe.exe";
  const auto not_executable = [&] { fs::permissions(program, fs::perms::owner_read); };
  const auto directory = [&] {
    fs::remove(program);
    fs::create_directory(program);
  };
  const auto garbage = [&] {
    fs::remove_all(program);
    dir_.write("probe.exe", std::string("no program at all\n"));
    fs::permissions(program, fs::perms::owner_all);
  };
  for (const auto& make : {std::function<void()>(not_executable), std::function<void()>(directory),
                           std::function<void()>(garbage)}) {
    make();
    for (const char* machine :
         {"--headless --speed 20", "--speed max", "--record o.mkv --record-seconds 1"}) {
      EXPECT_EQ(run("", machine), 1) << machine << ": " << stderr_;
      EXPECT_EQ(stderr_, "bramblix: cannot start the program PROBE.EXE\n") << machine;
      EXPECT_FALSE(fs::exists(dir_ / "o.mkv")) << machine;
    }
  }
}

// A capture that cannot be written is one line before anything runs, not a show without it.
TEST_F(BramblixRun, ACaptureDirectoryThatCannotBeWrittenIsOneLine) {
  dir_.write("BRAMBLIX.VTO", kGoodVto);
  dir_.write("afile", std::string("a file, not a directory"));
  for (const char* capture : {"afile", "afile/captures"}) {
    EXPECT_EQ(run(std::string("--capture ") + capture), 1) << capture << ": " << stderr_;
    EXPECT_EQ(
        stderr_.rfind(std::string("bramblix: --capture ") + capture + ": cannot write there", 0),
        0u)
        << stderr_;
    EXPECT_EQ(std::count(stderr_.begin(), stderr_.end(), '\n'), 1) << stderr_;
    EXPECT_FALSE(fs::exists(dir_ / "probe-started")) << capture;
  }
}

// Damaged songs that crashed the module library when played from the start: refused before
// anything starts, with one line naming the song.
TEST_F(BramblixRun, ADamagedSongIsRefusedBeforeTheShowStarts) {
  fs::remove(dir_ / "song.mod");
  for (const char* name : {"from-start-01b37648.mod", "from-start-ff1e2196.mod"}) {
    fs::copy_file(fs::path(BRAMBLIX_SOURCE_DIR) / "tests/bramblix/damaged-songs" / name,
                  dir_ / "SONG.MOD", fs::copy_options::overwrite_existing);
    dir_.write("BRAMBLIX.VTO", kGoodVto);
    EXPECT_EQ(run(), 1) << name << ": " << stderr_;
    EXPECT_NE(stderr_.find("cannot play SONG.MOD"), std::string::npos) << stderr_;
    EXPECT_EQ(std::count(stderr_.begin(), stderr_.end(), '\n'), 1) << stderr_;
    EXPECT_FALSE(fs::exists(dir_ / "probe-started"));
  }
}

// --song plays another file than the one BRAMBLIX.VTO names (which need not be there), checked
// the same way: a damaged one is refused in one line naming it, before anything starts.
TEST_F(BramblixRun, AnotherSongPlaysByItsPathAndADamagedOneIsRefusedByName) {
  dir_.write("BRAMBLIX.VTO", kGoodVto);
  fs::create_directory(dir_ / "songs");
  fs::rename(dir_ / "song.mod", dir_ / "songs" / "other.mod");
  EXPECT_EQ(run("--song songs/other.mod"), 42) << stderr_;
  EXPECT_TRUE(fs::exists(dir_ / "probe-started"));
  fs::remove(dir_ / "probe-started");

  fs::copy_file(
      fs::path(BRAMBLIX_SOURCE_DIR) / "tests/bramblix/damaged-songs" / "from-start-01b37648.mod",
      dir_ / "songs" / "damaged.mod");
  EXPECT_EQ(run("--song songs/damaged.mod"), 1) << stderr_;
  EXPECT_NE(stderr_.find("bramblix: cannot play songs/damaged.mod: "), std::string::npos)
      << stderr_;
  EXPECT_EQ(std::count(stderr_.begin(), stderr_.end(), '\n'), 1) << stderr_;
  EXPECT_FALSE(fs::exists(dir_ / "probe-started"));
}

// The settings file: a good line is taken, a bad one named by file and line with what it takes
// (that setting keeps its default), the command line wins; --print-config says where each came
// from.
TEST_F(BramblixRun, SettingsComeFromTheFileUnderTheCommandLine) {
  dir_.write("BRAMBLIX.VTO", kGoodVto);
  fs::create_directories(dir_ / "config" / "bramblix");
  const std::string conf = (dir_ / "config" / "bramblix" / "bramblix.conf").string();
  dir_.write("config/bramblix/bramblix.conf",
             std::string("# mine\nvolume = 35\nseparation = wide\nwindow = 800x600\n"));
  env_ = "XDG_CONFIG_HOME='" + (dir_ / "config").string() + "'";
  EXPECT_EQ(run("--print-config --window 640x480", ""), 0) << stderr_;
  EXPECT_NE(stderr_.find("bramblix: " + conf +
                         ":3: separation takes a whole number of percent from 0 (mono) to 100, "
                         "not \"wide\"; using its default\n"),
            std::string::npos)
      << stderr_;
  const std::string printed = dir_.read("stdout.txt");
  for (const char* line :
       {"  volume = 35 ", "  separation = 60 ", "  window = 640x480 ", "  fullscreen = no "}) {
    EXPECT_NE(printed.find(line), std::string::npos) << line << " in:\n" << printed;
  }
  EXPECT_NE(printed.find(conf + ":2\n"), std::string::npos) << printed;  // volume's source
  EXPECT_NE(printed.find("--window\n"), std::string::npos) << printed;
  // And the show goes on with them (the probe wants the options file's /v:64 in the record).
  EXPECT_EQ(run("--volume 64"), 42) << stderr_;
}

}  // namespace
