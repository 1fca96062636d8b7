#pragma once
// The ears of the scene: sound is heard from this object's position and facing.
// One per scene; the first active one is used, else the world origin.
#include "engine/core/Component.h"

namespace engine {

// How velocities for the Doppler shift are measured: from frame to frame
// (objects moved in frame steps) or from physics step to physics step (bodies).
enum class VelocityUpdateMode { Dynamic, Fixed };

class AudioListener : public Component {
 public:
  VelocityUpdateMode velocityUpdateMode = VelocityUpdateMode::Dynamic;
};

}  // namespace engine
