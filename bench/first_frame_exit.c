/* Loaded into the game with LD_PRELOAD by the window start benchmark: the process ends (exit 0)
 * as soon as its first frame has been handed to the display, so that a run of the program
 * measures its start up to the first frame on screen and nothing after. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <unistd.h>

typedef void (*SwapWindow)(void*);

void SDL_GL_SwapWindow(void* window) {
  SwapWindow next = (SwapWindow)dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
  if (next) next(window);
  _exit(0);
}
