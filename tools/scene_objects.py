"""Building blocks shared by the scene generators."""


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
