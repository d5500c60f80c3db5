// Key codes the engine gives to keyboard listeners; other keys keep the host's own code.
#pragma once

namespace eng::KeyCode {

// Every "go back" key of every host (Escape, Backspace, the phone's back key).
inline constexpr int Back = 6;

}  // namespace eng::KeyCode
