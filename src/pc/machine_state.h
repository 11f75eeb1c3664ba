// The machine state shared by every process of a machine: one memory object (memfd) that holds
// video memory, the resident area and this block, inherited by the children.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "pc/machine.h"
#include "pc/regs.h"

namespace pc::detail {

inline constexpr std::uint32_t kMachineMagic = 0x4252414D;  // "MARB"
inline constexpr std::uint32_t kMachineVersion = 1;
inline constexpr int kMaxProcesses = 32;

// Layout of the memory object.
inline constexpr std::size_t kVideoOffset = 0;
inline constexpr std::size_t kVideoBytes = 0x10000;
inline constexpr std::size_t kResidentOffset = kVideoOffset + kVideoBytes;
inline constexpr std::size_t kStateOffset = kResidentOffset + 0x1000;

struct SharedMachine {
  // Checked by every program that joins: a program built against another layout of this
  // block (a stale build in the show directory) refuses to run instead of misreading it.
  std::uint32_t magic;
  std::uint32_t version;
  std::uint32_t layout_bytes;  // sizeof(SharedMachine)

  // Options, fixed when the machine is created.
  double speed;
  bool headless;
  bool unpaced;
  bool verbose;
  std::int64_t clock_origin_ns;  // CLOCK_MONOTONIC when the machine started

  // The terminal on standard input as it was when the machine started: what every program, and
  // at the end the host, puts back, whichever of them ends last.
  bool terminal_known;
  termios terminal_at_start;
  std::atomic<std::uint32_t> colours_used;  // some program wrote colours to the terminal

  std::atomic<std::uint32_t> switched_off;

  // Video: BIOS mode, the DAC and its port state, whole-frame copies in progress.
  std::atomic<std::uint8_t> mode;
  std::atomic<std::uint32_t> graphics_requested;  // mode 13h was set: the host opens its window
  std::atomic<std::uint8_t> dac[768];
  std::atomic<std::uint8_t> dac_write_index;
  std::atomic<std::uint8_t> dac_component;    // 0 red, 1 green, 2 blue
  std::atomic<std::uint32_t> frame_copy_seq;  // odd while a whole-frame copy is being written
  std::atomic<std::uint32_t> capture_counter;

  // Keyboard: keys pressed in the window that no program has taken yet.
  std::atomic<std::uint32_t> keys_waiting;

  // The processes of the machine (0 = free slot).
  std::atomic<pid_t> pids[kMaxProcesses];

  // The resident program's INT 2Fh answer.
  std::atomic<std::uint32_t> multiplex_installed;
  MultiplexAnswer multiplex;

  // The resident far routine and its mailbox.
  std::atomic<std::uint32_t> routine_installed;
  std::atomic<std::uint32_t> routine_address;  // segment << 16 | offset
  std::atomic<pid_t> routine_pid;
  std::atomic<std::uint32_t> mailbox_lock;
  std::atomic<std::uint32_t> mailbox_request;  // futex: bumped by a caller
  std::atomic<std::uint32_t> mailbox_done;     // futex: set to the request served
  std::atomic<std::uint16_t> mailbox_word;
};

// This process's view of its machine.
struct ProcessMachine {
  int fd = -1;
  SharedMachine* shared = nullptr;
  std::uint8_t* memory = nullptr;  // the address space
  bool owner = false;              // this process created the machine
  Options options;
  std::string program_name = "program";
};

ProcessMachine& machine();
inline SharedMachine& shared() {
  return *machine().shared;
}
bool machine_up();

// Futex helpers on 32-bit atomics in shared memory.
void futex_wait(std::atomic<std::uint32_t>& word, std::uint32_t expected, std::int64_t timeout_ns);
void futex_wake_all(std::atomic<std::uint32_t>& word);

// Sleeps until the machine clock reaches virtual_ns; false if the machine was switched off.
bool sleep_until_machine_ns_unless_off(std::int64_t virtual_ns);

// Whether there is a display to open a window on.
bool display_available();

// Host monotonic clock in ns.
std::int64_t wall_ns();
// Sleep for a wall-clock duration (short ones are spun with yields).
void sleep_wall_ns(std::int64_t ns);

// The input status conditions a program polling port 3DAh may be waiting for, and the first
// machine time at or after t at which one of `conditions` holds.
inline constexpr unsigned kWhenDisplayActive = 1;  // bit 0 clear
inline constexpr unsigned kWhenBlanking = 2;       // bit 0 set
inline constexpr unsigned kWhenNoRetrace = 4;      // bit 3 clear
inline constexpr unsigned kWhenRetrace = 8;        // bit 3 set
std::int64_t earliest_status(std::int64_t t, unsigned conditions);

// Screen events for the capture: "copy", "dac", "leave".
void capture_event(const char* event);

// Loads the default palette into the DAC (the mode set's own load, not a screen event).
void load_default_palette();

// Registers / unregisters this process in the machine's process table.
void register_process();
void unregister_process();
// A child that has been reaped leaves the table too, whether or not it unregistered (it may have
// crashed or been killed): its pid may soon be another process's.
void forget_process(pid_t pid);

// Forgets this process's own state (heap, locals, generator, port polling, hooks): a test
// machine starts like a fresh program.
void reset_process_state();
void reset_heap();
void reset_locals();
void reset_port_state();
void reset_interrupt_hook();

// Terminal: restores the mode and colours on every way out of the program.
void install_exit_handlers();
// Installs `handler` for `sig`, unless the program was started with it ignored.
void catch_unless_ignored(int sig, void (*handler)(int));
void restore_terminal();
// Notes the terminal's mode in a machine being created.
void record_terminal_at_start(SharedMachine& machine);
// The host, once every program has ended: the terminal as it was when the machine started, even
// if a program that changed it was killed.
void restore_terminal_at_start();
// After a child program has ended: unbuffered input again if this program had it (the child
// put the terminal back as it was at the start).
void reassert_raw_input();

}  // namespace pc::detail
