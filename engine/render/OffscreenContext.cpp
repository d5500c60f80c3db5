#include "engine/render/OffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <link.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace eng {

namespace {

constexpr EGLint ConfigAttributes[] = {
    EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
    EGL_RED_SIZE,     8,               EGL_GREEN_SIZE,      8,
    EGL_BLUE_SIZE,    8,               EGL_ALPHA_SIZE,      8,
    EGL_DEPTH_SIZE,   24,              EGL_STENCIL_SIZE,    8,
    EGL_NONE};
constexpr EGLint ContextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};

bool clientHasExtension(const char* name) {
  const char* all = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  return all && std::strstr(all, name);
}

EGLDisplay surfacelessDisplay() {
  if (!clientHasExtension("EGL_MESA_platform_surfaceless")) return EGL_NO_DISPLAY;
  auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) return EGL_NO_DISPLAY;
  // No native display (EGL_DEFAULT_DISPLAY, spelled so that every EGL's headers take it).
  return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, nullptr, nullptr);
}

EGLDisplay defaultDisplay() { return eglGetDisplay(EGL_DEFAULT_DISPLAY); }

struct Attempt {
  const char* label;
  EGLDisplay (*display)();
};
// In order of preference: the surfaceless platform needs no display server at all.
constexpr Attempt Attempts[] = {{"surfaceless", surfacelessDisplay}, {"pbuffer", defaultDisplay}};

#ifndef __EMSCRIPTEN__
// Mesa's driver keeps one-time state (its compiler's tables) that only its own globals point
// to. Terminating the last display unloads it, and the leak checker would then blame that
// state on the game; pinned, the driver stays mapped while its screen and threads still go.
int pinDriver(dl_phdr_info* info, std::size_t, void*) {
  const char* name = info->dlpi_name;
  if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libgallium"))) {
    // The handle is kept on purpose: the library is never to be unloaded.
    dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
  }
  return 0;
}
#endif

// Contexts alive per display. EGL counts no initialisations: the last context of a display
// terminates it, so that the driver takes down its screen and the worker threads with it.
struct DisplayUse {
  EGLDisplay display;
  int contexts;
};
std::vector<DisplayUse>& displayUses() {
  static std::vector<DisplayUse>* uses = new std::vector<DisplayUse>();
  return *uses;
}

void useDisplay(EGLDisplay display) {
  for (DisplayUse& use : displayUses())
    if (use.display == display) {
      ++use.contexts;
      return;
    }
  displayUses().push_back({display, 1});
}

// True when `display` has no context left.
bool leaveDisplay(EGLDisplay display) {
  auto& uses = displayUses();
  for (auto it = uses.begin(); it != uses.end(); ++it)
    if (it->display == display && --it->contexts == 0) {
      uses.erase(it);
      return true;
    }
  return false;
}

std::string eglFailure(const char* step) {
  char text[96];
  std::snprintf(text, sizeof text, "%s failed (EGL error 0x%04x)", step, unsigned(eglGetError()));
  return text;
}

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::create(int width, int height,
                                                           std::string& error) {
  if (width <= 0 || height <= 0) {
    error = "offscreen context needs a positive size";
    return nullptr;
  }
  // Without a display a hardware driver has nothing to offer; software GL also gives the
  // same pixels on every machine. Someone who set the variable keeps their choice.
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);

  std::string reasons;
  for (const Attempt& attempt : Attempts) {
    const EGLDisplay display = attempt.display();
    auto fail = [&](const std::string& why) {
      reasons += (reasons.empty() ? "" : "; ") + std::string(attempt.label) + ": " + why;
    };
    if (display == EGL_NO_DISPLAY) {
      fail("no display");
      continue;
    }
    if (!eglInitialize(display, nullptr, nullptr)) {
      fail(eglFailure("eglInitialize"));
      continue;
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
      fail(eglFailure("eglBindAPI"));
      continue;
    }
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, ConfigAttributes, &config, 1, &count) || count < 1) {
      fail("no RGBA8 / depth 24 / stencil 8 configuration");
      continue;
    }
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (surface == EGL_NO_SURFACE) {
      fail(eglFailure("eglCreatePbufferSurface"));
      continue;
    }
    EGLContext context =
        eglCreateContext(display, config, EGL_NO_CONTEXT, ContextAttributes);
    if (context == EGL_NO_CONTEXT) {
      fail(eglFailure("eglCreateContext"));
      eglDestroySurface(display, surface);
      continue;
    }
    if (!eglMakeCurrent(display, surface, surface, context)) {
      fail(eglFailure("eglMakeCurrent"));
      eglDestroyContext(display, context);
      eglDestroySurface(display, surface);
      continue;
    }
    useDisplay(display);
#ifndef __EMSCRIPTEN__
    // A browser loads no driver libraries to pin.
    dl_iterate_phdr(pinDriver, nullptr);
#endif
    std::unique_ptr<OffscreenContext> made(new OffscreenContext());
    made->_display = display;
    made->_surface = surface;
    made->_context = context;
    made->_width = width;
    made->_height = height;
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    made->_description = std::string(attempt.label) + ": " + (renderer ? renderer : "unknown");
    return made;
  }
  error = "no offscreen GL context (" + reasons + ")";
  return nullptr;
}

OffscreenContext::~OffscreenContext() {
  if (eglGetCurrentContext() == _context) {
    eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  }
  eglDestroyContext(_display, _context);
  eglDestroySurface(_display, _surface);
  // The display stays initialised while another context of the process still uses it.
  if (leaveDisplay(_display)) {
    eglTerminate(_display);
    eglReleaseThread();
  }
}

bool OffscreenContext::makeCurrent() {
  return eglMakeCurrent(_display, _surface, _surface, _context) == EGL_TRUE;
}

}  // namespace eng
