// The machine state shared by every process of a machine: one memory object (memfd) that holds
// video memory, the resident area and this block, inherited by the children.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "pc/regs.h"

namespace pc::detail {

inline constexpr std::uint32_t kMachineMagic = 0x4252414D;  // "MARB"
inline constexpr std::uint32_t kMachineVersion = 5;
inline constexpr int kMaxProcesses = 32;

// Layout of the memory object.
inline constexpr std::size_t kVideoOffset = 0;
inline constexpr std::size_t kVideoBytes = 0x10000;
inline constexpr std::size_t kResidentOffset = kVideoOffset + kVideoBytes;
inline constexpr std::size_t kStateOffset = kResidentOffset + 0x1000;

// One screen event on its way from the program that caused it to the host, which writes it.
struct CaptureSlot {
  std::atomic<std::uint32_t> served;   // a host writes the captures of this machine
  std::atomic<std::uint32_t> lock;     // pid of the program filling the slot, 0 when free
  std::atomic<std::uint32_t> request;  // futex: bumped by the program once the slot is full
  std::atomic<std::uint32_t> taken;    // futex: set to the request the host has copied out
  char file_name[96];                  // "NNNNNN-PROGRAM-EVENT.png"
  std::uint8_t pixels[64000];
  std::uint8_t dac[768];
};

// One thread of the machine that takes part in its virtual clock: a program, the player's stream
// or the host loop.
enum class Seat : std::uint32_t { Free = 0, Running = 1, Waiting = 2 };
struct ClockSeat {
  std::atomic<Seat> state;               // futex: a waiting thread sleeps on it until it is Running
  std::atomic<pid_t> pid;                // the program's pid; -1 while a spawned child starts up
  std::atomic<std::int64_t> until;       // waiting: the machine time it goes on at (max: none)
  std::atomic<std::uint32_t> on_change;  // waiting: a change of the machine wakes it too
  std::atomic<std::uint32_t> drives;     // its deadline moves time (the host's only follows it)
};
inline constexpr int kMaxSeats = kMaxProcesses + 8;

// The machine clock's shared state (see clock.cpp).
struct ClockState {
  std::atomic<std::uint32_t> virtual_time;  // fixed at creation: time jumps, wall time unused
  // Real mode: machine time is (wall - origin) * speed, or (paused_at - origin) * speed while
  // paused; `seq` is odd while the host changes them.
  std::atomic<std::uint32_t> seq;
  std::atomic<std::int64_t> origin_ns;
  std::atomic<std::int64_t> paused_at_ns;  // wall time of the pause, 0 while running
  std::atomic<std::uint32_t> paused;
  std::atomic<std::uint32_t> epoch;   // futex: bumped at a pause, a resume and a switch-off
  std::atomic<std::uint32_t> change;  // futex: bumped at every event a waiting loop may want
  // Virtual mode, all under `lock` (the tid of its holder): the time, the seats, and how many
  // seats are Running.
  std::atomic<std::uint32_t> lock;
  std::atomic<std::int64_t> virtual_ns;
  std::atomic<std::int32_t> running;
  ClockSeat seats[kMaxSeats];
};

// A waiting loop whose condition reads only a few bytes of the shared memory (a field of the
// player's record), which only an announced change moves: it sleeps on `wake`, which an
// announcer bumps only when those bytes differ from what the loop last saw (byte_watch.h).
inline constexpr int kMaxByteWatches = 8;
inline constexpr int kByteWatchBytes = 16;
struct ByteWatch {
  std::atomic<pid_t> owner;           // the waiting process, 0 while the watch is free
  std::atomic<std::uint32_t> wake;    // futex
  std::atomic<std::uint32_t> linear;  // address of the bytes in every process's memory
  std::atomic<std::uint32_t> length;  // 1..kByteWatchBytes
  std::atomic<std::uint8_t> seen[kByteWatchBytes];
};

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
  // The DOS lookup's appended folder (pc/dos.h), ending in '/'; empty for none.
  char appended_folder[4096];
  ClockState clock;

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
  CaptureSlot capture;

  // Keyboard: keys pressed in the window that no program has taken yet.
  std::atomic<std::uint32_t> keys_waiting;

  // The processes of the machine (0 = free slot).
  std::atomic<pid_t> pids[kMaxProcesses];
  // Stillness (stillness.h): how many threads of the process in the same slot run program code
  // rather than wait; `goes_on` is bumped whenever one goes on after a wait, and at every
  // process's arrival and departure; `bell` rings (is bumped, futex) for a host that sleeps
  // until something goes on (`host_asleep`).
  std::atomic<std::uint32_t> running_threads[kMaxProcesses];
  std::atomic<std::uint32_t> goes_on;
  std::atomic<std::uint32_t> host_asleep;
  std::atomic<std::uint32_t> bell;
  ByteWatch byte_watches[kMaxByteWatches];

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

// The whole memory object: video memory, the resident area and the state block, in pages.
inline constexpr std::size_t kMachineObjectBytes =
    kStateOffset + ((sizeof(SharedMachine) + 4095) & ~std::size_t{4095});

}  // namespace pc::detail
