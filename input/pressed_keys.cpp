// The keys held down in the window, each with the identity it had when pressed.
#include "input/pressed_keys.h"

#include <algorithm>

namespace quillforge {
namespace {

auto FindHeld(auto& held, std::uint32_t physical_id) {
  return std::find_if(held.begin(), held.end(),
                      [physical_id](const auto& h) { return h.physical_id == physical_id; });
}

}  // namespace

void PressedKeys::Press(std::uint32_t physical_id, Key key) {
  // A second press without a release (auto-repeat, or a release lost to another window)
  // takes the identity of the latest press.
  if (auto it = FindHeld(held_, physical_id); it != held_.end()) {
    it->key = key;
    return;
  }
  held_.push_back({physical_id, key});
}

std::optional<Key> PressedKeys::Release(std::uint32_t physical_id) {
  auto it = FindHeld(held_, physical_id);
  if (it == held_.end()) return std::nullopt;
  const Key key = it->key;
  held_.erase(it);
  return key;
}

void PressedKeys::Clear() {
  held_.clear();
}

}  // namespace quillforge
