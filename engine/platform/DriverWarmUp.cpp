#include "engine/platform/DriverWarmUp.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <system_error>

namespace eng {

namespace {

bool isSet(const char* value) { return value && *value; }

bool clientHasExtension(const char* name) {
  const char* all = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  return all && std::strstr(all, name);
}

// Terminating the warm-up's display would unload the driver again, and the window would load
// it once more; kept mapped, the window's own display finds it (and its compiler) in memory.
int keepDriverMapped(dl_phdr_info* info, std::size_t, void*) {
  const char* name = info->dlpi_name;
  if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libgallium"))) {
    // The handle is kept on purpose: the library is never to be unloaded.
    dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
  }
  return 0;
}

}  // namespace

bool warmUpGLDriver() {
  // The surfaceless platform needs no display server: the warm-up never talks to the one the
  // window is being opened on. An EGL without it (another vendor's) is left alone.
  if (!clientHasExtension("EGL_MESA_platform_surfaceless")) return false;
  auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) return false;
  const EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, nullptr, nullptr);
  if (display == EGL_NO_DISPLAY) return false;
  if (!eglInitialize(display, nullptr, nullptr)) {
    // A failed initialisation leaves the display unusable but counted; nothing else to undo.
    eglReleaseThread();
    return false;
  }
  dl_iterate_phdr(keepDriverMapped, nullptr);
  // The driver's screen and whatever threads it started go with the display.
  eglTerminate(display);
  eglReleaseThread();
  return true;
}

bool worthWarmingUp(const char* x11Display, const char* waylandDisplay) {
  return isSet(x11Display) || isSet(waylandDisplay);
}

void DriverWarmUp::start() {
  if (_started) return;
  _started = true;
  try {
    _thread = std::thread([this] { _warmed = warmUpGLDriver(); });
  } catch (const std::system_error&) {
    // No thread to spare.
  }
}

DriverWarmUp::~DriverWarmUp() { finish(); }

bool DriverWarmUp::finish() {
  if (_thread.joinable()) _thread.join();
  return _warmed;
}

}  // namespace eng
