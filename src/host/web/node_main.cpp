// bramblix under Node: the show's machine in one process, run from the command line like the
// native host, writing the same captures.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <string>

#include "pc/machine.h"
#include "pc/one_process.h"
#include "png/png_image.h"

void bramblix_register_programs();

int main(int argc, char** argv) {
  CLI::App app{"bramblix (Node): runs PROGRAM of the show directory on the show's machine"};
  pc::Options options;
  std::string program;
  pc::add_machine_options(app, options);
  app.add_option("PROGRAM", program, "The program to run")->required();
  // The macro returns from main itself on --help or a parse error, so no machine exists yet when
  // that happens.
  CLI11_PARSE(app, argc, argv);
  // Set after the parse, so it holds whatever the command line gave.
  options.headless = true;  // no window, no audio device under Node

  bramblix_register_programs();
  pc::one_process::create_machine(options, "bramblix");
  if (!options.capture_dir.empty()) {
    // With `ec` passed, a failure here does not throw; a directory that already exists is no
    // error.
    std::error_code ec;
    std::filesystem::create_directories(options.capture_dir, ec);
    const std::string dir = options.capture_dir;
    pc::one_process::set_capture_sink([dir](const std::string& name, const std::uint8_t* pixels,
                                            const std::array<std::uint8_t, 768>& dac) {
      std::string why;
      if (!png::write_indexed_png(dir + "/" + name, pixels, dac, why)) {
        std::fprintf(stderr, "bramblix: cannot write the capture %s: %s\n", name.c_str(),
                     why.c_str());
        // One failed write switches the machine off, so the show does not run on with captures
        // missing.
        pc::switch_off();
      }
    });
  }
  const auto status = pc::one_process::run_program(program);
  // Tests whether there is a status, not its value: a program that exits with 0 passes here and
  // main returns 0.
  if (!status) {
    std::fprintf(stderr, "bramblix: cannot find the program %s in the current directory\n",
                 program.c_str());
    return 1;
  }
  return *status;
}
