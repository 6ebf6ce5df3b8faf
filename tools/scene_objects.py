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


def button(id_, name, label, calls=(), arg=None, active=True, enabled=True):
    """A button showing label; calls are (target object id, "Kind.operation") pairs, each given
    arg when there is one, or whole binding dicts."""
    b = {"kind": "Button", "label": label}
    if not enabled:
        b["enabled"] = False
    if calls:
        b["onClick"] = [c if isinstance(c, dict) else dict({"target": c[0], "call": c[1]}, **({} if arg is None else {"arg": arg}))
                        for c in calls]
    return obj(id_, name, [b], active=active)


def label(id_, name, text=""):
    """A text label."""
    return obj(id_, name, [{"kind": "TextLabel", "text": text}])


def by_id(items, id_):
    """The item of a list with the id (no search below it)."""
    return next(i for i in items if i["id"] == id_)


def by_kind(components, kind):
    """The first component of the kind."""
    return next(c for c in components if c["kind"] == kind)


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
