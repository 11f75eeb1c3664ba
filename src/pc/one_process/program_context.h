// What a program owns, put aside while its child runs: its private memory (the address space but
// video memory and the resident area, which every program shares), the stand-in's state of it,
// and the state blocks registered for the programs' libraries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "machine/process_state.h"
#include "one_process/idle_state.h"

namespace pc::detail {

struct ProgramContext {
  int id = 0;
  std::string name;  // the DOS file name it runs under, lower case
  std::string program_name;
  ProcessState state;
  IdleState idle;
  std::vector<std::uint8_t> private_memory;
  std::vector<std::vector<std::uint8_t>> owned_blocks;
};

// Moves the running program's belongings into `context`, leaving the machine as a new program
// finds it: private memory cleared, the stand-in's state fresh, the blocks at their first values.
void put_aside(ProgramContext& context);
// Gives them back (the child has ended).
void give_back(ProgramContext& context);

// The blocks registered so far, with their first values.
void add_owned_block(void* bytes, std::size_t size);
void forget_owned_blocks();

}  // namespace pc::detail
