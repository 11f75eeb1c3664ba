// Running untrusted work (a decoder on a user's file) in a forked child, so that a crash, an
// abort or a runaway loop there ends only the child and becomes a message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace picture {

struct ChildOutcome {
  std::vector<std::uint8_t> bytes;  // what the work wrote, when it succeeded
  bool ok = false;
  bool crashed = false;  // ended by a signal (or the time limit) instead of returning
  std::string failure;   // the work's reason, or how the child ended
};

// Runs `work` in a child process, giving it `size` bytes of memory shared with this process.
// `work` returns an empty string on success, else the reason it failed. The child is killed
// after `seconds`.
ChildOutcome run_in_child(std::size_t size, unsigned seconds,
                          const std::function<std::string(std::uint8_t* out)>& work);

}  // namespace picture
