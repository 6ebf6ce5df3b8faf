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


def write_scene(scene, path):
    """Writes a scene file in the layout `vilarejo bake` writes back (two-space indent), so a
    bake of a generated scene changes nothing."""
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(scene, indent=2, ensure_ascii=False) + "\n", encoding="utf-8")


def find(objects, id_):
    """The object with the id among objects and all their children, or None."""
    for o in objects:
        if o["id"] == id_:
            return o
        found = find(o.get("children", []), id_)
        if found:
            return found
    return None
