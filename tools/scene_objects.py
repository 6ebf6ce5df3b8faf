"""Building blocks shared by the scene generators."""
import json


def obj(id_, name, components=(), children=(), active=True, **extra):
    """A scene object; only what differs from the defaults is written."""
    o = {"id": id_, "name": name}
    if not active:
        o["active"] = False
    o.update(extra)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def button(id_, name, label, calls=(), arg=None, active=True, enabled=True, components=()):
    """An object with a button showing label; calls are (target object id, "Kind.operation")
    pairs, each given arg when there is one, or whole binding dicts. components follow the
    button on the object (its screen place, say)."""
    b = {"kind": "Button", "label": label}
    if not enabled:
        b["enabled"] = False
    if calls:
        b["onClick"] = [c if isinstance(c, dict) else dict({"target": c[0], "call": c[1]}, **({} if arg is None else {"arg": arg}))
                        for c in calls]
    return obj(id_, name, [b, *components], active=active)


def label(id_, name, text="", active=True):
    """An object with a text label."""
    return obj(id_, name, [{"kind": "TextLabel", "text": text}], active=active)


def by_id(items, id_):
    """The item of a list with the id (no search below it)."""
    return next(i for i in items if i["id"] == id_)


def by_kind(components, kind):
    """The first component of the kind."""
    return next(c for c in components if c["kind"] == kind)


# The version of the scene file layout, written first in every scene; the game refuses a scene
# of a version newer than it reads.
FORMAT = 1
INDENT = "  "


def _is_number(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool)


def _layout(v, depth):
    """v as scene text at the given depth: objects and arrays one entry a line, except that an
    array of numbers (a vector, a colour, a list of prices) stays on one line."""
    if isinstance(v, dict):
        if not v:
            return "{}"
        inner = INDENT * (depth + 1)
        entries = []
        for k, x in v.items():
            if not isinstance(k, str):
                raise TypeError(f"scene keys are strings, not {k!r}")
            entries.append(inner + json.dumps(k, ensure_ascii=False) + ": " + _layout(x, depth + 1))
        return "{\n" + ",\n".join(entries) + "\n" + INDENT * depth + "}"
    if isinstance(v, (list, tuple)):
        if not v:
            return "[]"
        if all(_is_number(x) for x in v):
            return "[" + ", ".join(json.dumps(x) for x in v) + "]"
        inner = INDENT * (depth + 1)
        return "[\n" + ",\n".join(inner + _layout(x, depth + 1) for x in v) + "\n" + INDENT * depth + "]"
    return json.dumps(v, ensure_ascii=False)


def scene_text(scene):
    """The text of a scene file: the format version first, then the scene, in the one layout
    every scene file has (`vilarejo bake` and the inspector's save write it back the same way,
    so a bake of a generated scene changes nothing)."""
    if scene.get("format", FORMAT) != FORMAT:
        raise ValueError(f"this writer writes scene format {FORMAT}, not {scene['format']!r}")
    return _layout(dict({"format": FORMAT}, **scene), 0) + "\n"


def write_scene(scene, path):
    """Writes a scene file (see scene_text)."""
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(scene_text(scene), encoding="utf-8")


def find(objects, id_):
    """The object with the id among objects and all their children, or None."""
    for o in objects:
        if o["id"] == id_:
            return o
        found = find(o.get("children", []), id_)
        if found:
            return found
    return None
