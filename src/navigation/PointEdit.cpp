// Waypoints as scene files name them.
#include "navigation/PointEdit.h"

// Binds the waypoint's fields to their scene names; neighbours, position and index must be given,
// while origin and weight may keep their defaults.
void PointEdit::describe(ComponentType<PointEdit>& type) {
    type.field("origin", &PointEdit::origin).setOptional();
    type.field("neighbours", &PointEdit::neighbours);
    type.field("position", &PointEdit::position);
    type.field("weight", &PointEdit::weight).setOptional();
    type.field("index", &PointEdit::index);
}
