"""A small writer of glTF 2.0 binary files (.glb) for the asset generator: flat-shaded low-poly
meshes built from boxes, prisms, cylinders and cones, one primitive per part, each part with its
own base colour (a mesh renderer's material i draws part i). Deterministic bytes."""
import json
import math
import struct


class Mesh:
    def __init__(self):
        self.parts = []  # (name, colour, metallic, roughness, positions, normals, uvs)

    def part(self, name, colour, metallic=0.0, roughness=0.8):
        p = Part(name, colour, metallic, roughness)
        self.parts.append(p)
        return p


class Part:
    def __init__(self, name, colour, metallic, roughness):
        self.name, self.colour, self.metallic, self.roughness = name, colour, metallic, roughness
        self.pos, self.nrm, self.uv = [], [], []

    def tri(self, a, b, c, uvs=((0, 0), (1, 0), (1, 1))):
        """A triangle wound counter-clockwise seen from outside."""
        u = [b[i] - a[i] for i in range(3)]
        v = [c[i] - a[i] for i in range(3)]
        n = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
        length = math.sqrt(sum(x * x for x in n))
        if length < 1e-9:
            return self  # a triangle with no area draws nothing
        n = [x / length for x in n]
        for p, t in zip((a, b, c), uvs):
            self.pos.append(tuple(float(x) for x in p))
            self.nrm.append(tuple(n))
            self.uv.append(tuple(float(x) for x in t))
        return self

    def quad(self, a, b, c, d, size=(1, 1)):
        """a b c d counter-clockwise seen from outside; the texture repeats over size."""
        su, sv = size
        self.tri(a, b, c, ((0, 0), (su, 0), (su, sv)))
        self.tri(a, c, d, ((0, 0), (su, sv), (0, sv)))
        return self

    def box(self, lo, hi, tile=None):
        """An axis-aligned box from corner lo to corner hi; tile: metres a texture repeat covers."""
        x0, y0, z0 = lo
        x1, y1, z1 = hi
        t = (lambda a, b: (a / tile, b / tile)) if tile else (lambda a, b: (1, 1))
        dx, dy, dz = x1 - x0, y1 - y0, z1 - z0
        self.quad((x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1), t(dx, dy))  # +z
        self.quad((x1, y0, z0), (x0, y0, z0), (x0, y1, z0), (x1, y1, z0), t(dx, dy))  # -z
        self.quad((x1, y0, z1), (x1, y0, z0), (x1, y1, z0), (x1, y1, z1), t(dz, dy))  # +x
        self.quad((x0, y0, z0), (x0, y0, z1), (x0, y1, z1), (x0, y1, z0), t(dz, dy))  # -x
        self.quad((x0, y1, z1), (x1, y1, z1), (x1, y1, z0), (x0, y1, z0), t(dx, dz))  # top
        self.quad((x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1), t(dx, dz))  # bottom
        return self

    def prism(self, lo, hi, ridge_along_z=True):
        """A gabled roof over the box lo..hi: a triangle end at each end of the ridge."""
        x0, y0, z0 = lo
        x1, y1, z1 = hi
        if ridge_along_z:
            xm = (x0 + x1) / 2
            self.tri((x0, y0, z1), (x1, y0, z1), (xm, y1, z1))
            self.tri((x1, y0, z0), (x0, y0, z0), (xm, y1, z0))
            self.quad((x1, y0, z1), (x1, y0, z0), (xm, y1, z0), (xm, y1, z1))
            self.quad((x0, y0, z0), (x0, y0, z1), (xm, y1, z1), (xm, y1, z0))
        else:
            zm = (z0 + z1) / 2
            self.tri((x1, y0, z1), (x1, y0, z0), (x1, y1, zm))
            self.tri((x0, y0, z0), (x0, y0, z1), (x0, y1, zm))
            self.quad((x0, y0, z1), (x1, y0, z1), (x1, y1, zm), (x0, y1, zm))
            self.quad((x1, y0, z0), (x0, y0, z0), (x0, y1, zm), (x1, y1, zm))
        return self

    def cylinder(self, centre, radius, half, axis="y", sides=12, caps=True):
        """A cylinder round an axis (x, y or z) through centre, reaching half each way."""
        def at(a, h):
            c, s = math.cos(a) * radius, math.sin(a) * radius
            if axis == "y":
                return (centre[0] + c, centre[1] + h, centre[2] + s)
            if axis == "x":
                return (centre[0] + h, centre[1] + s, centre[2] + c)
            return (centre[0] + c, centre[1] + s, centre[2] + h)

        def end(h):
            off = {"x": (h, 0, 0), "y": (0, h, 0), "z": (0, 0, h)}[axis]
            return tuple(centre[k] + off[k] for k in range(3))
        flip = axis != "z"  # the sides' and ends' winding for outward faces
        for i in range(sides):
            a, b = 2 * math.pi * i / sides, 2 * math.pi * (i + 1) / sides
            p0, p1, p2, p3 = at(a, -half), at(b, -half), at(b, half), at(a, half)
            if flip:
                self.quad(p1, p0, p3, p2)
            else:
                self.quad(p0, p1, p2, p3)
            if caps:
                top, bottom = end(half), end(-half)
                if flip:
                    self.tri(top, p2, p3)
                    self.tri(bottom, p0, p1)
                else:
                    self.tri(top, p3, p2)
                    self.tri(bottom, p1, p0)
        return self

    def loft(self, sections):
        """A solid through cross-sections along z, each (z, bottom, top, half width at the bottom,
        half width at the top), from the back to the front: the sides, the top and the underside
        run between neighbours and the first and last are capped. Two sections at the same z make
        a step (the underside's step into a wheel arch)."""
        for (z0, b0, t0, w0, u0), (z1, b1, t1, w1, u1) in zip(sections, sections[1:]):
            self.quad((w1, b1, z1), (w0, b0, z0), (u0, t0, z0), (u1, t1, z1))          # +x
            self.quad((-w0, b0, z0), (-w1, b1, z1), (-u1, t1, z1), (-u0, t0, z0))      # -x
            self.quad((-u1, t1, z1), (u1, t1, z1), (u0, t0, z0), (-u0, t0, z0))        # top
            self.quad((-w0, b0, z0), (w0, b0, z0), (w1, b1, z1), (-w1, b1, z1))        # underside
        z, b, t, w, u = sections[-1]
        self.quad((-w, b, z), (w, b, z), (u, t, z), (-u, t, z))                        # front
        z, b, t, w, u = sections[0]
        self.quad((w, b, z), (-w, b, z), (-u, t, z), (u, t, z))                        # back
        return self

    def cone(self, base, radius, height, sides=10):
        apex = (base[0], base[1] + height, base[2])
        for i in range(sides):
            a, b = 2 * math.pi * i / sides, 2 * math.pi * (i + 1) / sides
            p = (base[0] + math.cos(a) * radius, base[1], base[2] + math.sin(a) * radius)
            q = (base[0] + math.cos(b) * radius, base[1], base[2] + math.sin(b) * radius)
            if height >= 0:
                self.tri(q, p, apex)
                self.tri(p, q, base)
            else:  # pointing down: the faces wound the other way to face out
                self.tri(p, q, apex)
                self.tri(q, p, base)
        return self


def glb(mesh, name):
    """The .glb bytes of the mesh: one node, one mesh, a primitive and a material per part."""
    blob = bytearray()
    views, accessors, primitives, materials = [], [], [], []

    def add(data, target, fmt, count, kind, comp, extra=None):
        while len(blob) % 4:
            blob.append(0)
        views.append({"buffer": 0, "byteOffset": len(blob), "byteLength": len(data), "target": target})
        blob.extend(data)
        acc = {"bufferView": len(views) - 1, "componentType": comp, "count": count, "type": kind}
        acc.update(extra or {})
        accessors.append(acc)
        return len(accessors) - 1

    for i, p in enumerate(mesh.parts):
        if not p.pos:
            continue
        n = len(p.pos)
        flat = [c for v in p.pos for c in v]
        lo = [round(min(v[k] for v in p.pos), 6) for k in range(3)]
        hi = [round(max(v[k] for v in p.pos), 6) for k in range(3)]
        pa = add(struct.pack("<%df" % len(flat), *flat), 34962, None, n, "VEC3", 5126, {"min": lo, "max": hi})
        nflat = [c for v in p.nrm for c in v]
        na = add(struct.pack("<%df" % len(nflat), *nflat), 34962, None, n, "VEC3", 5126)
        uflat = [c for v in p.uv for c in v]
        ua = add(struct.pack("<%df" % len(uflat), *uflat), 34962, None, n, "VEC2", 5126)
        big = n > 65535
        ia = add(struct.pack("<%d%s" % (n, "I" if big else "H"), *range(n)), 34963, None, n, "SCALAR", 5125 if big else 5123)
        materials.append({"name": p.name, "pbrMetallicRoughness": {
            "baseColorFactor": [round(c, 4) for c in p.colour], "metallicFactor": p.metallic, "roughnessFactor": p.roughness}})
        primitives.append({"attributes": {"POSITION": pa, "NORMAL": na, "TEXCOORD_0": ua}, "indices": ia,
                           "material": len(materials) - 1})
    while len(blob) % 4:
        blob.append(0)
    doc = {"asset": {"version": "2.0", "generator": "Vilarejo tools/make_assets.py"}, "scene": 0,
           "scenes": [{"nodes": [0]}], "nodes": [{"name": name, "mesh": 0}],
           "meshes": [{"name": name, "primitives": primitives}], "materials": materials,
           "accessors": accessors, "bufferViews": views, "buffers": [{"byteLength": len(blob)}]}
    text = json.dumps(doc, separators=(",", ":")).encode()
    while len(text) % 4:
        text += b" "
    body = struct.pack("<II", len(text), 0x4E4F534A) + text + struct.pack("<II", len(blob), 0x004E4942) + bytes(blob)
    return struct.pack("<III", 0x46546C67, 2, 12 + len(body)) + body
