// DOS services: files and programs found the DOS way (case-insensitively, in the current
// directory only, never on PATH), running a program as a child, and process exit.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

namespace pc::dos {

// The name of the file in the current directory that matches `name` case-insensitively
// ("RUNDALE.EXE" finds "rundale.exe"). An exact match wins. A name with a directory part is
// not looked up: DOS names here are plain file names.
std::optional<std::string> find_file(const std::string& name);

// fopen of the file found by find_file; a file opened for writing that does not exist yet is
// created under `name` as given. Returns nullptr (errno set) when it cannot be opened.
std::FILE* open_file(const std::string& name, const char* mode);

// Runs the program found by find_file as a child, with an empty argument list and the inherited
// environment (which carries the machine), and waits for it to end. Returns its exit status,
// or no value when it cannot be started (missing, not executable): then nothing else happens.
std::optional<int> exec(const std::string& name);

// Ends the program with an exit code (restoring the terminal on the way out).
[[noreturn]] void exit_program(int code);

}  // namespace pc::dos
