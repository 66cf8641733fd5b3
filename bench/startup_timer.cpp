// bench_startup RUNS PROGRAM [ARGS...]: starts PROGRAM RUNS times on the X
// display of $DISPLAY and measures, each time, from just before the process
// is started to the first drawing into a mapped top-level window of the
// display (the window's first paint, seen through the DAMAGE extension);
// then kills the program. Prints one JSON line with the times in
// milliseconds. Needs a display with no other clients drawing (a private
// Xvfb).

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Waits for the next event up to deadline (ms on the monotonic clock).
bool nextEvent(Display* display, XEvent* event, double deadline) {
  while (!XPending(display)) {
    const double left = deadline - now();
    if (left <= 0) return false;
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, int(left) + 1);
  }
  XNextEvent(display, event);
  return true;
}

// One start: milliseconds to the first paint, or -1 on a timeout.
double startOnce(Display* display, int damageEvent, char** argv) {
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, True);  // drop what came before this start

  const double start = now();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[0], argv);
    std::perror(argv[0]);
    _exit(127);
  }
  std::set<Window> mapped;
  std::vector<Damage> damages;
  double painted = -1;
  const double deadline = start + 20000;
  XEvent event;
  while (painted < 0 && nextEvent(display, &event, deadline)) {
    if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
      // Watched from its creation, so that no drawing before the map is missed.
      damages.push_back(XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty));
      XFlush(display);
    } else if (event.type == MapNotify) {
      mapped.insert(event.xmap.window);
    } else if (event.type == damageEvent + XDamageNotify) {
      const auto* damage = reinterpret_cast<XDamageNotifyEvent*>(&event);
      if (mapped.count(damage->drawable)) painted = now() - start;
    }
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  XSelectInput(display, root, NoEventMask);
  XSync(display, False);
  // The windows went with the process, and their damage objects with them.
  return painted;
}

int ignoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_startup RUNS PROGRAM [ARGS...]\n");
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "bench_startup: cannot open the display %s\n", std::getenv("DISPLAY"));
    return 1;
  }
  XSetErrorHandler(ignoreErrors);
  int damageEvent = 0;
  int damageError = 0;
  if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
    std::fprintf(stderr, "bench_startup: the display has no DAMAGE extension\n");
    return 1;
  }
  std::string times;
  for (int i = 0; i < runs; ++i) {
    const double ms = startOnce(display, damageEvent, argv + 2);
    if (ms < 0) {
      std::fprintf(stderr, "bench_startup: %s showed no window within 20 s\n", argv[2]);
      return 1;
    }
    if (!times.empty()) times += ", ";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", ms);
    times += buffer;
  }
  std::printf("{\"program\": \"%s\", \"ms\": [%s]}\n", argv[2], times.c_str());
  XCloseDisplay(display);
  return 0;
}
