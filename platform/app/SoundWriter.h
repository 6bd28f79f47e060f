#pragma once
// --write-sounds DIR: every sound effect of the data (sounds.json), rendered from its recipe and
// written into DIR as NAME.wav at its volume, as the player hears it at pitch 1, with one line of
// figures per sound on stdout. To listen to the sounds, or to measure a recipe being tuned.

#include <string>

namespace engine {

// 0 when every sound was written; 2 (with one line on stderr) when the recipes cannot be read or
// a file cannot be written.
int WriteSounds(const std::string& directory);

}  // namespace engine
