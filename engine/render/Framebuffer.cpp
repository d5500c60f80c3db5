/*
 * Builds the offscreen target that picture layers are drawn into: a colour texture that can be
 * sampled afterwards, with depth and stencil storage beside it. create starts by destroying what
 * the object held, then makes the attachments, checks that GL accepts the combination and puts the
 * caller's framebuffer binding back, so it can be called in the middle of drawing. A failure
 * leaves the object empty, with valid() false. The names end in one of two ways: destroy deletes
 * them in a live context, abandon only forgets them after the context is gone.
 */
#include "engine/render/Framebuffer.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstdio>
#include <cstring>

namespace eng::detail {

namespace {

// The extension list is one space-separated string, so a plain strstr would also accept a longer
// name that merely contains this one. A hit counts only when bounded by a space or an end of the
// string; otherwise the search goes on behind it.
bool hasExtension(const char* name) {
  const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (!all) return false;
  const size_t n = std::strlen(name);
  for (const char* p = std::strstr(all, name); p; p = std::strstr(p + n, name)) {
    const bool startsWord = p == all || p[-1] == ' ';
    const bool endsWord = p[n] == ' ' || p[n] == '\0';
    if (startsWord && endsWord) return true;
  }
  return false;
}

// The new buffer stays bound to GL_RENDERBUFFER on return; create unbinds it once the attachments
// are done.
GLuint makeRenderbuffer(GLenum format, int width, int height) {
  GLuint rb = 0;
  glGenRenderbuffers(1, &rb);
  glBindRenderbuffer(GL_RENDERBUFFER, rb);
  glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
  return rb;
}

}  // namespace

unsigned currentFramebuffer() {
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  return unsigned(bound);
}

// The old contents go first, so even a refused size leaves the object empty. The size must lie in
// 1..GL_MAX_RENDERBUFFER_SIZE on both sides.
bool Framebuffer::create(int width, int height, std::string& error) {
  destroy();
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
  if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
    error = "framebuffer size " + std::to_string(width) + "x" + std::to_string(height) +
            " is outside 1.." + std::to_string(maxSize);
    return false;
  }
  // Taken before the new framebuffer is bound, so that the caller's target can be restored on
  // success and failure alike.
  const GLuint previous = currentFramebuffer();
  _width = width;
  _height = height;

  glGenTextures(1, &_color);
  glBindTexture(GL_TEXTURE_2D, _color);
  // Null data allocates the texture with undefined contents; the user has to clear it before
  // drawing.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // ES 2 samples a texture whose sides are not powers of two only with clamped wrapping and no
  // mipmap filter; a layer of 768x1024 needs both.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  glGenFramebuffers(1, &_fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _color, 0);
#ifdef __EMSCRIPTEN__
  // WebGL has depth with stencil in its core, under its own format and attachment point, and
  // refuses separate depth and stencil buffers on one framebuffer.
  constexpr GLenum WebGLDepthStencil = 0x84F9, WebGLDepthStencilAttachment = 0x821A;
  _depthStencil = makeRenderbuffer(WebGLDepthStencil, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, WebGLDepthStencilAttachment, GL_RENDERBUFFER,
                            _depthStencil);
#else
  if (hasExtension("GL_OES_packed_depth_stencil")) {
    // One buffer serves both attachment points, and _stencil stays 0 so that destroy deletes the
    // name once.
    _depthStencil = makeRenderbuffer(GL_DEPTH24_STENCIL8_OES, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthStencil);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              _depthStencil);
  } else {
    // Without the packed format a 24-bit depth needs its own extension; 16 bits is the floor.
    const GLenum depth = hasExtension("GL_OES_depth24") ? GL_DEPTH_COMPONENT24_OES
                                                         : GL_DEPTH_COMPONENT16;
    _depthStencil = makeRenderbuffer(depth, width, height);
    _stencil = makeRenderbuffer(GL_STENCIL_INDEX8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthStencil);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _stencil);
  }
#endif
  // The check looks at the bound framebuffer, so it has to come before the previous one is bound
  // again.
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, previous);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    char text[64];
    std::snprintf(text, sizeof text, "framebuffer incomplete (status 0x%04x)", unsigned(status));
    error = text;
    destroy();
    return false;
  }
  return true;
}

// Must run before the destructor when the context was lost: zeroed names make destroy a no-op,
// where the old numbers could delete objects of the new context.
void Framebuffer::abandon() {
  _fbo = _color = _depthStencil = _stencil = 0;
  _width = _height = 0;
}

// Zeroing the names makes a second call harmless, which create and the destructor rely on.
void Framebuffer::destroy() {
  if (_fbo) glDeleteFramebuffers(1, &_fbo);
  if (_color) glDeleteTextures(1, &_color);
  if (_depthStencil) glDeleteRenderbuffers(1, &_depthStencil);
  if (_stencil) glDeleteRenderbuffers(1, &_stencil);
  _fbo = _color = _depthStencil = _stencil = 0;
  _width = _height = 0;
}

}  // namespace eng::detail
