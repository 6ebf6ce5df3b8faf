// Scenes of one component kind by the thousand: an object carrying many copies of one kind,
// each with every required field given a plain value, for the tests and benchmarks that load,
// run and unload them.
#pragma once
#include "platform/core/ComponentRegistry.h"

#include <string>

// The text of a scene whose object "many" carries `count` copies of `type`. A field naming an
// object names a bare object tagged "AI" (a spawner's template, a traffic vehicle); one naming a
// component names a helper object of its own that carries one component of a kind that fits
// (filled in the same way); a material, the scene's own; a list, three entries. Copies of a kind
// with a `center` (the colliders) stand 2 m apart in rows of 300. The few kinds that must sit
// below another kind's component get a parent that carries one.
std::string manyComponentsScene(const ComponentTypeBase& type, int count);
