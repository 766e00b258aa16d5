/* Counts the frames a program presents, for tools/bench/side_by_side.
 *
 * Preloaded into the measured program (LD_PRELOAD): every SDL_RenderPresent, SDL_GL_SwapWindow,
 * SDL_UpdateWindowSurface and SDL_UpdateWindowSurfaceRects the program calls is passed on to SDL and
 * counted in a small shared file
 * (NW_PRESENT_COUNTER names it), which the measuring script reads while the program runs. The same
 * counter goes into both games, so their frames are counted alike. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

struct PresentCounter {
  volatile uint64_t presents;
  volatile uint64_t firstNs; /* CLOCK_MONOTONIC of the first present */
  volatile uint64_t lastNs;  /* and of the latest */
};

static struct PresentCounter* counter;

__attribute__((constructor)) static void OpenCounter(void) {
  const char* path = getenv("NW_PRESENT_COUNTER");
  /* Children the program starts are not counted. */
  unsetenv("LD_PRELOAD");
  if (!path) return;
  const int fd = open(path, O_RDWR);
  if (fd < 0) return;
  void* p = mmap(NULL, sizeof(struct PresentCounter), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  if (p != MAP_FAILED) counter = (struct PresentCounter*)p;
}

static void Count(void) {
  if (!counter) return;
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  const uint64_t now = (uint64_t)ts.tv_sec * 1000000000u + (uint64_t)ts.tv_nsec;
  if (counter->presents == 0) counter->firstNs = now;
  counter->lastNs = now;
  __atomic_add_fetch(&counter->presents, 1, __ATOMIC_RELEASE);
}

void SDL_RenderPresent(void* renderer) {
  static void (*real)(void*);
  if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  real(renderer);
  Count();
}

void SDL_GL_SwapWindow(void* window) {
  static void (*real)(void*);
  if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
  real(window);
  Count();
}

int SDL_UpdateWindowSurface(void* window) {
  static int (*real)(void*);
  if (!real) real = (int (*)(void*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
  const int result = real(window);
  Count();
  return result;
}

int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int count) {
  static int (*real)(void*, const void*, int);
  if (!real) real = (int (*)(void*, const void*, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
  const int result = real(window, rects, count);
  Count();
  return result;
}
