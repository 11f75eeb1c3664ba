// How soon a command's window shows its first picture and its first lit pixel, and how much
// memory it then holds. Grabs the X server's root once (its background pattern), starts the
// command, takes the first window mapped on the root as its window, and then grabs the screen
// where that window is about every millisecond: the window is drawn once a tenth of its pixels
// no longer show the root's pattern (Xvfb -retro's weave is a quarter white: a black frame
// counts), lit once a pixel is neither black nor
// the pattern. After `--hold` seconds it reads the command's resident memory and threads from
// /proc and ends it. Run it under an X server with no window manager whose root shows its
// weave (Xvfb -retro): first_lit_frame.sh does.
//
//   first_lit_frame [--runs N] [--hold SECONDS] [--dir DIR] COMMAND [ARGS...]
//
// Each run prints: ms to the window mapped, drawn and lit, VmRSS and VmHWM in MiB, threads;
// the last line gives the medians.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Run {
  double mapped_ms = -1;
  double drawn_ms = -1;
  double lit_ms = -1;
  double rss_mib = 0;
  double hwm_mib = 0;
  int threads = 0;
};

// A field of /proc/PID/status in kB ("VmRSS:"), or the thread count ("Threads:").
long status_field(pid_t pid, const std::string& name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(name, 0) == 0) return std::atol(line.c_str() + name.size());
  }
  return 0;
}

// A grab of part of the root through shared memory.
class Grab {
 public:
  Grab(Display* display, int width, int height) : display_(display) {
    const int screen = DefaultScreen(display);
    image_ = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen),
                             ZPixmap, nullptr, &shm_, width, height);
    shm_.shmid = shmget(IPC_PRIVATE, image_->bytes_per_line * image_->height, IPC_CREAT | 0600);
    shm_.shmaddr = image_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
    shm_.readOnly = False;
    XShmAttach(display, &shm_);
    shmctl(shm_.shmid, IPC_RMID, nullptr);
  }
  ~Grab() {
    XShmDetach(display_, &shm_);
    XDestroyImage(image_);
    shmdt(shm_.shmaddr);
  }
  Grab(const Grab&) = delete;
  Grab& operator=(const Grab&) = delete;

  bool take(int x, int y) {
    return XShmGetImage(display_, DefaultRootWindow(display_), image_, x, y, AllPlanes) != 0;
  }
  std::uint32_t at(int x, int y) const {
    return reinterpret_cast<const std::uint32_t*>(image_->data + y * image_->bytes_per_line)[x] &
           0x00FFFFFFu;
  }
  int width() const { return image_->width; }
  int height() const { return image_->height; }

 private:
  Display* display_;
  XShmSegmentInfo shm_{};
  XImage* image_;
};

// The window's place on the root, or false when it is gone.
bool place(Display* display, Window window, int& x, int& y, int& width, int& height) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0) return false;
  Window child = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
  width = attributes.width;
  height = attributes.height;
  return true;
}

// A window gone between the event and the grab fails the grab: noted, not fatal.
bool x_failed = false;
int on_x_error(Display*, XErrorEvent*) {
  x_failed = true;
  return 0;
}

Run measure(Display* display, const Grab& background, char** command, const char* dir,
            double hold_s) {
  Run run;
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, True);
  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (dir != nullptr && chdir(dir) != 0) _exit(127);
    const int quiet = open("/dev/null", O_RDWR);
    dup2(quiet, 0);
    dup2(quiet, 1);
    dup2(quiet, 2);
    execvp(command[0], command);
    _exit(127);
  }
  Window window = 0;
  std::unique_ptr<Grab> grab;
  int wx = 0;
  int wy = 0;
  const Clock::time_point give_up = start + std::chrono::seconds(10);
  while (run.lit_ms < 0 && Clock::now() < give_up) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && window == 0 && event.xmap.event == root) {
        window = event.xmap.window;
        if (run.mapped_ms < 0) run.mapped_ms = ms_since(start);
        int width = 0;
        int height = 0;
        x_failed = false;
        if (!place(display, window, wx, wy, width, height) || x_failed) {
          window = 0;
          continue;
        }
        width = std::min(width, background.width() - wx);
        height = std::min(height, background.height() - wy);
        grab = std::make_unique<Grab>(display, width, height);
      } else if ((event.type == UnmapNotify && event.xunmap.window == window) ||
                 (event.type == DestroyNotify && event.xdestroywindow.window == window)) {
        window = 0;  // SDL may make the window again (for GL): wait for the next one
        grab.reset();
      }
    }
    if (grab != nullptr && grab->take(wx, wy)) {
      long pattern = 0;
      bool lit = false;
      for (int y = 0; y < grab->height(); ++y) {
        for (int x = 0; x < grab->width(); ++x) {
          const std::uint32_t pixel = grab->at(x, y);
          if (pixel == background.at(wx + x, wy + y)) {
            ++pattern;
          } else if (pixel != 0) {
            lit = true;
          }
        }
      }
      const long pixels = long{grab->width()} * grab->height();
      if (run.drawn_ms < 0 && pattern < pixels * 9 / 10) run.drawn_ms = ms_since(start);
      if (lit) run.lit_ms = ms_since(start);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(hold_s));
  run.rss_mib = status_field(pid, "VmRSS:") / 1024.0;
  run.hwm_mib = status_field(pid, "VmHWM:") / 1024.0;
  run.threads = static_cast<int>(status_field(pid, "Threads:"));
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  grab.reset();
  XSelectInput(display, root, NoEventMask);
  XSync(display, True);
  return run;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 5;
  double hold_s = 2;
  const char* dir = nullptr;
  int i = 1;
  for (; i + 1 < argc && argv[i][0] == '-'; i += 2) {
    if (std::strcmp(argv[i], "--runs") == 0) {
      runs = std::atoi(argv[i + 1]);
    } else if (std::strcmp(argv[i], "--hold") == 0) {
      hold_s = std::atof(argv[i + 1]);
    } else if (std::strcmp(argv[i], "--dir") == 0) {
      dir = argv[i + 1];
    } else {
      break;
    }
  }
  if (i >= argc) {
    std::fprintf(stderr, "usage: first_lit_frame [--runs N] [--hold S] [--dir DIR] COMMAND...\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr || !XShmQueryExtension(display)) {
    std::fprintf(stderr, "first_lit_frame: needs an X server with MIT-SHM on DISPLAY\n");
    return 2;
  }
  XSetErrorHandler(on_x_error);
  const int screen = DefaultScreen(display);
  auto background = std::make_unique<Grab>(display, DisplayWidth(display, screen),
                                           DisplayHeight(display, screen));
  background->take(0, 0);
  std::vector<double> mapped, drawn, lit, rss, hwm, threads;
  for (int r = 0; r < runs; ++r) {
    const Run run = measure(display, *background, argv + i, dir, hold_s);
    std::printf(
        "run %d: mapped %6.1f ms  drawn %6.1f ms  lit %6.1f ms  VmRSS %5.1f MiB  "
        "VmHWM %5.1f MiB  threads %d\n",
        r + 1, run.mapped_ms, run.drawn_ms, run.lit_ms, run.rss_mib, run.hwm_mib, run.threads);
    mapped.push_back(run.mapped_ms);
    drawn.push_back(run.drawn_ms);
    lit.push_back(run.lit_ms);
    rss.push_back(run.rss_mib);
    hwm.push_back(run.hwm_mib);
    threads.push_back(run.threads);
  }
  std::printf(
      "median: mapped %6.1f ms  drawn %6.1f ms  lit %6.1f ms  VmRSS %5.1f MiB  "
      "VmHWM %5.1f MiB  threads %.0f\n",
      median(mapped), median(drawn), median(lit), median(rss), median(hwm), median(threads));
  background.reset();
  XCloseDisplay(display);
  return 0;
}
