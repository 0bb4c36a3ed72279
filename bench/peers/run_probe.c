/* Runs a program on the current X display and reports what it cost: wall time, processor time,
 * voluntary context switches (wake-ups) and peak resident memory of the whole process, all its
 * threads included (from wait4), and the time from the start to the first frame on the screen
 * (a line through the middle of the screen turns from what it was into something not black),
 * and the wake-ups of each thread as last seen in /proc a moment before the end.
 * With --stop-after SECONDS the probe ends the program itself that long after the start, with
 * SIGTERM or (--stop-with escape) with the Escape key, and reports how long the program took
 * to exit after that.
 * Usage: run_probe [--stop-after SECONDS [--stop-with term|escape]] PROGRAM [ARGUMENTS...];
 * prints key=value lines on standard output. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <signal.h>
#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Now(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (double)now.tv_sec + (double)now.tv_nsec / 1e9;
}

/* The middle line of the screen, as 0xRRGGBB values. */
static int SampleLine(Display* display, Window root, int x, int y, int width, uint32_t* line) {
  XImage* image = XGetImage(display, root, x, y, (unsigned)width, 1, AllPlanes, ZPixmap);
  if (image == NULL) return 0;
  for (int i = 0; i < width; ++i) line[i] = (uint32_t)XGetPixel(image, i, 0) & 0xFFFFFFu;
  XDestroyImage(image);
  return 1;
}

static int ShowsFrame(const uint32_t* before, const uint32_t* now, int width) {
  int changed = 0;
  int lit = 0;
  for (int i = 0; i < width; ++i) {
    changed |= now[i] != before[i];
    lit |= now[i] != 0;
  }
  return changed && lit;
}

enum { kMaxThreads = 64 };

struct ThreadSample {
  char name[32];
  long voluntary;
};

/* Reads the name and voluntary context switches of every thread of `pid`; returns how many. */
static int SampleThreads(pid_t pid, struct ThreadSample* samples) {
  char path[64];
  snprintf(path, sizeof path, "/proc/%d/task", (int)pid);
  DIR* tasks = opendir(path);
  if (tasks == NULL) return 0;
  int count = 0;
  struct dirent* entry;
  while ((entry = readdir(tasks)) != NULL && count < kMaxThreads) {
    if (entry->d_name[0] == '.') continue;
    char file[512];
    snprintf(file, sizeof file, "%s/%s/comm", path, entry->d_name);
    FILE* comm = fopen(file, "r");
    if (comm == NULL) continue;
    struct ThreadSample sample = {{0}, -1};
    if (fgets(sample.name, sizeof sample.name, comm) != NULL) sample.name[strcspn(sample.name, "\n")] = 0;
    fclose(comm);
    snprintf(file, sizeof file, "%s/%s/status", path, entry->d_name);
    FILE* status = fopen(file, "r");
    if (status == NULL) continue;
    char line[256];
    while (fgets(line, sizeof line, status) != NULL) {
      if (sscanf(line, "voluntary_ctxt_switches: %ld", &sample.voluntary) == 1) break;
    }
    fclose(status);
    if (sample.voluntary >= 0) samples[count++] = sample;
  }
  closedir(tasks);
  return count;
}

/* Ends the program: SIGTERM, or Escape typed where the pointer is (a full-screen window takes
 * the keys under it, as no window manager runs on the virtual screen). */
static void Stop(Display* display, pid_t child, int escape) {
  if (!escape) {
    kill(child, SIGTERM);
    return;
  }
  const KeyCode key = XKeysymToKeycode(display, XK_Escape);
  XTestFakeKeyEvent(display, key, True, CurrentTime);
  XTestFakeKeyEvent(display, key, False, CurrentTime);
  XSync(display, False);
}

int main(int argc, char** argv) {
  double stopAfter = -1;
  int stopWithEscape = 0;
  int first = 1;
  while (first + 1 < argc && strncmp(argv[first], "--stop-", 7) == 0) {
    if (strcmp(argv[first], "--stop-after") == 0) {
      stopAfter = atof(argv[first + 1]);
    } else if (strcmp(argv[first], "--stop-with") == 0) {
      stopWithEscape = strcmp(argv[first + 1], "escape") == 0;
    } else {
      break;
    }
    first += 2;
  }
  if (first >= argc) {
    fprintf(stderr, "usage: run_probe [--stop-after SECONDS [--stop-with term|escape]] PROGRAM [ARGUMENTS...]\n");
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "run_probe: cannot open the X display\n");
    return 2;
  }
  const int screen = DefaultScreen(display);
  const Window root = RootWindow(display, screen);
  const int width = DisplayWidth(display, screen) / 2;
  const int x = width / 2;
  const int y = DisplayHeight(display, screen) / 2;
  uint32_t* before = calloc((size_t)width, sizeof *before);
  uint32_t* line = calloc((size_t)width, sizeof *line);
  if (before == NULL || line == NULL || !SampleLine(display, root, x, y, width, before)) {
    fprintf(stderr, "run_probe: cannot read the screen\n");
    return 2;
  }

  const double start = Now();
  const pid_t child = fork();
  if (child < 0) {
    perror("run_probe: fork");
    return 2;
  }
  if (child == 0) {
    execvp(argv[first], argv + first);
    fprintf(stderr, "run_probe: %s: %s\n", argv[first], strerror(errno));
    _exit(127);
  }

  double firstFrame = -1;
  int status = 0;
  struct rusage usage;
  memset(&usage, 0, sizeof usage);
  pid_t ended = 0;
  /* Watch the screen every 2 ms until the first frame shows (or the program ends, or is to be
   * stopped, first). */
  while (firstFrame < 0) {
    ended = wait4(child, &status, WNOHANG, &usage);
    if (ended == child || (stopAfter >= 0 && Now() - start >= stopAfter)) break;
    if (SampleLine(display, root, x, y, width, line) && ShowsFrame(before, line, width)) {
      firstFrame = Now() - start;
      break;
    }
    usleep(2000);
  }
  /* Then look at the threads every 100 ms until the end, keeping the last look that saw them all
   * (while the program ends, its threads go one by one); once stopped, look every millisecond
   * for the exit. */
  struct ThreadSample threads[kMaxThreads];
  struct ThreadSample latest[kMaxThreads];
  int threadCount = 0;
  double stopped = -1;
  while (ended != child) {
    const int seen = stopped < 0 ? SampleThreads(child, latest) : 0;
    ended = wait4(child, &status, WNOHANG, &usage);
    if (ended == child) break;
    if (seen > 0 && seen >= threadCount) {
      memcpy(threads, latest, sizeof latest[0] * (size_t)seen);
      threadCount = seen;
    }
    const double now = Now();
    if (stopAfter >= 0 && stopped < 0 && now - start >= stopAfter) {
      Stop(display, child, stopWithEscape);
      stopped = Now();
    }
    if (stopped >= 0) {
      usleep(1000);
    } else {
      const double untilStop = stopAfter >= 0 ? stopAfter - (now - start) : 1;
      usleep(untilStop < 0.1 ? (useconds_t)(untilStop > 0 ? untilStop * 1e6 : 0) : 100000);
    }
  }
  const double exited = Now();
  const double wall = exited - start;
  if (ended != child) {
    perror("run_probe: wait4");
    return 2;
  }
  const double cpu = (double)usage.ru_utime.tv_sec + (double)usage.ru_utime.tv_usec / 1e6 +
                     (double)usage.ru_stime.tv_sec + (double)usage.ru_stime.tv_usec / 1e6;
  printf("wall_s=%.3f\n", wall);
  printf("cpu_s=%.3f\n", cpu);
  printf("voluntary_switches=%ld\n", usage.ru_nvcsw);
  printf("involuntary_switches=%ld\n", usage.ru_nivcsw);
  printf("peak_rss_kib=%ld\n", usage.ru_maxrss);
  printf("first_frame_s=%.3f\n", firstFrame);
  if (stopped >= 0) printf("stop_to_exit_s=%.4f\n", exited - stopped);
  for (int i = 0; i < threadCount; ++i) printf("thread_wakeups=%s %ld\n", threads[i].name, threads[i].voluntary);
  printf("exit_status=%d\n", WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  free(before);
  free(line);
  XCloseDisplay(display);
  return 0;
}
