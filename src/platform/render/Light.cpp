// Light registration and its load-time checks.
#include "platform/render/Light.h"

// Registers each light setting as an optional field and attaches one check, which lists every bad
// value it finds instead of stopping at the first.
void Light::describe(ComponentType<Light>& t) {
    t.field("type", &Light::type).setOptional();
    t.field("color", &Light::color).setOptional();
    t.field("intensity", &Light::intensity).setOptional();
    t.field("range", &Light::range).setOptional();
    t.field("spotAngle", &Light::spotAngle).setOptional();
    t.field("atNight", &Light::atNight).setOptional();
    t.check([](const Light& l, std::vector<FieldProblem>& problems) {
        if (l.type != "Point" && l.type != "Spot" && l.type != "Directional")
            problems.push_back({"type", "\"" + l.type + "\" is not \"Point\", \"Spot\" or \"Directional\""});
        if (l.intensity < 0) problems.push_back({"intensity", "must not be negative"});
        if (l.range < 0) problems.push_back({"range", "must not be negative"});
        // Both ends are excluded, so 180 itself is reported. The type is not looked at: a Point
        // light with an angle of 0 is reported too.
        if (l.spotAngle <= 0 || l.spotAngle >= 180) problems.push_back({"spotAngle", "must be between 0 and 180 degrees"});
    });
}
