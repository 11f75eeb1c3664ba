// The host: the process that created the machine presents it and supervises its programs.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "capture_server.h"
#include "going_on_bell.h"
#include "host/host.h"
#include "machine/boot.h"
#include "machine/clock.h"
#include "machine/machine_object.h"
#include "machine/stillness.h"
#include "pc/display.h"
#include "pc/owner.h"
#include "pc/shared.h"
#include "pc/time.h"
#include "process/exit_handlers.h"
#include "process/process_table.h"
#include "process/terminal.h"
#include "screen_snapshot.h"
#include "watched_window.h"
#include "window/display_connection.h"
#include "window/presenter.h"
#include "window/wait_readable.h"

namespace host {

using namespace pc::detail;
using pc::switch_off;
using pc::switched_off;

namespace {

// How often (wall time) the host looks at a machine it does not present.
constexpr std::int64_t kQuietHostNs = 50'000'000;
// How often (wall time) a host with no window looks at a still machine: for an orphan that ended
// (its own child's end wakes it at once).
constexpr std::int64_t kStillHostNs = 1'000'000'000;
// How often (wall time) the host looks at the window while the machine is paused and the window
// has something of its own due (a screenshot being written, the sync panel).
constexpr std::int64_t kPausedLookNs = 10'000'000;

volatile sig_atomic_t g_stop_signal = 0;
void on_host_signal(int sig) {
  g_stop_signal = sig;
  switch_off();
}

bool alive(pid_t pid) {
  return kill(pid, 0) == 0;
}

// Reaps every child that has ended (the host adopts the machine's orphans). Returns the status
// of `child` once it has ended.
// Returns true once no child is left at all: as the machine's subreaper the host adopts every
// orphaned program, so then the whole tree is gone.
bool reap(pid_t child, std::optional<int>& child_status) {
  int status = 0;
  pid_t pid;
  while ((pid = waitpid(-1, &status, WNOHANG)) > 0) {
    forget_process(pid);
    if (pid != child) continue;
    child_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  return pid < 0 && errno == ECHILD;
}

// Ends every other process of the machine: SIGTERM, then SIGKILL for any still there after
// most of a second; returns once all of them have been reaped (or another half second has
// passed, for a descendant that is no program of the machine and ignores the signals).
void end_all_programs(pid_t child, std::optional<int>& child_status) {
  const pid_t me = getpid();
  auto others = [&] {
    std::vector<pid_t> list;
    for (auto& slot : shared().pids) {
      const pid_t p = slot.load();
      if (p > 0 && p != me) {
        if (alive(p)) {
          list.push_back(p);
        } else {
          slot.store(0);
        }
      }
    }
    return list;
  };
  auto wait_until = [&](std::int64_t deadline) {
    while (!reap(child, child_status)) {
      if (wall_ns() >= deadline) return false;
      sleep_wall_ns(5'000'000);
    }
    return true;
  };
  if (!child_status) kill(child, SIGTERM);  // also when it has not joined the machine yet
  for (pid_t p : others()) kill(p, SIGTERM);
  if (wait_until(wall_ns() + 700'000'000)) return;
  if (!child_status) kill(child, SIGKILL);
  for (pid_t p : others()) kill(p, SIGKILL);
  wait_until(wall_ns() + 500'000'000);
}

// The first frame start at `t` or later (next_frame_start gives the first one after `t`).
std::int64_t frame_start_from(std::int64_t t) {
  return t <= 0 ? 0 : pc::next_frame_start(t - 1);
}

// The window, or no window (said once, so a show started without a display is not taken for a
// hang).
std::unique_ptr<Presenter> open_window() {
  std::string why = "no DISPLAY or WAYLAND_DISPLAY";
  std::unique_ptr<Presenter> window;
  const pc::Options& o = pc::options();
  if (display_available()) {
    // A show in a window says once, for its first seconds, where its keys are listed.
    window = Presenter::open(
        "bramblix",
        {o.full_screen, o.window_width, o.window_height, o.screenshot_dir, o.sync_overlay, true},
        why);
  }
  if (window) return window;
  std::fprintf(stderr, "bramblix: no window (%s); running headless\n", why.c_str());
  return Presenter::none();
}

// While every program waits and the window shows the screen as it is, nothing the host does
// would change: it sleeps until a program goes on (the bell), the window has input or a child
// ends, waking only for the title (and to reap) meanwhile, instead of looking at every frame.
// Without a window it sleeps the same way, on the bell and on its child.
struct StillSleep {
  GoingOnBell bell;
  int child_fd = -1;  // pidfd of the host's child: readable once it ended
  explicit StillSleep(pid_t child)
      : child_fd(static_cast<int>(syscall(SYS_pidfd_open, child, 0))) {}
  ~StillSleep() {
    if (child_fd >= 0) close(child_fd);
  }
  StillSleep(const StillSleep&) = delete;
  StillSleep& operator=(const StillSleep&) = delete;
};

void sleep_while_still(Presenter& presenter, StillSleep& still, WatchedWindow& watched,
                       std::uint32_t still_since, pid_t child, std::optional<int>& child_status) {
  while (fall_asleep(still_since)) {
    bool woken = true;
    if (presenter.shows()) {
      woken = presenter.sleep_until_input(still.bell.fd(), watched.next_title_ns() - wall_ns());
    } else {
      woken = wait_readable(still.child_fd, still.bell.fd(), kStillHostNs) != Readable::kNeither;
    }
    wake_up();
    still.bell.drain();
    if (woken || switched_off()) return;
    reap(child, child_status);  // a child that ended moves the goings-on
    if (presenter.shows()) watched.update_title(presenter, wall_ns());
  }
}

class HostLoop;
// The loop running in this process, for the end when the display goes away.
HostLoop* g_loop = nullptr;
[[noreturn]] void end_for_lost_display(const char* display);

// The host's loop over the display's frames, and what it keeps from one frame to the next.
class HostLoop {
 public:
  HostLoop(pid_t child, const Hooks& hooks)
      : child_(child),
        hooks_(hooks),
        presenter_tried_(pc::options().headless),
        watched_(child, hooks.song) {
    // The host may sleep only on the real clock (on the virtual one its seat waits instead).
    if (!virtual_time()) still_ = std::make_unique<StillSleep>(child);
  }

  // Until the child has ended and its ending is over, or the machine is switched off.
  void run() {
    while (!switched_off() && !ended()) {
      if (may_sleep_) {
        sleep_while_still(*presenter_, *still_, watched_, still_since_, child_, child_status_);
        may_sleep_ = false;
      }
      std::int64_t frame = 0;
      const WaitEnd end = wait_for_frame(frame);
      if (end == WaitEnd::Off) break;
      reap(child_, child_status_);
      if (end != WaitEnd::Reached && !pc::machine_paused()) continue;
      open_window_once_asked();
      const Look look = look_at_machine();
      const PresenterInput input = presenter_->poll();
      if (may_sleep_after(look, input)) {
        may_sleep_ = true;
        still_since_ = look.goings_on_before;
      }
      take(input);
      if (hooks_.on_frame && end == WaitEnd::Reached) {
        snapshot(*image_);
        if (!hooks_.on_frame(frame, *image_)) switch_off();
      }
    }
  }

  // The display went away under the show (called from the window library, which cannot go on):
  // every program ends now, the terminal is put back, and this process ends with status 1.
  [[noreturn]] void end_without_display(const char* display) {
    std::fprintf(stderr, "bramblix: the display %s went away; the show ends\n", display);
    if (pc::machine_paused()) pc::resume_machine();
    switch_off();
    end_all_programs(child_, child_status_);
    restore_terminal_at_start();
    _exit(1);
  }

  // Ends every program of the machine and closes the window; the host's exit status.
  int finish() {
    if (pc::machine_paused()) pc::resume_machine();  // every program's waits end at the switch-off
    const bool off = switched_off();
    switch_off();  // a program starting just now leaves at once instead of outliving the host
    end_all_programs(child_, child_status_);
    stop_capture_server();
    restore_terminal_at_start();
    presenter_.reset();
    if (g_stop_signal) return 128 + g_stop_signal;
    if (quit_in_window_) return 0;  // the user ended the show
    if (off) return 130;
    return child_status_.value_or(127);
  }

 private:
  // What one look at the machine found.
  struct Look {
    bool still = false;  // every program waited and the window already showed the screen
    std::uint32_t goings_on_before = 0;
  };

  // Whether the loop is over: the child ended by a signal, or by itself with no ending to hold
  // (or once that ending is over). An ending keeps the last screen while the music fades.
  bool ended() {
    if (child_status_ && !ending_) {
      if (!hooks_.begin_ending || *child_status_ >= 128) return true;
      hooks_.begin_ending(presenter_->shows());
      ending_ = true;
    }
    return ending_ && (!hooks_.ending_done || hooks_.ending_done());
  }

  // The host follows the clock at each frame start without moving it: on the virtual clock a
  // machine whose programs all wait for an event nobody can cause stands still. With nothing
  // to present and no one to tell, a frame now and then is enough to reap. The first frame is
  // the one that starts now if one does: the machine's frame 0, at its time 0, is a frame like
  // every other (a recording begins with it, and the song with its first sample). An ending
  // moves time itself: no program may be left to.
  WaitEnd wait_for_frame(std::int64_t& frame) {
    const bool every_frame = presenter_->shows() || !presenter_tried_ || hooks_.on_frame;
    std::int64_t after = pc::machine_ns();
    if (!every_frame) after += scale_ns(kQuietHostNs, pc::machine_speed());
    frame = frame_reached_ ? pc::next_frame_start(after) : frame_start_from(after);
    if (pc::machine_paused()) {
      // The paused clock reaches no frame: the host sleeps until the window has input (a key
      // to resume), its title is due or the child ends, and then looks at the window.
      if (presenter_->shows() && presenter_->can_sleep() && still_ != nullptr) {
        watched_.update_title(*presenter_, wall_ns());  // when due: then it is not due for a while
        presenter_->sleep_until_input(still_->child_fd, watched_.next_title_ns() - wall_ns());
      } else {
        sleep_wall_ns(kPausedLookNs);  // something of the window's own is due meanwhile
      }
      return WaitEnd::TimedOut;
    }
    const WaitEnd end = machine().clock->wait({.until = frame, .drives = ending_});
    frame_reached_ = frame_reached_ || end == WaitEnd::Reached;
    return end;
  }

  // No window until a program sets mode 13h (and none at all when headless).
  void open_window_once_asked() {
    if (presenter_tried_ || !shared().graphics_requested.load()) return;
    presenter_tried_ = true;
    // Before the window opens: the display may go away while it does.
    on_display_lost(end_for_lost_display);
    presenter_ = open_window();
  }

  // Presents the screen, at most about 120 times a second of wall time whatever the machine's
  // speed, and sees whether the machine stands still.
  Look look_at_machine() {
    const std::int64_t now = wall_ns();
    Look look;
    if (presenter_->shows() && now - last_present_wall_ >= 8'000'000) {
      last_present_wall_ = now;
      // Counted and checked before the screen is read: a program that wrote it and then waited
      // has its writes in the snapshot.
      look.goings_on_before = goings_on();
      const bool programs_wait = programs_still();
      snapshot(*image_);
      watched_.before_show(*presenter_, *image_, now);
      look.still = !presenter_->show(*image_) && programs_wait;
    } else if (presenter_tried_ && !presenter_->shows()) {
      look.goings_on_before = goings_on();
      look.still = programs_still();
    }
    return look;
  }

  // Whether the host may sleep until something goes on: the machine stood still with its screen
  // shown, no input came, and nothing else is due: no ending fading, no frame sink, no pause,
  // no note or panel of the window's own, and a bell to be woken by.
  bool may_sleep_after(const Look& look, const PresenterInput& input) const {
    const bool input_came = input.quit || input.keys_pressed > 0 || !input.host_actions.empty();
    if (!look.still || input_came) return false;
    if (still_ == nullptr || still_->bell.fd() < 0) return false;
    if (ending_ || hooks_.on_frame || pc::machine_paused()) return false;
    return !presenter_->shows() || presenter_->can_sleep();
  }

  // The window's input: a quit switches the machine off, keys go to the programs, the window's
  // own keys to watching.
  void take(const PresenterInput& input) {
    if (input.quit) {
      quit_in_window_ = true;
      switch_off();
    }
    if (input.keys_pressed > 0) {
      shared().keys_waiting.fetch_add(input.keys_pressed);
      pc::announce_change();
    }
    watched_.handle(*presenter_, input);
  }

  pid_t child_;
  const Hooks& hooks_;
  std::unique_ptr<Presenter> presenter_ = Presenter::none();
  bool presenter_tried_;
  std::unique_ptr<media::ScreenImage> image_ = std::make_unique<media::ScreenImage>();
  std::optional<int> child_status_;
  std::int64_t last_present_wall_ = 0;
  WatchedWindow watched_;
  bool quit_in_window_ = false;
  bool ending_ = false;
  bool frame_reached_ = false;  // a frame start has been waited for and reached
  std::unique_ptr<StillSleep> still_;
  bool may_sleep_ = false;         // the last look was still, and nothing else is due
  std::uint32_t still_since_ = 0;  // the goings-on count at that look
};

void end_for_lost_display(const char* display) {
  if (g_loop != nullptr) g_loop->end_without_display(display);
  _exit(1);
}

}  // namespace

int run_until_exit(pid_t child, const Hooks& hooks) {
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) catch_unless_ignored(sig, on_host_signal);
  HostLoop loop(child, hooks);
  g_loop = &loop;
  loop.run();
  const int status = loop.finish();
  g_loop = nullptr;
  return status;
}

}  // namespace host
