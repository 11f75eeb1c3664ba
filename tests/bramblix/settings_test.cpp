// The settings file, line by line: what each line gives, and the one line said for a wrong one.
#include "settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fresh_directory.h"

namespace {

namespace fs = std::filesystem;

// Writes settings text to a file in a fresh directory, parses it and checks both the resulting
// values and the complaints collected on the way. The fixture keeps the directory and the
// complaint list, and its helper rewrites the same file and empties the list for each text, so one
// test can run many inputs in turn. A missing file and a directory go to the parser directly, past
// that helper.
class SettingsFile : public ::testing::Test {
 protected:
  bramblix::Settings read(const std::string& text) {
    dir_.write("bramblix.conf", text);
    complaints_.clear();
    return bramblix::read_settings(file(), complaints_);
  }
  // Gives the parser its path and the expectations their prefix, so both spell it the same way.
  std::string file() const { return (dir_ / "bramblix.conf").string(); }
  test_support::FreshDirectory dir_;
  std::vector<std::string> complaints_;
};

TEST_F(SettingsFile, EachLineGivesItsSettingAndAWrongOneIsNamedWithWhatItTakes) {
  const bramblix::Settings s = read(
      "# comments and blank lines are nothing\n"
      "; nor this\n"
      "\n"
      "window = 800x600\n"
      "fullscreen: yes\n"
      "volume=55   ; an inline comment\n"
      "separation = 30\r\n"
      "screenshots = ~/shots\n"
      "overlay = on\n");
  // The message after << is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(complaints_.empty()) << complaints_.front();
  EXPECT_EQ(s.window_width, 800);
  EXPECT_EQ(s.window_height, 600);
  EXPECT_TRUE(s.fullscreen);
  EXPECT_EQ(s.volume, 55);
  EXPECT_EQ(s.separation, 30);
  EXPECT_EQ(s.screenshots, "~/shots");
  EXPECT_TRUE(s.overlay);
  // The source is path and line number, counted with comments and blanks: volume is the sixth line
  // of the text.
  EXPECT_EQ(s.sources.at("volume"), file() + ":6");

  struct Case {
    const char* line;
    const char* said;  // after "FILE:2: "
  };
  const Case cases[] = {
      {"volume = loud",
       "volume takes a whole number of percent from 0 to 100, not \"loud\"; using its default"},
      {"volume = 101", "volume takes a whole number of percent from 0 to 100, not \"101\""},
      {"window = 100x100", "window takes a size WIDTHxHEIGHT from 320x200 to 16384x16384"},
      {"fullscreen = maybe", "fullscreen takes yes or no, not \"maybe\""},
      {"screenshots = shots",
       "screenshots takes a folder: an absolute path, or one starting "
       "with ~/"},
      {"colour = red",
       "no setting \"colour\" (the settings are window, fullscreen, volume, "
       "separation, screenshots, overlay)"},
      {"[window]", "this file has no sections"},
      {"just words", "not a setting; write name = value"},
      {"volume = \x1b[31m", "not \"\\x1b[31m\""},  // shown safe for a terminal
  };
  for (const Case& c : cases) {
    const bramblix::Settings wrong = read(std::string("volume = 20\n") + c.line + "\n");
    // Stops the test unless there is exactly one complaint, since the checks below index it.
    ASSERT_EQ(complaints_.size(), 1u) << c.line;
    // rfind from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(complaints_[0].rfind(file() + ":2: ", 0), 0u) << complaints_[0];
    EXPECT_NE(complaints_[0].find(c.said), std::string::npos) << complaints_[0];
    EXPECT_EQ(complaints_[0].find('\n'), std::string::npos);
    // A wrong volume leaves the default (the options file's /v:), whatever came before it.
    if (std::string(c.line).starts_with("volume")) {
      EXPECT_FALSE(wrong.volume) << c.line;
    }
  }

  // The last case left its complaint here, and the direct calls below do not go through read(),
  // which would clear it.
  complaints_.clear();
  const bramblix::Settings none =
      bramblix::read_settings((dir_ / "none.conf").string(), complaints_);
  EXPECT_TRUE(complaints_.empty());  // no file: the defaults, silently
  EXPECT_EQ(none.window_width, 1280);
  EXPECT_TRUE(none.sources.empty());
  fs::create_directory(dir_ / "folder.conf");
  bramblix::read_settings((dir_ / "folder.conf").string(), complaints_);
  ASSERT_EQ(complaints_.size(), 1u);  // not a file: said, and the defaults
  EXPECT_NE(complaints_[0].find("cannot read it"), std::string::npos) << complaints_[0];
}

}  // namespace
