// The benchmarks play the match in the world's scene, as the game does (it installs it at start-up).
#include "global/src/world/WorldMatchScene.h"

namespace {

[[maybe_unused]] const bool s_installed = (InstallWorldMatchScene(), true);

} // namespace
