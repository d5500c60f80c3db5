// A browser draws only into its canvas, and emscripten's EGL has no pbuffer surfaces. The
// engine's off-screen context (pictures without a window) asks for one before it gives up, and
// in the page the window's renderer always draws the pictures, so the answer is simply no.
#include <EGL/egl.h>

extern "C" EGLSurface eglCreatePbufferSurface(EGLDisplay, EGLConfig, const EGLint*) {
  return EGL_NO_SURFACE;
}
