#pragma once
// Builds the game's sound holder: the object "Sounds" with the SoundsSystemManager and one child
// per sound recipe of resources/sounds.json, named after its clip, carrying an AudioSource with
// the clip rendered from the recipe and the recipe's volume, loop flag and stop fade (base pitch 1):
// the whole mix is in that one file.

namespace engine {
class SceneObject;
}

namespace spindle {

// The holder, under `parent` (a root when none). A missing or faulty sounds.json is one error in
// the log and a holder without children: the game runs on in silence.
engine::SceneObject* BuildSoundHolder(engine::SceneObject* parent);

}  // namespace spindle
