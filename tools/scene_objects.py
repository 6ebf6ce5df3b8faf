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
