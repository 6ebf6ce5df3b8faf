/*
 * Turns an engine's objects into plain text lines, so that two runs can be compared as lists of
 * strings.
 */
#include "support/ObjectPlaces.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

#include <sstream>

std::vector<std::string> objectPlaces(const Engine& engine) {
    std::vector<std::string> out;
    for (const SceneObject* o : engine.allObjects()) {
        const Vec3 p = o->position();
        std::ostringstream line;
        // These are significant digits, not decimals, and nine are enough to tell any two
        // different floats apart.
        line.precision(9);
        line << o->path() << " " << p.x << " " << p.y << " " << p.z;
        out.push_back(line.str());
    }
    return out;
}
