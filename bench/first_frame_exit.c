/* Loaded into the game with LD_PRELOAD by the window start benchmark: the process ends (exit 0)
 * as soon as its first frame has been handed to the display, so that a run of the program
 * measures its start up to the first frame on screen and nothing after. With FIRST_FRAME_FD set,
 * one byte goes to that descriptor first: the moment of the frame, without the process's exit. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

typedef void (*SwapWindow)(void*);

void SDL_GL_SwapWindow(void* window) {
  SwapWindow next = (SwapWindow)dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
  if (next) next(window);
  const char* fd = getenv("FIRST_FRAME_FD");
  if (fd && *fd) {
    const char shown = 1;
    (void)!write(atoi(fd), &shown, 1);
  }
  _exit(0);
}
