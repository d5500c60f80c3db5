/*
 * Makes the game's platform view through whichever maker the host registered, and holds the view
 * the engine draws into; both sit in one function-local state, built on first use.
 */
#include "engine/platform/GLView.h"

namespace eng {

namespace {
constexpr Size DefaultFrameSize{768, 1024};

struct ViewState {
  GLView::Maker maker;
  RefPtr<GLView> installed;
};
ViewState& state() {
  static ViewState s;
  return s;
}

class PlainView final : public GLView {
 public:
  explicit PlainView(const std::string& title) : GLView(title, DefaultFrameSize) {}
};
}  // namespace

GLView* GLView::create(const std::string& title) {
  if (state().maker) {
    // A maker that returns null falls through to the plain view.
    if (GLView* made = state().maker(title)) return made;
  }
  auto* view = new PlainView(title);
  view->autorelease();
  return view;
}

void GLView::setMaker(Maker maker) { state().maker = std::move(maker); }

GLView* GLView::getInstalled() { return state().installed.get(); }

void GLView::install(GLView* view) { state().installed = view; }

}  // namespace eng
