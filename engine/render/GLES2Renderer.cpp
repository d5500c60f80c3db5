/*
 * Plays a render queue in order: quads gather in one vertex batch, and flush draws it as soon as
 * the next command needs another texture, blend, pass, clip or target. Whatever changes GL state
 * that affects drawing must therefore flush first, or quads already queued would be drawn under
 * the new state. Stencil clips, scissors and groups are stacks; a group redirects drawing into an
 * offscreen layer that endGroup draws back as a single faded quad. GL objects are made on the
 * first render and made again after contextRecreated, while the layers are kept from frame to
 * frame.
 */
#include "engine/render/GLES2Renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"

namespace eng {

namespace {

// 16-bit indices reach 65536 vertices: four per quad.
constexpr int MaxQuadsPerBatch = 16384;
// glStencilMask(0xff) in render and beginGroup covers exactly these eight bits, one for each
// level.
constexpr int MaxStencilLevels = 8;

// The counter is shared by all renderers, so two of them never carry the same generation, and
// neither does one renderer before and after a context loss. The first value is 1.
unsigned nextGeneration() {
  static unsigned generation = 0;
  return ++generation;
}

constexpr const char* VertexSource = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform vec2 u_scale;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
  gl_Position = vec4(a_position * u_scale - 1.0, 0.0, 1.0);
  v_texCoord = a_texCoord;
  v_color = a_color;
}
)";

// Atlas coordinates need more than mediump's 10 bits on a 2048 page.
#define ST_FRAGMENT_PRELUDE            \
  "#ifdef GL_FRAGMENT_PRECISION_HIGH\n" \
  "precision highp float;\n"           \
  "#else\n"                            \
  "precision mediump float;\n"         \
  "#endif\n"                           \
  "uniform sampler2D u_texture;\n"     \
  "varying vec2 v_texCoord;\n"         \
  "varying vec4 v_color;\n"

constexpr const char* ColourSource = ST_FRAGMENT_PRELUDE R"(
void main() {
  gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// The discard matters more than the colour here: a discarded fragment never reaches the stencil
// operation, so only texels with alpha above the threshold mark the mask.
constexpr const char* AlphaMaskSource = ST_FRAGMENT_PRELUDE R"(
uniform float u_threshold;
void main() {
  vec4 colour = texture2D(u_texture, v_texCoord) * v_color;
  if (colour.a <= u_threshold) discard;
  gl_FragColor = colour;
}
)";

#undef ST_FRAGMENT_PRELUDE

struct BlendFactors {
  GLenum source, destination;
};
// Indexed by BlendMode; colours are premultiplied throughout.
constexpr BlendFactors BlendTable[] = {
    {GL_ONE, GL_ONE_MINUS_SRC_ALPHA},  // Normal
    {GL_ONE, GL_ONE},                  // Additive
};

// Pixel i covers [i, i+1); an edge owns the pixels whose centres it encloses.
int pixelEdge(float v) { return int(std::ceil(v - 0.5f)); }

}  // namespace

// Room for a full batch up front: addQuad flushes at that size, so the vector does not grow while
// drawing.
GLES2Renderer::GLES2Renderer() : _generation(nextGeneration()) {
  _vertices.reserve(size_t(MaxQuadsPerBatch) * 4);
}

GLES2Renderer::~GLES2Renderer() { releaseResources(); }

void GLES2Renderer::releaseResources() {
  if (_vertexBuffer) glDeleteBuffers(1, &_vertexBuffer);
  if (_indexBuffer) glDeleteBuffers(1, &_indexBuffer);
  _vertexBuffer = _indexBuffer = 0;
  _layers.clear();
  _textures.reset();
}

// Each object is abandoned before it is dropped, because its destructor would otherwise delete
// names that may now belong to the new context. Clearing _ready makes the next render build
// everything again, and clearing _broken gives the shaders another try.
void GLES2Renderer::contextRecreated() {
  _colourProgram.abandon();
  _maskProgram.abandon();
  _vertexBuffer = _indexBuffer = 0;
  for (auto& layer : _layers) layer->abandon();
  _layers.clear();
  if (_textures) _textures->abandon();
  _textures.reset();
  _generation = nextGeneration();
  _ready = false;
  _broken = false;
}

// Runs its work once per context. A failed shader build is remembered in _broken, so later frames
// return at once instead of compiling and logging again.
bool GLES2Renderer::ensureResources() {
  if (_ready) return true;
  if (_broken) return false;
  if (!_colourProgram.build("colour", VertexSource, ColourSource) ||
      !_maskProgram.build("alpha mask", VertexSource, AlphaMaskSource)) {
    log("renderer: shaders unavailable; nothing will be drawn");
    _broken = true;
    return false;
  }
  _colourScale = _colourProgram.uniform("u_scale");
  _maskScale = _maskProgram.uniform("u_scale");
  _maskThreshold = _maskProgram.uniform("u_threshold");
  // A sampler uniform belongs to its program and keeps its value, so texture unit 0 is set once
  // here rather than each frame.
  for (const auto* program : {&_colourProgram, &_maskProgram}) {
    glUseProgram(program->id());
    glUniform1i(program->uniform("u_texture"), 0);
  }

  std::vector<uint16_t> indices(size_t(MaxQuadsPerBatch) * 6);
  for (int q = 0; q < MaxQuadsPerBatch; ++q) {
    // Corners arrive bl, br, tl, tr.
    const uint16_t base = uint16_t(q * 4);
    // Two triangles share the br-tl diagonal. Quad 1 has base 4 and gives 4, 5, 6 and 6, 5, 7. The
    // pattern never changes, so the index buffer is filled once and flush uploads vertices only.
    const uint16_t quad[6] = {base, uint16_t(base + 1), uint16_t(base + 2),
                              uint16_t(base + 2), uint16_t(base + 1), uint16_t(base + 3)};
    std::copy(quad, quad + 6, indices.begin() + q * 6);
  }
  glGenBuffers(1, &_indexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)),
               indices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &_vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
  // Reserves storage for the largest batch; flush overwrites its start with glBufferSubData and
  // must never exceed this size.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(size_t(MaxQuadsPerBatch) * 4 * sizeof(GpuVertex)),
               nullptr, GL_STREAM_DRAW);
  _textures = std::make_unique<detail::TextureStore>(_generation);
  // _picturesOnly is read only here, so setDrawsPicturesOnly has to be called before the first
  // render to affect this store.
  _textures->setDropOlderPagesAtOnce(_picturesOnly);
  _ready = true;
  return true;
}

// Draws into whichever framebuffer is bound at the call. The counters are reset before the
// resource check, so a frame that cannot draw reports zero draw calls.
void GLES2Renderer::render(const RenderQueue& queue, Size target, Color4B clear) {
  _drawCalls = 0;
  _stats = {};
  if (!ensureResources()) return;
  _target = target;
  _textures->beginFrame(TextureCache::getInstance().getAtlasSet());
  _baseFramebuffer = detail::currentFramebuffer();
  GLint stencilBits = 0;
  glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
  // Read from the target bound at the start and capped at eight; beginStencil ignores clips nested
  // beyond it.
  _stencilBits = std::min<int>(stencilBits, MaxStencilLevels);

  // The origin is the window's: a render texture's picture starts at its own corner.
  _openLayers = _baseFramebuffer == 0 ? 0 : 1;
  _topGroups = 0;
  // Needs _target and _openLayers, both set above.
  applyViewport();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  // glClear obeys the scissor and the colour and stencil masks, so all of them are opened before
  // the clear below.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glStencilMask(0xff);
  const float a = clear.a / 255.0f;
  // The clear colour is premultiplied like the pictures: red 200 at alpha 128 becomes 0.784 *
  // 0.502, about 0.394.
  glClearColor(clear.r / 255.0f * a, clear.g / 255.0f * a, clear.b / 255.0f * a, a);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glEnable(GL_BLEND);

  glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
  glEnableVertexAttribArray(detail::PositionSlot);
  glEnableVertexAttribArray(detail::TexCoordSlot);
  glEnableVertexAttribArray(detail::ColorSlot);
  glVertexAttribPointer(detail::PositionSlot, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                        reinterpret_cast<const void*>(offsetof(GpuVertex, x)));
  glVertexAttribPointer(detail::TexCoordSlot, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                        reinterpret_cast<const void*>(offsetof(GpuVertex, u)));
  glVertexAttribPointer(detail::ColorSlot, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex),
                        reinterpret_cast<const void*>(offsetof(GpuVertex, r)));
  glActiveTexture(GL_TEXTURE0);
  // Maps 0..size to the -1..1 of clip space together with the shader's - 1.0: at a width of 768, x
  // = 768 gives 768 * 2 / 768 - 1 = 1. An empty target gets 0 rather than a division by zero.
  const float scaleX = target.width > 0 ? 2.0f / target.width : 0.0f;
  const float scaleY = target.height > 0 ? 2.0f / target.height : 0.0f;
  glUseProgram(_maskProgram.id());
  glUniform2f(_maskScale, scaleX, scaleY);
  glUseProgram(_colourProgram.id());
  glUniform2f(_colourScale, scaleX, scaleY);
  // Set by hand to match the program and colour mask chosen above; setPass returns early when the
  // pass seems unchanged, so a value left from the last frame would mislead it.
  _pass = Pass::Colour;
  _threshold = 1.0f;
  _batchTexture = 0;
  _lastDrawnTexture = 0;

  for (const RenderCommand& command : queue.commands()) draw(command);
  // The last batch has no following command to push it out.
  flush();
  _textures->endFrame();
  // A queue cut short (an exception in a visit, a bad node) must not leave GL state behind.
  while (!_groups.empty()) endGroup(255);
  // The stacks must be empty for the next frame, whose first clip takes its bit index and outer
  // rectangle from them.
  _stencil.clear();
  _scissors.clear();
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glStencilMask(0xff);
}

void GLES2Renderer::finish() { glFinish(); }

void GLES2Renderer::draw(const RenderCommand& command) {
  switch (command.kind) {
    case RenderCommand::Kind::Quad: addQuad(command); break;
    case RenderCommand::Kind::StencilBegin:
      beginStencil(command.alphaThreshold, command.inverted);
      break;
    case RenderCommand::Kind::StencilContent: beginStencilContent(); break;
    case RenderCommand::Kind::StencilEnd: endStencil(); break;
    case RenderCommand::Kind::ScissorPush: pushScissor(command.rect); break;
    case RenderCommand::Kind::ScissorPop: popScissor(); break;
    case RenderCommand::Kind::GroupBegin: beginGroup(); break;
    case RenderCommand::Kind::GroupEnd: endGroup(command.opacity); break;
  }
}

// Queues one quad, drawing the batch first if this quad cannot join it. Quads of a mask that is
// nested too deep are dropped here.
void GLES2Renderer::addQuad(const RenderCommand& command) {
  if (_pass == Pass::Skip) return;
  // A cross-fade is the incoming scene's group, then the outgoing one's: in a later group the
  // outgoing screen's pictures stay where they are rather than crowd the new screen's page.
  const bool outgoing = !_groups.empty() && _topGroups > 1;
  // The placement is asked for before the flush decision because pictures on the same atlas page
  // share a GL name and so can share a batch.
  const detail::TexturePlacement at = _textures->place(command.texture, _batchTexture, outgoing);
  if (!_vertices.empty() && (at.glName != _batchTexture || command.blend != _batchBlend)) {
    flush();
  }
  // At 65536 vertices the 16-bit indices and the vertex buffer are both used up.
  if (_vertices.size() >= size_t(MaxQuadsPerBatch) * 4) flush();
  _batchTexture = at.glName;
  _batchBlend = command.blend;
  appendQuad(at, command.v);
}

// Turns the picture's own 0..1 coordinates into its part of the page: with u0 = 0.25 and u1 = 0.5,
// a corner at u = 0.5 lands on 0.25 + 0.5 * 0.25 = 0.375.
void GLES2Renderer::appendQuad(const detail::TexturePlacement& at, const Vertex (&v)[4]) {
  const float du = at.u1 - at.u0, dv = at.v1 - at.v0;
  for (const Vertex& corner : v) {
    _vertices.push_back({corner.x, corner.y, at.u0 + corner.u * du, at.v0 + corner.v * dv,
                         corner.r, corner.g, corner.b, corner.a});
  }
}

// Draws the batch with the texture and blend stored beside it, under whatever pass, clip and
// target GL has now. An empty batch costs nothing, so callers flush freely before a state change.
void GLES2Renderer::flush() {
  if (_vertices.empty()) return;
  // Uploads bind textures of their own in between: bind every time, count the changes.
  glBindTexture(GL_TEXTURE_2D, _batchTexture);
  if (_batchTexture != _lastDrawnTexture) ++_stats.textureBinds;
  _lastDrawnTexture = _batchTexture;
  _stats.quads += int(_vertices.size() / 4);
  const BlendFactors& blend = BlendTable[size_t(_batchBlend)];
  glBlendFunc(blend.source, blend.destination);
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(_vertices.size() * sizeof(GpuVertex)),
                  _vertices.data());
  // Four vertices make six indices: 3 quads are 12 vertices and 18 indices.
  glDrawElements(GL_TRIANGLES, GLsizei(_vertices.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
  ++_drawCalls;
  _stats.drawCalls = _drawCalls;
  _vertices.clear();
}

// The threshold counts as a change only for AlphaMask, the one pass whose shader reads it. The
// flush comes before the program and colour mask change, so queued quads keep the old pass.
void GLES2Renderer::setPass(Pass pass, float threshold) {
  if (pass == _pass && (pass != Pass::AlphaMask || threshold == _threshold)) return;
  flush();
  _pass = pass;
  _threshold = threshold;
  const bool writesColour = pass == Pass::Colour;
  glColorMask(writesColour, writesColour, writesColour, writesColour);
  if (pass == Pass::AlphaMask) {
    glUseProgram(_maskProgram.id());
    glUniform1f(_maskThreshold, threshold);
  } else {
    glUseProgram(_colourProgram.id());
  }
}

// Opens a level and starts drawing its mask into the stencil bit of that level. The quads that
// follow form the mask until beginStencilContent. The index is counted before the push, so the
// first level gets bit 0.
void GLES2Renderer::beginStencil(float threshold, bool inverted) {
  flush();
  const int bitIndex = detail::activeStencilLevels(_stencil);
  const bool active = bitIndex < _stencilBits;
  _stencil.push_back({inverted, active});
  if (!active) {
    log("renderer: clipping nested deeper than %d levels; the inner clip is ignored",
        _stencilBits);
    // The inactive level stays on the stack so that its endStencil still pops the right entry; its
    // content is clipped by the outer levels alone.
    setPass(Pass::Skip, threshold);
    return;
  }
  const GLuint bit = 1u << bitIndex;
  glEnable(GL_STENCIL_TEST);
  // Limits the clear and the mask writes to this level's bit, so the masks of outer levels
  // survive.
  glStencilMask(bit);
  // The bit may hold an earlier sibling's mask; clear it everywhere, not just inside a scissor.
  glDisable(GL_SCISSOR_TEST);
  glClear(GL_STENCIL_BUFFER_BIT);
  applyScissor();
  // Every mask fragment passes and sets the bit, even outside the outer clips; those are enforced
  // later, when the content is tested against all active bits together.
  glStencilFunc(GL_ALWAYS, GLint(bit), bit);
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  // A threshold of 1 or more keeps the mask quads whole: an alpha test at 1 would discard
  // every fragment and hide the clipped content altogether.
  setPass(threshold < 1.0f ? Pass::AlphaMask : Pass::Mask, threshold);
}

// The mask is complete: setPass flushes its last quads while stencil writing is still on, and only
// then does the test replace the writing. The order of the two calls matters.
void GLES2Renderer::beginStencilContent() {
  setPass(Pass::Colour, 1.0f);
  applyStencilTest();
}

// Flushes the clipped content under the full test before the level goes, then returns to the outer
// levels' test. An end without a begin is ignored.
void GLES2Renderer::endStencil() {
  if (_stencil.empty()) return;
  flush();
  _stencil.pop_back();
  setPass(Pass::Colour, 1.0f);
  applyStencilTest();
}

// Combines the open levels into one comparison. A plain level with an inverted one inside gives
// mask 3 and ref 1: bit 0 must be set and bit 1 clear. Stencil writes are off, so content cannot
// damage the masks.
void GLES2Renderer::applyStencilTest() {
  const detail::StencilTest test = detail::stencilTest(_stencil);
  if (!test.mask) {
    glDisable(GL_STENCIL_TEST);
    return;
  }
  glEnable(GL_STENCIL_TEST);
  glStencilMask(0);
  glStencilFunc(GL_EQUAL, GLint(test.ref), test.mask);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

// Stores the rectangle already cut to the enclosing one, so the top of the stack alone describes
// the whole clip.
void GLES2Renderer::pushScissor(const Rect& rect) {
  flush();
  _scissors.push_back(detail::nestedScissor(rect, _scissors));
  applyScissor();
}

void GLES2Renderer::popScissor() {
  if (_scissors.empty()) return;
  flush();
  _scissors.pop_back();
  applyScissor();
}

// Sets GL's scissor from the innermost rectangle. Also called whenever the target changes, because
// the same rectangle maps to other pixels in the window's viewport than in a layer.
void GLES2Renderer::applyScissor() {
  if (_scissors.empty()) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  const Rect& r = _scissors.back();
  // Edges round to pixel centres: 10.5 gives 10, 10.6 gives 11. Rectangles that share an edge
  // therefore neither overlap nor leave a gap.
  const int x0 = pixelEdge(r.getMinX()), y0 = pixelEdge(r.getMinY());
  const int x1 = pixelEdge(r.getMaxX()), y1 = pixelEdge(r.getMaxY());
  glEnable(GL_SCISSOR_TEST);
  if (_openLayers || _viewport[2] <= 0 || _target.width <= 0 || _target.height <= 0) {
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    return;
  }
  // Each edge is scaled and rounded on its own, then the size is taken from the difference, so
  // neighbours still meet. With a target 768 wide in a viewport at x = 100, 384 wide, edges 10 and
  // 21 become 105 and 111.
  const float sx = float(_viewport[2]) / _target.width, sy = float(_viewport[3]) / _target.height;
  const int left = _viewport[0] + int(std::lround(x0 * sx)), bottom = _viewport[1] + int(std::lround(y0 * sy));
  const int right = _viewport[0] + int(std::lround(x1 * sx)), top = _viewport[1] + int(std::lround(y1 * sy));
  glScissor(left, bottom, std::max(0, right - left), std::max(0, top - bottom));
}

void GLES2Renderer::applyViewport() {
  const int width = int(std::lround(_target.width)), height = int(std::lround(_target.height));
  if (_openLayers) {
    glViewport(0, 0, width, height);
  } else if (_viewport[2] > 0 && _viewport[3] > 0) {
    glViewport(_viewport[0], _viewport[1], _viewport[2], _viewport[3]);
  } else {
    glViewport(_viewport[0], _viewport[1], width, height);
  }
}

// Sends the drawing that follows into a cleared layer of the target's size, one layer per nesting
// depth, reused by later groups at that depth.
void GLES2Renderer::beginGroup() {
  flush();
  if (_groups.empty()) ++_topGroups;
  const size_t depth = _groups.size();
  const int width = int(std::lround(_target.width)), height = int(std::lround(_target.height));
  if (_layers.size() <= depth) _layers.push_back(std::make_unique<detail::Framebuffer>());
  detail::Framebuffer& layer = *_layers[depth];
  if (!layer.valid() || layer.width() != width || layer.height() != height) {
    std::string error;
    if (!layer.create(width, height, error)) {
      log("renderer: no offscreen layer (%s); the group is drawn without fading", error.c_str());
      // The entry keeps begin and end paired. Target and stencil levels stay as they are, so the
      // group's quads go straight to the outer target.
      _groups.push_back({{}, 0, false});
      return;
    }
  }
  // The outer stencil levels are set aside because the layer has a stencil buffer of its own that
  // holds none of their masks. They apply again when endGroup draws the layer. Scissors stay in
  // force inside it.
  _groups.push_back({std::move(_stencil), detail::currentFramebuffer(), true});
  _stencil.clear();
  glBindFramebuffer(GL_FRAMEBUFFER, layer.fbo());
  ++_openLayers;
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glStencilMask(0xff);
  glClearColor(0, 0, 0, 0);
  // The layer starts fully transparent, so only what the group draws covers the outer picture.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  applyScissor();
  setPass(Pass::Colour, 1.0f);
  applyStencilTest();
}

// Closes the innermost group and draws its layer over the outer target. Fading the finished
// picture as one keeps overlapping quads within the group from showing through each other.
void GLES2Renderer::endGroup(uint8_t opacity) {
  if (_groups.empty()) return;
  flush();
  Group group = std::move(_groups.back());
  _groups.pop_back();
  if (!group.layered) return;
  // The group is already popped, so the stack's size is now the depth its layer was made at.
  const detail::Framebuffer& layer = *_layers[_groups.size()];
  glBindFramebuffer(GL_FRAMEBUFFER, group.outerFramebuffer);
  // The window's viewport returns only when the last layer closes. Between layers, or over a
  // render texture, the viewport is already the target's own size. The count must drop before
  // applyScissor, which picks its mapping by it.
  if (--_openLayers == 0 && _baseFramebuffer == 0) applyViewport();
  applyScissor();
  _stencil = std::move(group.outerStencil);
  setPass(Pass::Colour, 1.0f);
  applyStencilTest();
  // The layer's first row is its bottom, so texture v runs up with y here.
  const float w = _target.width, h = _target.height;
  // Opacity goes into all four channels because the layer is premultiplied: 128 scales colour and
  // alpha alike by about 0.5.
  const Vertex corners[4] = {{0, 0, 0, 0, opacity, opacity, opacity, opacity},
                             {w, 0, 1, 0, opacity, opacity, opacity, opacity},
                             {0, h, 0, 1, opacity, opacity, opacity, opacity},
                             {w, h, 1, 1, opacity, opacity, opacity, opacity}};
  // The layer is no cached picture, so addQuad and its placement are bypassed and the batch state
  // is set by hand. That is allowed because the flush above left the batch empty.
  _batchTexture = layer.colorTexture();
  _batchBlend = BlendMode::Normal;
  appendQuad({layer.colorTexture(), 0, 0, 1, 1}, corners);
  flush();
}

}  // namespace eng
