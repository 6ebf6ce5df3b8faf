"""Places the default scenes' interface objects on the screen: `apply(scene)` gives every
panel, label, button, slider and field of the menu, the showroom and the town a RectLayout
component (anchors and offsets in reference pixels of a 1280x720 screen).

Where things go, in the town: the money at the top left, the advert buttons under it, the phone
(jobs and GPS picks) folded to a heading further down the left, the minimap (drawn by the
interface itself) at the top right with the speed beside it, the driving controls along the
bottom, and every panel a zone or a shop opens in one slot at the centre right, since the player
stands in one zone at a time."""
import math

from scene_objects import button

# Sizes in reference pixels.
H = 44          # a button: the least a finger hits
LABEL = 30      # a line of text
GAP = 6         # between neighbours
PAD = 10        # inside a panel
TITLE = 30      # a panel's heading (the interface draws it; RectLayout.TitleHeight)
HEADER = 44  # a folding panel's heading along its bottom (RectLayout.HeaderHeight)
CAPTION = 110   # a control's caption, drawn left of it (RectLayout.CaptionWidth)
ARROW = 56      # a "<" or ">" button
MAP, MAP_MARGIN = 180, 16  # the town's minimap, drawn by the interface at the top right (UiLayer)
# A translation may be 40% longer than the Portuguese; a character of it at the text size,
# with a little to spare (DejaVu Sans at 18 px averages 9 to 10).
LONGER = 1.4
CHAR = 10
PANEL_BG = [0.07, 0.09, 0.13, 0.88]

# The slot at the centre right where a zone's or a shop's panel opens.
SLOT_X, SLOT_Y, SLOT_W = 636, 64, 420
# Its name: the panels in it take turns, the one shown last on top (RectLayout.slot).
SLOT = "panel"


def box(x, y, w, h, ax=0.0, ay=0.0, **extra):
    """A rectangle w x h whose top left is (x, y) from the anchor point (ax, ay) of the parent."""
    return dict(anchor=[ax, ay, ax, ay], offset=[x, y, x + w, y + h], **extra)


def flowed(w, h, **extra):
    """A child of a row or column: its size only."""
    return dict(offset=[0, 0, w, h], **extra)


def across(h, **extra):
    """A child of a column as wide as the column."""
    return dict(anchor=[0, 0, 1, 0], offset=[0, 0, 0, h], **extra)


def panel(**extra):
    return dict(background=PANEL_BG, padding=PAD, **extra)


def kind_of(o):
    kinds = {c["kind"] for c in o.get("components", [])}
    for k, name in (("Button", "button"), ("Slider", "slider"), ("InputField", "field"), ("TextLabel", "label")):
        if k in kinds:
            return name
    return "group"


def holds_ui(o):
    """Whether an object or one of its descendants is a control or a label."""
    return kind_of(o) != "group" or any(holds_ui(c) for c in o.get("children", []))


def label_of(o):
    for c in o.get("components", []):
        if c["kind"] == "Button":
            return c.get("label", "")
    return ""


def text_width(text):
    """Room for a text 40% longer than `text`, at the interface's text size."""
    return math.ceil(len(text) * LONGER) * CHAR


def button_width(o):
    """Wide enough for the label, translated 40% longer, between the button's text padding (the
    layout test measures it)."""
    text = label_of(o)
    if text in ("<", ">", "!", "X"):
        return ARROW
    return max(ARROW, text_width(text) + 16)


def caption_width(captions):
    """The caption column of a panel whose controls carry `captions`: the 110 px the interface
    leaves unless the longest, translated 40% longer, needs more (in steps of 10 px)."""
    need = max((text_width(c) + 10 for c in captions), default=0)
    return max(CAPTION, math.ceil(need / 10) * 10)


def captioned(caption_w, **layout):
    """A layout with a caption column of `caption_w`, named only when it is not the default."""
    return dict(layout, captionWidth=caption_w) if caption_w != CAPTION else layout


def column_height(children, title=True):
    h = 2 * PAD + (TITLE if title else 0)
    shown = [c for c in children if c.get("active", True)] or children
    for i, c in enumerate(shown):
        h += (LABEL if kind_of(c) == "label" else H) + (GAP if i else 0)
    return h


# Captions of sliders and of paired arrows, by the object's name.
CAPTIONS = {
    "Height": "Altura", "Shine": "Brilho", "Metallic": "Metálico", "Suspension": "Suspensão",
    "Window": "Janela", "Volume": "Volume",
    "Tail": "Rabeta", "Exhaust": "Escape", "Mirrors": "Retrovisores", "FrontBar": "Para-choque",
    "RearBar": "Bagageiro", "Texture": "Textura",
    "Helmet": "Capacete", "Glasses": "Óculos", "Shirt": "Camisa", "Shorts": "Bermuda", "Watch": "Relógio",
    "Backpack": "Mochila", "Cap": "Boné",
}

# Captions of the values a panel shows, by the label's path.
VALUE_CAPTIONS = {
    "Zones/JobBoard/JobBoard/Fetch": "Origem", "Zones/JobBoard/JobBoard/Deliver": "Destino",
    "Zones/JobBoard/JobBoard/Pay": "Pagamento",
}

# Headings of the panels zones and shops open, by the panel's path.
TITLES = {
    "Zones/JobBoard/JobBoard": "Empregos", "Zones/FreightPickUp/FreightPickUp": "Carga",
    "Zones/FreightDelivery/FreightDelivery": "Entrega da carga", "Zones/Hitch/Workshop": "Reboque",
    "Zones/Workshop/Workshop/Main": "Oficina", "Zones/WheelSelector/Selector": "Rodas",
    "Zones/MotoWorkshop/MotoWorkshop": "Oficina de motos", "Zones/MotoPickUp/MotoPickUp": "Pedido",
    "Zones/MotoDelivery/MotoDelivery": "Entrega", "Zones/RidePickUp/RidePickUp": "Passageiro",
    "Zones/RideDropOff/RideDropOff": "Destino", "Zones/GasDepot/GasDepot": "Depósito de gás",
    "Zones/GasDelivery/GasDelivery": "Entrega de gás", "Zones/TowOffice/TowOffice": "Guincho",
    "Zones/TowMoto/TowMoto": "Guincho", "Zones/TowYard/TowHold": "Pátio", "Zones/Home/PickCar": "Casa",
    "Zones/ClothingStore/ClothingStore": "Loja de roupas", "Zones/AppearanceShop/AppearanceShop": "Aparência",
    "Moto/GetOnZone/GetOn": "Moto", "UI/GasDone": "Gás entregue",
    "Zones/Workshop/Workshop/Wheels": "Rodas", "Zones/Workshop/Workshop/Sound": "Som",
}


class Layouts:
    def __init__(self):
        self.by_path = {}

    def put(self, path, layout):
        self.by_path[path] = layout

    def grid(self, path, children, x, y, width):
        """Lays buttons out left to right, wrapping at `width`; returns the height used."""
        cx, cy = 0, 0
        for c in children:
            w = button_width(c)
            if cx and cx + w > width:
                cx, cy = 0, cy + H + GAP
            self.put(f"{path}/{c['name']}", box(x + cx, y + cy, w, H))
            cx += w + GAP
        return cy + H

    def column_panel(self, path, o, x, y, w):
        """A zone's panel: its children one under the other, groups of buttons as rows."""
        title = TITLES.get(path)
        inner = w - 2 * PAD
        h = 2 * PAD + (TITLE if title else 0)
        rows = []

        def caption_of(c):
            k = kind_of(c)
            cp = f"{path}/{c['name']}"
            if k == "label":
                return VALUE_CAPTIONS.get(cp)
            return CAPTIONS.get(c["name"]) if k in ("group", "slider") else None
        # One caption column for the panel, as wide as its longest caption needs.
        left = caption_width([t for t in map(caption_of, o.get("children", [])) if t])
        for c in o.get("children", []):
            cp = f"{path}/{c['name']}"
            k = kind_of(c)
            caption = caption_of(c)
            if k == "group":
                kids = c.get("children", [])
                # A row's own caption label stands in its caption column, whichever of its
                # buttons show; a row without one has its caption drawn by its first button.
                own = [k for k in kids if k["name"] == "Caption" and kind_of(k) == "label"]
                kids = [k for k in kids if k not in own]
                at = left if caption or own else 0
                gh = self.grid(cp, order_arrows(kids), at, 0, inner - at)
                for k in own:
                    self.put(f"{cp}/{k['name']}", box(0, 7, left - GAP, LABEL))
                if caption and not own:
                    first = order_arrows(kids)[0]
                    self.by_path[f"{cp}/{first['name']}"].update(captioned(left, title=caption))
                self.put(cp, across(gh))
                rows.append(gh)
            else:
                ch = LABEL if k == "label" else H
                extra = captioned(left, title=caption) if caption else {}
                self.put(cp, across(ch, **extra))
                rows.append(ch)
        h += sum(rows) + GAP * max(0, len(rows) - 1)
        extra = {"title": title} if title else {}
        self.put(path, box(x, y, w, h, flow="column", spacing=GAP, slot=SLOT, fit=True, **panel(**extra)))

    def grid_panel(self, path, o, x, y, w, cells, columns=3):
        """A panel of many buttons (the home's fifteen car picks, named by `cells`) in equal cells,
        `columns` a row, each keeping its cell whichever of the others show; its other buttons
        share the last row."""
        title = TITLES.get(path)
        top = PAD + (TITLE if title else 0)
        kids = o.get("children", [])
        picks, rest = [c for c in kids if cells(c["name"])], [c for c in kids if not cells(c["name"])]
        cell = (w - 2 * PAD - (columns - 1) * GAP) / columns
        for i, c in enumerate(picks):
            self.put(f"{path}/{c['name']}", box(PAD + (i % columns) * (cell + GAP), top + (i // columns) * (H + GAP), cell, H))
        rows = (len(picks) + columns - 1) // columns
        if rest:
            share = (w - 2 * PAD - (len(rest) - 1) * GAP) / len(rest)
            for i, c in enumerate(sorted(rest, key=lambda c: c["name"] == "Close")):
                self.put(f"{path}/{c['name']}", box(PAD + i * (share + GAP), top + rows * (H + GAP), share, H))
            rows += 1
        extra = {"title": title} if title else {}
        self.put(path, box(x, y, w, top + rows * (H + GAP) - GAP + PAD, slot=SLOT, **panel(**extra)))

    def paired_shop(self, path, o, pairs, right, y, w):
        """A shop of `<` `>` pairs named XPrevious / XNext, two pairs a row, then its other buttons:
        at least `w` wide, wider where its captions need, growing leftwards from `right`."""
        title = TITLES.get(path)
        names = {c["name"]: c for c in o.get("children", [])}
        top = PAD + (TITLE if title else 0)
        left = caption_width([CAPTIONS[part] for part in pairs])
        pair_w = left + 2 * ARROW + GAP
        w = max(w, 2 * PAD + 2 * pair_w + 2 * GAP)
        x = right - w
        col = 0
        row_y = top
        for part in pairs:
            px = PAD + col * (pair_w + 2 * GAP)
            self.put(f"{path}/{part}Previous", box(px + left, row_y, ARROW, H, **captioned(left, title=CAPTIONS[part])))
            self.put(f"{path}/{part}Next", box(px + left + ARROW + GAP, row_y, ARROW, H))
            col += 1
            if col == 2:
                col, row_y = 0, row_y + H + GAP
        if col:
            row_y += H + GAP
        rest = [c for n, c in names.items() if not any(n.startswith(p) and n[len(p):] in ("Next", "Previous") for p in pairs)]
        used = self.grid(path, rest, PAD, row_y, w - 2 * PAD)
        extra = {"title": title} if title else {}
        self.put(path, box(x, y, w, row_y + used + PAD, slot=SLOT, **panel(**extra)))

    def pager(self, path, o, x, y, w):
        """A shop page: `<` number `>` and the price, then buy and leave, then the no-money line."""
        title = TITLES.get(path)
        top = PAD + (TITLE if title else 0)
        names = {c["name"] for c in o.get("children", [])}

        def put(name, layout):
            if name.split("/")[0] in names:
                self.put(f"{path}/{name}", layout)
        put("Previous", box(PAD, top, ARROW, H))
        put("Number", box(PAD + ARROW + GAP, top + 7, 110, LABEL))
        put("Next", box(PAD + ARROW + 116 + GAP, top, ARROW, H))
        put("Price", box(PAD + 2 * ARROW + 128 + GAP, top + 7, w - 2 * PAD - 2 * ARROW - 134, LABEL))
        y2 = top + H + GAP
        put("Buy", box(PAD, y2, 160, H))
        put("Leave", box(PAD + 166, y2, 120, H))
        put("Close", box(PAD + 292, y2, 100, H))
        bottom = y2 + H
        if "NoMoney" in names:
            y3 = y2 + H + GAP
            put("NoMoney", box(PAD, y3 + 7, 200, LABEL))
            put("NoMoney/Advert", box(206, -7, 180, H))
            bottom = y3 + H
        if "Texture" in names:
            y4 = bottom + GAP
            put("Texture", box(PAD, y4, w - 2 * PAD, H))
            left = caption_width([CAPTIONS["Texture"]])
            put("Texture/Previous", box(left, 0, ARROW, H, **captioned(left, title=CAPTIONS["Texture"])))
            put("Texture/Number", box(left + ARROW + GAP, 7, 80, LABEL))
            put("Texture/Next", box(left + ARROW + 86 + GAP, 0, ARROW, H))
            bottom = y4 + H
        extra = {"title": title} if title else {}
        self.put(path, box(x, y, w, bottom + PAD, slot=SLOT, **panel(**extra)))


def order_arrows(kids):
    """`<` before `>`, whatever order the scene lists them in."""
    rank = {"Left": 0, "Previous": 0, "Hazard": 1, "Right": 2, "Next": 2}
    return sorted(kids, key=lambda c: rank.get(c["name"], 1))


def walk(objects, path=""):
    for o in objects:
        p = f"{path}/{o['name']}" if path else o["name"]
        yield p, o
        yield from walk(o.get("children", []), p)


def menu_layouts(scene):
    L = Layouts()
    objs = dict(walk(scene["objects"]))
    L.put("UI/Title", box(-300, 60, 600, 60, 0.5, 0, large=True, centred=True))
    L.put("UI/Money", box(16, 12, 240, 40, large=True))
    L.put("UI/Play", box(-150, 160, 300, 64, 0.5, 0, large=True))
    # The quality and advert panels as wide as the advert buttons' row, translated, needs.
    adverts = objs["UI/Adverts"]["children"]
    menu_w = max(564, 2 * PAD + sum(button_width(c) for c in adverts) + GAP * (len(adverts) - 1))
    cell = (menu_w - 2 * PAD - 2 * GAP) / 3
    L.put("UI/Quality", box(-menu_w / 2, 250, menu_w, TITLE + 2 * H + GAP + 2 * PAD, 0.5, 0, **panel(title="Qualidade")))
    quality = objs["UI/Quality"]["children"]
    for i, c in enumerate(quality):
        L.put(f"UI/Quality/{c['name']}", box(PAD + (i % 3) * (cell + GAP), PAD + TITLE + (i // 3) * (H + GAP), cell, H))
    L.put("UI/Adverts", box(-menu_w / 2, 420, menu_w, TITLE + H + 2 * PAD, 0.5, 0, **panel(title="Anúncios")))
    L.grid("UI/Adverts", adverts, PAD, PAD + TITLE, menu_w - 2 * PAD)
    L.put("UI/Quit", box(-150, 560, 300, H, 0.5, 0))
    # The links stay with the connectivity gate in every scene: folded to a heading at the
    # bottom right, above the town's dashboard, they unfold upwards over the rest.
    links = objs["Connectivity/Links"]["children"]
    links_h = H + len(links) * (H + GAP) - GAP + 2 * PAD
    links_w = max(180, 2 * PAD + max(button_width(c) for c in links))
    L.put("Connectivity/Links", box(-16 - links_w, -62 - links_h, links_w, links_h, 1, 1, flow="column", spacing=GAP, collapsible=True,
                                    **panel(title="Links")))
    for c in links:
        L.put(f"Connectivity/Links/{c['name']}", across(H))
    return L.by_path


def showroom_layouts(scene):
    L = Layouts()
    L.put("UI/Money", box(16, 12, 240, 40, large=True))
    L.put("UI/Showroom/Previous", box(24, -32, 64, 64, 0, 0.5))
    L.put("UI/Showroom/Next", box(-88, -32, 64, 64, 1, 0.5))
    L.put("UI/Showroom/Price", box(-200, -200, 400, 40, 0.5, 1, large=True, centred=True))
    objs = dict(walk(scene["objects"]))
    # The start button of an owned car at the bottom centre, under the price line (which then
    # says the car is the player's); the buy button of a car on sale beside the price, well
    # clear of where the start button sits, so a click meant to start never buys.
    for c in objs["UI/Showroom/Panels"]["children"]:
        p = f"UI/Showroom/Panels/{c['name']}"
        L.put(p, box(-200, -200, 640, 94, 0.5, 1))
        L.put(f"{p}/Buy", box(410, -2, 200, H))
        L.put(f"{p}/NoMoney", box(410, H + GAP + 7, 230, LABEL))
        L.put(f"{p}/Start", box(50, 50, 300, H))
    # The question before a purchase, over the car: it takes every tap while it shows, and its
    # confirm button is neither where the buy button nor where the start button is.
    for c in objs["UI/Showroom/Confirms"]["children"]:
        p = f"UI/Showroom/Confirms/{c['name']}"
        w = 480
        L.put(p, box(-w / 2, -120, w, 2 * PAD + TITLE + LABEL + GAP + H, 0.5, 0.5, modal=True,
                     **panel(title="Confirmar compra")))
        L.put(f"{p}/Question", box(PAD, PAD + TITLE, w - 2 * PAD, LABEL, centred=True))
        half = (w - 2 * PAD - GAP) / 2
        L.put(f"{p}/Cancel", box(PAD, PAD + TITLE + LABEL + GAP, half, H))
        L.put(f"{p}/Buy", box(PAD + half + GAP, PAD + TITLE + LABEL + GAP, half, H))
    for i, name in enumerate(("CodePanel", "CodeField")):
        p = f"UI/{name}"
        L.put(p, box(-396, 12 + i * (H + GAP), 380, H, 1, 0, flow="row", spacing=GAP))
        L.put(f"{p}/Input", flowed(240, H))
        L.put(f"{p}/Submit", flowed(134, H))
    return L.by_path


def town_layouts(scene):
    L = Layouts()
    objs = dict(walk(scene["objects"]))
    L.put("UI/Money", box(16, 12, 240, 40, large=True))
    # The phone folds to its heading at the left, above the touch driving buttons, so the street
    # stays in view; a tap unfolds its jobs and, beside them, the GPS picks.
    # Two groups under their headings: the jobs in a column, and the GPS (the phone's own GPS
    # button first, then the places and the off button) in two columns beside it.
    titles = {"JobsTitle", "GpsTitle"}
    phone = [c for c in objs["UI/Phone"]["children"] if c["name"] not in {"GpsPanel", "GPS"} | titles]
    gps = [("UI/Phone/GPS", objs["UI/Phone/GPS"])] + [(f"UI/Phone/GpsPanel/{c['name']}", c) for c in objs["UI/Phone/GpsPanel"]["children"]]
    rows = max(len(phone), (len(gps) + 1) // 2)
    gps_w = 198  # a GPS pick: "Oficina de motos", translated; the phone ends left of the slot
    phone_w = 2 * PAD + 180 + 3 * GAP + 2 * gps_w
    top = PAD + LABEL + GAP
    phone_h = top + rows * (H + GAP) - GAP + PAD + HEADER
    gps_x = PAD + 180 + 2 * GAP
    L.put("UI/Phone", box(16, 522 - phone_h, phone_w, phone_h, collapsible=True, **panel(title="Celular")))
    L.put("UI/Phone/JobsTitle", box(PAD, PAD, 180, LABEL))
    L.put("UI/Phone/GpsTitle", box(gps_x, PAD, 2 * gps_w + GAP, LABEL))
    for i, c in enumerate(phone):
        L.put(f"UI/Phone/{c['name']}", box(PAD, top + i * (H + GAP), 180, H))
    for i, (path, c) in enumerate(gps):
        L.put(path, box(gps_x + (i // rows) * (gps_w + GAP), top + (i % rows) * (H + GAP), gps_w, H))
    # The job under way across the top, under the advert banner's 50 px, and the notice of its
    # pay under it.
    L.put("UI/Objective", box(-380, 56, 760, 36, 0.5, 0, centred=True, background=PANEL_BG))
    L.put("UI/JobDone", box(-350, 98, 700, 48, 0.5, 0, large=True, centred=True, background=[0.05, 0.35, 0.12, 0.92]))
    adverts = objs["UI/Adverts"]["children"]
    for i, c in enumerate(adverts):
        L.put(f"UI/Adverts/{c['name']}", box(16, 64 + i * (H + GAP), 180, H))

    # The driving controls along the bottom, of the vehicle in use only (one row shows at a time),
    # from the left; the car's get-out button above its row. Each vehicle's speed shows at the
    # top right, left of the minimap, where a screen narrower than 16:9 still has room for it.
    dash_top = 720 - 56
    row = dict(anchor=[0, 1, 1, 1], offset=[0, -56, 0, -56 + H])
    speed_w = 140
    speed = box(-(MAP_MARGIN + MAP + GAP + speed_w), MAP_MARGIN - dash_top, speed_w, 36, 1, 0, centred=True, background=PANEL_BG)
    d = "UI/Dashboard"
    L.put(d, row)
    L.put(f"{d}/Indicators", box(16, 0, 3 * ARROW + 2 * GAP, H))
    for i, c in enumerate(order_arrows(objs[f"{d}/Indicators"]["children"])):
        L.put(f"{d}/Indicators/{c['name']}", box(i * (ARROW + GAP), 0, ARROW, H))
    L.put(f"{d}/Headlights", box(208, 0, 90, H))
    L.put(f"{d}/DoorLeft", box(304, 0, 100, H))
    L.put(f"{d}/DoorRight", box(410, 0, 100, H))
    L.put(f"{d}/Window", box(516 + CAPTION, 0, 130, H, title=CAPTIONS["Window"]))
    # The stereo's switch, the horn, the camera and the stereo's volume in the row above, right
    # of the car's get-out button: both rows end by 760 px, so a 4:3 window (960 px wide at the
    # reference height) shows them whole beside nothing else.
    above = -(H + GAP)
    L.put(f"{d}/Stereo", box(182, above, 100, H))
    L.put(f"{d}/Horn", box(288, above, 100, H))
    L.put(f"{d}/Camera", box(394, above, 110, H))
    L.put(f"{d}/Volume", box(510 + CAPTION, above, 130, H, title=CAPTIONS["Volume"]))
    L.put(f"{d}/Speed", speed)
    m = "UI/MotoUI"
    L.put(m, row)
    L.put(f"{m}/GetOff", box(16, 0, 100, H))
    L.put(f"{m}/Engine", box(122, 0, 110, H))
    L.put(f"{m}/Indicators", box(238, 0, 3 * ARROW + 2 * GAP, H))
    for i, c in enumerate(order_arrows(objs[f"{m}/Indicators"]["children"])):
        L.put(f"{m}/Indicators/{c['name']}", box(i * (ARROW + GAP), 0, ARROW, H))
    L.put(f"{m}/Headlights", box(430, 0, 90, H))
    L.put(f"{m}/Horn", box(526, 0, 100, H))
    L.put(f"{m}/Speed", speed)
    L.put("UI/TruckUI", row)
    L.put("UI/TruckUI/Speed", speed)
    # A new save's guide under the advert and pause buttons, above the phone, clear of the zones'
    # slot (where the shops grow leftwards as their captions need).
    if "UI/Guide" in objs:
        L.put("UI/Guide", box(16, 64 + 3 * (H + GAP), 408, 2 * PAD + 60 + GAP + H, **panel()))
        L.put("UI/Guide/Text", box(PAD, PAD, 408 - 2 * PAD, 60))
        L.put("UI/Guide/Skip", box(PAD, PAD + 60 + GAP, 90, H))

    # Panels zones and shops open, all in the slot.
    for path, o in walk(scene["objects"]):
        parts = path.split("/")
        if len(parts) == 3 and parts[0] == "Zones" and kind_of(o) == "group" and holds_ui(o):
            # The two shops are wider than the slot: they grow leftwards, clear of the minimap.
            if path == "Zones/ClothingStore/ClothingStore":
                L.paired_shop(path, o, ["Helmet", "Glasses", "Shirt", "Shorts", "Watch", "Backpack", "Cap"], SLOT_X + SLOT_W, SLOT_Y, 480)
            elif path == "Zones/AppearanceShop/AppearanceShop":
                L.paired_shop(path, o, ["Shorts", "Shirt"], SLOT_X + SLOT_W, SLOT_Y, 480)
            elif path == "Zones/WheelSelector/Selector":
                L.pager(path, o, SLOT_X, SLOT_Y, SLOT_W)
            elif path == "Zones/Home/PickCar":
                L.grid_panel(path, o, SLOT_X, SLOT_Y, SLOT_W, lambda name: name.startswith("Car"))
            elif path == "Zones/Workshop/Workshop":
                # The workshop's three panels take turns in the slot.
                L.column_panel(f"{path}/Main", objs[f"{path}/Main"], SLOT_X, SLOT_Y, SLOT_W)
                L.pager(f"{path}/Wheels", objs[f"{path}/Wheels"], SLOT_X, SLOT_Y, SLOT_W)
                L.pager(f"{path}/Sound", objs[f"{path}/Sound"], SLOT_X, SLOT_Y, SLOT_W)
            else:
                L.column_panel(path, o, SLOT_X, SLOT_Y, SLOT_W)
    L.column_panel("Moto/GetOnZone/GetOn", objs["Moto/GetOnZone/GetOn"], SLOT_X, SLOT_Y, SLOT_W)
    L.column_panel("UI/GasDone", objs["UI/GasDone"], SLOT_X, SLOT_Y, SLOT_W)
    # The trailer's customisation shows beside the hitch panel, under the minimap.
    L.put("UI/Customise", box(-216, 270, 200, H, 1, 0))
    L.put("UI/Customise/Leave", box(0, 0, 200, H))
    L.put("Showroom/Price", box(-200, -170, 400, LABEL, 0.5, 1, centred=True))
    return L.by_path


def apply(scene, layouts):
    """Adds a RectLayout to every object `layouts` names (by path); every path must exist."""
    found = set()
    for path, o in walk(scene["objects"]):
        if path in layouts:
            o.setdefault("components", []).append({"kind": "RectLayout", **layouts[path]})
            found.add(path)
    missing = sorted(set(layouts) - found)
    if missing:
        raise SystemExit(f"ui_layout.py: no object at {', '.join(missing)} in {scene['scene']}")
    return scene


def menu(scene):
    return apply(scene, menu_layouts(scene))


def showroom(scene):
    return apply(scene, showroom_layouts(scene))


def town(scene):
    return apply(scene, town_layouts(scene))


# ---- the pause menu of the playing scenes ------------------------------------------------------

PAUSE_W = 520
# The pause menu's captions: "Som", "Qualidade", "Trânsito", "Idioma".
PAUSE_CAPTION = caption_width(["Som", "Qualidade", "Trânsito", "Hora", "Duração", "Tempo", "Idioma"])


def _button(id_, name, label, call, **extra):
    return button(id_, name, label, [("pause-menu", f"PauseMenu.{call}")], components=[{"kind": "RectLayout", **across(H, **extra)}])


def _slider(id_, name, caption, call, lo, hi, value, whole=False, layout=None):
    return {"id": id_, "name": name, "components": [
        {"kind": "Slider", "minValue": lo, "maxValue": hi, "value": value, "wholeNumbers": whole,
         "onValueChanged": [{"target": "pause-menu", "call": f"PauseMenu.{call}"}]},
        {"kind": "RectLayout", **(layout or across(H, **captioned(PAUSE_CAPTION, title=caption)))}]}


def add_pause_menu(scene, menu_scene="menu"):
    """Gives a playing scene its pause menu: a `PauseMenu` object whose panel (hidden until the
    HUD's pause button, Esc or a gamepad's Start opens it) holds resume, volume, quality, traffic
    density, the hour of the day, the day's length, the weather, the language, controls, the way
    back to the menu and quit. The scene's `UI/Pause` button opens
    it; a scene without one gets one under the money."""
    rows = [
        _button("pause-resume", "Resume", "Continuar", "Resume"),
        _slider("pause-volume", "Volume", "Som", "SetVolume", 0, 1, 1),
        {"id": "pause-quality-row", "name": "QualityRow", "components": [{"kind": "RectLayout", **across(H)}], "children": [
            _slider("pause-quality", "Quality", "Qualidade", "SetQuality", 0, 5, 2, whole=True,
                    layout=box(PAUSE_CAPTION, 0, 190, H, **captioned(PAUSE_CAPTION, title="Qualidade"))),
            {"id": "pause-quality-name", "name": "QualityName", "components": [
                {"kind": "TextLabel", "text": "Médio"}, {"kind": "RectLayout", **box(PAUSE_CAPTION + 200, 7, 160, LABEL)}]},
        ]},
        _slider("pause-traffic", "Traffic", "Trânsito", "SetTrafficDensity", 0, 2, 1),
        _slider("pause-time", "TimeOfDay", "Hora", "SetTimeOfDay", 0, 24, 13),
        {"id": "pause-day-row", "name": "DayLengthRow", "components": [{"kind": "RectLayout", **across(H)}], "children": [
            _slider("pause-day-length", "DayLength", "Duração", "SetDayLength", 0, 24, 24, whole=True,
                    layout=box(PAUSE_CAPTION, 0, 190, H, **captioned(PAUSE_CAPTION, title="Duração"))),
            {"id": "pause-day-length-name", "name": "DayLengthName", "components": [
                {"kind": "TextLabel", "text": "24 min"}, {"kind": "RectLayout", **box(PAUSE_CAPTION + 200, 7, 160, LABEL)}]},
        ]},
        _button("pause-weather", "Weather", "Céu limpo", "NextWeather", **captioned(PAUSE_CAPTION, title="Tempo")),
        _button("pause-language", "Language", "Português", "NextLanguage", **captioned(PAUSE_CAPTION, title="Idioma")),
        _button("pause-controls", "Controls", "Controles", "ShowControls"),
        _button("pause-back", "BackToMenu", "Menu principal", "BackToMenu"),
        _button("pause-quit", "Quit", "Sair do jogo", "Quit"),
    ]
    height = 2 * PAD + TITLE + len(rows) * H + (len(rows) - 1) * GAP
    panel = {"id": "pause-panel", "name": "Panel", "active": False, "children": rows, "components": [
        {"kind": "RectLayout", **box(-PAUSE_W / 2, -height / 2, PAUSE_W, height, 0.5, 0.5, flow="column", spacing=GAP,
                                     modal=True, title="Pausa", padding=PAD, background=[0.07, 0.09, 0.13, 1])}]}
    scene["objects"].append({"id": "pause-menu", "name": "PauseMenu", "children": [panel], "components": [
        {"kind": "PauseMenu", "panel": "pause-panel", "menuScene": menu_scene, "volume": "pause-volume",
         "quality": "pause-quality", "traffic": "pause-traffic", "qualityName": "pause-quality-name",
         "language": "pause-language", "timeOfDay": "pause-time", "dayLength": "pause-day-length",
         "dayLengthName": "pause-day-length-name", "weather": "pause-weather"}]})
    objs = dict(walk(scene["objects"]))
    opens = [{"target": "pause-menu", "call": "PauseMenu.Open"}]
    if "UI/Pause" in objs:
        for c in objs["UI/Pause"]["components"]:
            if c["kind"] == "Button":
                c["label"], c["onClick"] = "Pausa", opens
    else:
        objs["UI"].setdefault("children", []).append(
            button("pause-button", "Pause", "Pausa", opens, components=[{"kind": "RectLayout", **box(16, 64, 120, H)}]))
    return scene
