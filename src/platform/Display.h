#pragma once
// Whether a graphical session is reachable at all.

namespace quorvel {

// True when DISPLAY or WAYLAND_DISPLAY names a display (not empty).
bool DisplayAvailable();

}  // namespace quorvel
