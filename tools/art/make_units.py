#!/usr/bin/env python3
"""Writes the twenty battle units: SVG parts per skin (assets/art/units/<unit>/), the battle and
portrait skeletons (assets/skeletons/<unit>.json, <unit>_ui.json) and the animation records of
every configuration in assets/data/Managers/CharacterDataManager.json (only the fields
spineData, uiSpineData and animInfos are rewritten; the rest of that file is left as it is).

One rig for everyone, so that a record written here fits every skeleton: a chibi figure facing
right, feet at the origin, 1 skeleton unit = 1/100 world unit, drawn bigger per tier through the
root bone's scale. Parts are drawn in bone space with y down (SVG) and placed with y up
(skeleton). Light comes from the top left; outlines are dark brown.

Skins, in skeleton order: "alt" (another colourway), "normal" (the look in battle), "noel" (the
winter-holiday look). The game shows entry 1 normally and entry 2 under the Noel theme."""
import colorsys
import json
import math
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
ASSETS = ROOT / "assets"
INK = "#2b1a10"
OL = 3.5  # outline width in skeleton units (about 3.5 px at 100 px)
SKINS = ["alt", "normal", "noel"]


# ---------------------------------------------------------------- colours

def rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255 for i in (0, 2, 4))


def hexc(c):
    return "#" + "".join(f"{max(0, min(255, round(v * 255))):02x}" for v in c)


def shade(h, f):
    """f > 0 lightens towards white, f < 0 darkens towards black."""
    c = rgb(h)
    return hexc([v + (1 - v) * f if f > 0 else v * (1 + f) for v in c])


def hue(h, turn, sat=1.0):
    r, g, b = rgb(h)
    hh, ll, ss = colorsys.rgb_to_hls(r, g, b)
    return hexc(colorsys.hls_to_rgb((hh + turn) % 1, ll, min(1, ss * sat)))


# ---------------------------------------------------------------- units

MELEE = [
    # name, cloth, trim, metal, head style, weapon, extras
    dict(head="headband", cloth="#b5542f", trim="#e0a84a", metal="#a08a6e", weapon="club", armour=0),
    dict(head="cap", cloth="#c0392b", trim="#f0c05a", metal="#c9ced6", weapon="sword", armour=1),
    dict(head="helmet", cloth="#a93226", trim="#e8b84a", metal="#b8c0cc", weapon="sword", armour=2,
         shield="round"),
    dict(head="plume", cloth="#8e2b2b", trim="#f2c94c", metal="#c2cad6", weapon="spear", armour=2),
    dict(head="horns", cloth="#7a3b1f", trim="#d9a441", metal="#9aa4ae", weapon="axe", armour=1,
         back="fur", aura="#ff7a2e"),
    dict(head="kabuto", cloth="#b0202a", trim="#f5c542", metal="#3b3f4a", weapon="katana", armour=3,
         aura="#ff5a3c"),
    dict(head="greathelm", cloth="#f1ece0", trim="#f5c542", metal="#e4e8ee", weapon="hammer", armour=4,
         back="cape", cape="#c0392b", shield="kite", aura="#ffe27a"),
    dict(head="general", cloth="#8b1a1a", trim="#f5c542", metal="#b9925a", weapon="glaive", armour=4,
         back="banner", cape="#d4352a", aura="#ff9a3c"),
    dict(head="dragon", cloth="#6d1f2a", trim="#ffcf5a", metal="#5a6270", weapon="lance", armour=5,
         back="wings", cape="#a3242f", aura="#ff6a2a"),
    dict(head="crown", cloth="#9c1c1c", trim="#ffe07a", metal="#f0c659", weapon="greatsword", armour=5,
         back="wings_gold", cape="#e0452e", aura="#ffd35a"),
]
RANGED = [
    dict(head="hood", cloth="#3f8f4a", trim="#c9a35a", metal="#8a6a44", weapon="bow", armour=0, back="quiver"),
    dict(head="spiky", cloth="#2f6fb5", trim="#f2c94c", metal="#8aa0b8", weapon="ki", armour=0,
         glow="#7fe0ff"),
    dict(head="ninja", cloth="#23355e", trim="#d94a4a", metal="#8a96a8", weapon="orb", armour=0,
         back="scarf", glow="#6fd0ff"),
    dict(head="loki", cloth="#2e7d4f", trim="#e8c25a", metal="#d7b04a", weapon="scepter", armour=1,
         back="cape", cape="#1f5c3a", glow="#9cff6a", aura="#7cf07a"),
    dict(head="jester", cloth="#6a3fa0", trim="#3fbf6f", metal="#d0d4dc", weapon="cards", armour=0,
         glow="#ff6adf", aura="#c77bff"),
    dict(head="goggles", cloth="#2a7f8a", trim="#f0a13c", metal="#7d8894", weapon="rocket", armour=1,
         back="pack", glow="#ffb347", aura="#4fd0d0"),
    dict(head="beret", cloth="#24508f", trim="#e6c15a", metal="#5b6572", weapon="rifle", armour=2,
         back="cape", cape="#1c3c6e", glow="#9fd8ff", aura="#6fa8ff"),
    dict(head="visor", cloth="#e8eef6", trim="#3fd0ff", metal="#8fa3b8", weapon="beam", armour=3,
         back="pack", glow="#5ff0ff", aura="#5fd8ff"),
    dict(head="winged", cloth="#2c4f8f", trim="#ffd75a", metal="#c6ccd6", weapon="thunder", armour=4,
         back="cape", cape="#b3282d", glow="#b6e8ff", aura="#7fc8ff"),
    dict(head="mask", cloth="#1f6f9f", trim="#ffd75a", metal="#2a3a4f", weapon="web", armour=3,
         back="cape", cape="#5a2a9f", glow="#9ffcff", aura="#b08cff"),
]

SKIN_TONES = ["#f2c7a0", "#e9b48a", "#f5cfac", "#d9a074", "#f0c09a"]
HAIR = ["#5a3418", "#2e1d12", "#7a4a22", "#3a2618", "#8a5a2a"]


def palette(kind, tier, tier_spec, skin):
    p = dict(cloth=tier_spec["cloth"], trim=tier_spec["trim"], metal=tier_spec["metal"], cape=tier_spec.get("cape", tier_spec["cloth"]),
             glow=tier_spec.get("glow", "#ffd36a"), aura=tier_spec.get("aura"),
             skin=SKIN_TONES[(tier * 3) % 5], hair=HAIR[(tier * 2) % 5], boot="#5a3a22", pants="#4a3b32")
    if kind == "ranged":
        p["pants"] = "#33405a"
    if skin == "alt":
        # another colourway: cloth and cape turn, metal darkens to a gunmetal or warms to bronze
        turn = 0.55 if kind == "melee" else 0.8
        for key in ("cloth", "cape"):
            p[key] = hue(p[key], turn, 1.05)
        p["trim"] = "#e8e8f0" if kind == "melee" else "#ffb04a"
        p["metal"] = shade(p["metal"], -0.25) if kind == "melee" else hue(p["metal"], 0.08)
        if p["aura"]:
            p["aura"] = hue(p["aura"], turn)
        p["glow"] = hue(p["glow"], turn)
        p["boot"] = "#3a2a30"
    return p


def tier_scale(kind, tier):
    return round((1.0 if kind == "melee" else 0.95) + 0.045 * (tier - 1), 3)


# ---------------------------------------------------------------- SVG helpers

class Part:
    """SVG elements in bone space (y down) with their bounds."""

    def __init__(self):
        self.defs = []
        self.els = []
        self.bounds = [1e9, 1e9, -1e9, -1e9]
        self.gid = 0

    def grad(self, color, light=0.35, dark=-0.25, angle=(0, 0, 0.8, 1)):
        self.gid += 1
        gid = f"g{self.gid}"
        x1, y1, x2, y2 = angle
        self.defs.append(f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">'
                         f'<stop offset="0" stop-color="{shade(color, light)}"/>'
                         f'<stop offset="0.55" stop-color="{color}"/>'
                         f'<stop offset="1" stop-color="{shade(color, dark)}"/></linearGradient>')
        return f"url(#{gid})"

    def radial(self, color, inner_alpha=0.9):
        self.gid += 1
        gid = f"g{self.gid}"
        self.defs.append(f'<radialGradient id="{gid}"><stop offset="0" stop-color="{color}" stop-opacity="{inner_alpha}"/>'
                         f'<stop offset="0.6" stop-color="{color}" stop-opacity="{inner_alpha * 0.45}"/>'
                         f'<stop offset="1" stop-color="{color}" stop-opacity="0"/></radialGradient>')
        return f"url(#{gid})"

    def box(self, x0, y0, x1, y1):
        b = self.bounds
        b[0], b[1], b[2], b[3] = min(b[0], x0), min(b[1], y0), max(b[2], x1), max(b[3], y1)

    def add(self, el, x0, y0, x1, y1):
        self.els.append(el)
        self.box(x0, y0, x1, y1)

    def path(self, d, fill, pts, stroke=True, extra=""):
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        s = f' stroke="{INK}" stroke-width="{OL}" stroke-linejoin="round" stroke-linecap="round"' if stroke else ""
        self.add(f'<path d="{d}" fill="{fill}"{s}{extra}/>', min(xs), min(ys), max(xs), max(ys))

    def poly(self, pts, fill, stroke=True, extra=""):
        d = "M" + " L".join(f"{x:.1f} {y:.1f}" for x, y in pts) + " Z"
        self.path(d, fill, pts, stroke, extra)

    def ellipse(self, cx, cy, rx, ry, fill, stroke=True, extra=""):
        s = f' stroke="{INK}" stroke-width="{OL}"' if stroke else ""
        self.add(f'<ellipse cx="{cx:.1f}" cy="{cy:.1f}" rx="{rx:.1f}" ry="{ry:.1f}" fill="{fill}"{s}{extra}/>',
                 cx - rx, cy - ry, cx + rx, cy + ry)

    def rect(self, x, y, w, h, r, fill, stroke=True, extra=""):
        s = f' stroke="{INK}" stroke-width="{OL}"' if stroke else ""
        self.add(f'<rect x="{x:.1f}" y="{y:.1f}" width="{w:.1f}" height="{h:.1f}" rx="{r:.1f}" fill="{fill}"{s}{extra}/>',
                 x, y, x + w, y + h)

    def line(self, pts, color, width, extra=""):
        d = "M" + " L".join(f"{x:.1f} {y:.1f}" for x, y in pts)
        self.els.append(f'<path d="{d}" fill="none" stroke="{color}" stroke-width="{width}" '
                        f'stroke-linecap="round" stroke-linejoin="round"{extra}/>')

    def shine(self, cx, cy, rx, ry, alpha=0.45):
        self.els.append(f'<ellipse cx="{cx:.1f}" cy="{cy:.1f}" rx="{rx:.1f}" ry="{ry:.1f}" fill="#fff" opacity="{alpha}"/>')

    def svg(self):
        m = OL + 1.5
        x0, y0, x1, y1 = (self.bounds[0] - m, self.bounds[1] - m, self.bounds[2] + m, self.bounds[3] + m)
        w, h = x1 - x0, y1 - y0
        text = (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="{x0:.1f} {y0:.1f} {w:.1f} {h:.1f}" '
                f'width="{w:.1f}" height="{h:.1f}">' + (f'<defs>{"".join(self.defs)}</defs>' if self.defs else "")
                + "".join(self.els) + "</svg>\n")
        # placement in bone space, y up
        return text, dict(x=round((x0 + x1) / 2, 2), y=round(-(y0 + y1) / 2, 2), width=round(w, 2),
                          height=round(h, 2))


def santa_hat(p, x, y, w, lean=-1):
    """A red cap with a white trim and pompom, its brim centred on (x, y)."""
    tip = (x + lean * w * 0.9, y - w * 0.55)
    p.path(f"M{x - w / 2:.1f} {y:.1f} Q{x - w * 0.3:.1f} {y - w * 0.9:.1f} {x + w * 0.1:.1f} {y - w * 0.85:.1f} "
           f"Q{tip[0] + w * 0.2:.1f} {tip[1] - w * 0.2:.1f} {tip[0]:.1f} {tip[1]:.1f} "
           f"Q{x + w * 0.1:.1f} {y - w * 0.45:.1f} {x + w / 2:.1f} {y:.1f} Z", p.grad("#d62f2f"),
           [(x - w / 2, y), (tip[0], tip[1] - 4), (x + w / 2, y - w * 0.9)])
    p.rect(x - w / 2 - 3, y - 5, w + 6, 10, 5, "#ffffff")
    p.ellipse(tip[0], tip[1], 5.5, 5.5, "#ffffff")
    p.shine(x - w * 0.2, y - w * 0.55, w * 0.12, w * 0.2, 0.3)


# ---------------------------------------------------------------- parts

def part_shadow():
    p = Part()
    p.ellipse(0, 0, 30, 8, "#000", stroke=False, extra=' opacity="0.28"')
    return p


def part_aura(color):
    p = Part()
    p.ellipse(0, -60, 58, 72, p.radial(color, 0.55), stroke=False)
    return p


def part_leg(c, kind, noel):
    p = Part()
    p.rect(-6.5, -3, 13, 20, 5, p.grad(c["pants"]))
    p.path("M-7.5 14 L6 14 Q13 15 14 22 Q14 27 9 27 L-7.5 27 Q-9.5 20 -7.5 14 Z", p.grad(c["boot"]),
           [(-9.5, 14), (14, 27)])
    p.shine(-2, 18, 3, 1.6, 0.35)
    if noel:
        p.rect(-9, 11, 19, 6.5, 3.2, "#ffffff")
    return p


def part_arm(c, tier, kind, noel, tier_spec):
    p = Part()
    sleeve = c["metal"] if (kind == "melee" and tier_spec["armour"] >= 3) else c["cloth"]
    p.rect(-6.5, -5, 13, 24, 6, p.grad(sleeve))
    if kind == "melee" and tier_spec["armour"] >= 2:
        # pauldron, bigger and gilded on the upper tiers
        r = 9 + tier_spec["armour"]
        p.path(f"M{-r:.1f} 2 Q{-r:.1f} {-r:.1f} 0 {-r + 1:.1f} Q{r:.1f} {-r:.1f} {r:.1f} 2 Q0 5 {-r:.1f} 2 Z",
               p.grad(c["metal"], 0.5), [(-r, -r), (r, 5)])
        if tier_spec["armour"] >= 4:
            p.line([(-r + 2, 1), (0, 3.6), (r - 2, 1)], c["trim"], 2.6)
    if noel:
        p.rect(-8, 14, 16, 5.5, 2.7, "#ffffff")
    if kind == "ranged" and tier_spec.get("glow") and tier_spec["weapon"] in ("ki", "orb", "beam", "web"):
        p.ellipse(0, 23, 12, 12, p.radial(c["glow"], 0.8), stroke=False)
    glove = c["metal"] if (kind == "melee" and tier_spec["armour"] >= 4) else c["skin"]
    p.ellipse(0, 23, 6.8, 6.8, p.grad(glove))
    return p


def part_body(c, tier, kind, noel, tier_spec):
    p = Part()
    a = tier_spec["armour"]
    w_top, w_bot = 19 + min(a, 4) * 0.8, 16 + min(a, 4) * 0.5
    p.path(f"M{-w_bot:.1f} 2 Q{-w_bot - 2:.1f} -20 {-w_top:.1f} -38 Q0 -47 {w_top:.1f} -38 "
           f"Q{w_bot + 3:.1f} -20 {w_bot:.1f} 2 Q0 6 {-w_bot:.1f} 2 Z", p.grad(c["cloth"]),
           [(-w_top - 2, -46), (w_top + 3, 6)])
    if kind == "melee" and a >= 1:
        # breastplate, then plate with a ridge and an emblem
        metal = c["metal"]
        p.path(f"M{-w_top + 4:.1f} -36 Q0 -42 {w_top - 4:.1f} -36 L{w_bot - 3:.1f} -8 Q0 -3 {-w_bot + 3:.1f} -8 Z",
               p.grad(metal, 0.55, -0.3), [(-w_top + 4, -42), (w_top - 4, -3)])
        p.shine(-7, -30, 5, 3, 0.5)
        if a >= 3:
            p.line([(0, -38), (0, -9)], shade(metal, -0.35), 2)
        if a >= 4:
            p.ellipse(0, -24, 6.5, 6.5, p.grad(c["trim"], 0.5), extra="")
            p.shine(-1.5, -26, 2.2, 1.6, 0.6)
    elif kind == "ranged":
        # a coat front with a trimmed edge
        p.line([(3, -40), (6, 0)], c["trim"], 3.2)
        if a >= 1:
            p.path(f"M-10 -38 Q0 -43 10 -38 L8 -28 Q0 -25 -8 -28 Z", p.grad(c["metal"], 0.5),
                   [(-10, -43), (10, -25)])
        if a >= 3:
            p.ellipse(-6, -20, 4.5, 4.5, p.radial(c["glow"], 1.0), stroke=False)
            p.ellipse(-6, -20, 3, 3, c["glow"])
    # belt and buckle
    p.rect(-w_bot - 1, -9, 2 * w_bot + 2, 7, 3, shade(c["boot"], -0.1))
    p.rect(-4, -10, 8, 9, 2, p.grad(c["trim"], 0.5))
    if noel:
        # a knitted scarf with a tail down the back
        p.path(f"M{-w_top:.1f} -40 Q0 -32 {w_top:.1f} -40 L{w_top - 1:.1f} -33 Q0 -25 {-w_top + 1:.1f} -33 Z",
               "#d62f2f", [(-w_top, -41), (w_top, -25)])
        for i in range(-2, 3):
            p.line([(i * 7 - 1, -37), (i * 7 + 2, -31)], "#ffffff", 3)
        p.path(f"M{-w_top + 3:.1f} -34 L{-w_top - 6:.1f} -14 L{-w_top + 2:.1f} -13 L{-w_top + 8:.1f} -32 Z",
               "#d62f2f", [(-w_top - 6, -34), (-w_top + 8, -13)])
        p.line([(-w_top - 4, -18), (-w_top + 3, -17)], "#ffffff", 3)
    return p


def face(p, c, style, fierce):
    # ear, eyes looking forward (to the right), brows, mouth
    p.ellipse(-7, -19, 4, 5, p.grad(c["skin"]))
    p.ellipse(8, -19, 2.8, 3.8, INK, stroke=False)
    p.ellipse(17, -19, 2.6, 3.6, INK, stroke=False)
    p.ellipse(8.8, -20.4, 1, 1.2, "#fff", stroke=False)
    p.ellipse(17.7, -20.4, 1, 1.2, "#fff", stroke=False)
    tilt = 2.2 if fierce else 0.6
    p.line([(5, -25 + tilt * -0.3), (11, -24 + tilt)], INK, 2.4)
    p.line([(14.5, -24 + tilt), (20, -25.5)], INK, 2.4)
    p.line([(11, -11), (15, -10.5), (18, -12)], INK, 2) if fierce else p.line([(11, -11.5), (14, -10), (17, -11.5)], INK, 2)
    p.ellipse(5, -13, 3, 1.8, "#e8806a", stroke=False, extra=' opacity="0.5"')


def part_head(c, tier, kind, noel, tier_spec):
    p = Part()
    style = tier_spec["head"]
    m, t, cl = c["metal"], c["trim"], c["cloth"]
    full_helm = style in ("greathelm", "ninja", "visor", "mask")
    # the head itself
    if style == "ninja":
        p.ellipse(3, -20, 20, 19.5, p.grad(cl))
        p.rect(0, -25, 22, 10, 5, p.grad(c["skin"]))
        p.ellipse(9, -20, 2.4, 2.6, INK, stroke=False)
        p.ellipse(17, -20, 2.2, 2.5, INK, stroke=False)
        p.line([(4, -26), (11, -24.5)], INK, 2.2)
        p.line([(14, -24.5), (20, -26)], INK, 2.2)
        p.rect(-18, -24, 9, 5, 2, c["trim"])  # headband knot
        p.path("M-17 -22 L-27 -16 L-25 -12 L-15 -19 Z", c["trim"], [(-27, -22), (-15, -12)])
        p.shine(-6, -32, 6, 3.5, 0.3)
    elif style in ("greathelm", "visor", "mask"):
        base = {"greathelm": m, "visor": m, "mask": cl}[style]
        p.path("M-16 -4 Q-19 -38 3 -40 Q24 -40 23 -18 Q23 -4 14 -2 Q0 1 -16 -4 Z", p.grad(base, 0.5),
               [(-19, -40), (24, 1)])
        if style == "greathelm":
            p.rect(4, -23, 18, 4.5, 2, INK, stroke=False)
            p.line([(12, -18), (12, -6)], INK, 2)
            for i in range(3):
                p.ellipse(9 + i * 5, -11, 1.1, 1.1, INK, stroke=False)
            p.path("M-14 -34 L-8 -46 L-2 -38 L4 -48 L10 -38 L16 -45 L19 -32 Q3 -38 -14 -34 Z",
                   p.grad(t, 0.5), [(-14, -48), (19, -32)])
        elif style == "visor":
            p.path("M0 -28 Q14 -31 23 -26 L22 -14 Q10 -12 0 -15 Z", p.grad(c["glow"], 0.6, -0.2),
                   [(0, -31), (23, -12)])
            p.shine(10, -25, 6, 1.6, 0.7)
            p.rect(-12, -26, 7, 12, 3, p.grad(t, 0.4))
        else:
            p.path("M5 -27 Q12 -30 13 -21 Q8 -16 4 -20 Z", "#ffffff", [(4, -30), (13, -16)])
            p.path("M15 -27 Q22 -30 23 -22 Q19 -16 15 -20 Z", "#ffffff", [(15, -30), (23, -16)])
            for k in range(4):
                p.line([(-14 + k * 3, -36 + k * 2), (4, -20)], shade(base, -0.35), 1.2)
            p.path("M-6 -40 L2 -52 L6 -39 Z", p.grad(t, 0.4), [(-6, -52), (6, -39)])
        p.shine(-6, -32, 6, 3.5, 0.45)
    else:
        p.ellipse(3, -20, 20, 19.5, p.grad(c["skin"], 0.25, -0.18))
        face(p, c, style, fierce=tier >= 4 or kind == "melee")
        p.shine(-4, -31, 5, 3, 0.35)
    # hair, hats and helmets
    if style == "headband":
        p.path("M-17 -18 Q-19 -42 4 -41 Q20 -41 22 -28 Q10 -34 -2 -30 Q-8 -26 -17 -18 Z", p.grad(c["hair"]),
               [(-19, -42), (22, -18)])
        p.path("M-16 -29 Q4 -36 22 -29 L21 -24 Q4 -30 -16 -23 Z", p.grad(t), [(-16, -36), (22, -23)])
        p.path("M-15 -27 L-25 -22 L-21 -17 L-13 -24 Z", t, [(-25, -27), (-13, -17)])
    elif style == "cap":
        p.path("M-18 -22 Q-18 -43 4 -43 Q22 -43 23 -26 L-18 -22 Z", p.grad(cl), [(-18, -43), (23, -22)])
        p.path("M14 -27 L29 -24 L23 -21 L12 -23 Z", shade(cl, -0.3), [(12, -27), (29, -21)])
        p.rect(-19, -26, 42, 5, 2.5, p.grad(t))
    elif style in ("helmet", "plume", "horns", "kabuto", "general", "dragon"):
        p.path("M-19 -20 Q-20 -45 4 -45 Q25 -45 24 -24 L-19 -20 Z", p.grad(m, 0.55, -0.3),
               [(-20, -45), (25, -20)])
        p.rect(-20, -26, 46, 6.5, 3, p.grad(t if tier >= 4 else shade(m, -0.15), 0.5))
        p.shine(-6, -38, 7, 3.2, 0.55)
        if style in ("helmet", "plume", "general"):
            p.rect(17, -26, 5, 12, 2, p.grad(m, 0.4))  # nose guard
        if style == "plume":
            p.path("M-4 -44 Q-8 -62 -28 -60 Q-22 -50 -24 -40 Q-14 -46 -4 -44 Z", p.grad(cl, 0.4),
                   [(-28, -62), (-4, -40)])
        if style == "general":
            p.rect(0, -52, 6, 9, 2, p.grad(t))
            p.path("M3 -50 Q-6 -74 -26 -70 Q-16 -60 -28 -48 Q-12 -52 3 -50 Z", p.grad("#d62f2f", 0.4),
                   [(-28, -74), (3, -48)])
        if style == "horns":
            for sx in (-1, 1):
                x = 2 + sx * 16
                p.path(f"M{x - 5:.1f} -36 Q{x + sx * 12:.1f} -44 {x + sx * 14:.1f} -58 Q{x + sx * 4:.1f} -46 "
                       f"{x + 5 * sx:.1f} -32 Z", p.grad("#f3e6c8", 0.4, -0.35),
                       [(x - 6, -58), (x + 14, -30)] if sx > 0 else [(x - 14, -58), (x + 6, -30)])
        if style == "kabuto":
            p.path("M-8 -42 Q-20 -66 -24 -52 Q-16 -52 -4 -40 Z", p.grad(t, 0.5), [(-24, -66), (-4, -40)])
            p.path("M12 -42 Q24 -66 28 -52 Q20 -52 8 -40 Z", p.grad(t, 0.5), [(8, -66), (28, -40)])
            p.path("M-20 -22 L-27 -8 L-17 -10 Z", p.grad(m), [(-27, -22), (-17, -8)])
        if style == "dragon":
            for i, (x, ht) in enumerate([(-14, 14), (-5, 20), (5, 16)]):
                p.path(f"M{x - 5:.1f} -42 L{x - 8:.1f} {-44 - ht:.1f} L{x + 5:.1f} -43 Z", p.grad(cl, 0.3),
                       [(x - 8, -44 - ht), (x + 5, -42)])
            p.path("M20 -36 Q34 -44 36 -30 Q28 -34 22 -28 Z", p.grad(t, 0.5), [(20, -44), (36, -28)])
    elif style == "crown":
        p.path("M-18 -22 Q-20 -42 4 -42 Q22 -42 23 -26 Q10 -32 -2 -28 Q-10 -26 -18 -22 Z", p.grad("#f5e6c0"),
               [(-20, -42), (23, -22)])
        p.path("M-16 -32 L-14 -50 L-6 -40 L2 -56 L10 -40 L18 -50 L20 -32 Q2 -38 -16 -32 Z", p.grad(t, 0.55),
               [(-16, -56), (20, -32)])
        p.ellipse(2, -40, 3.4, 3.4, "#e83a3a")
        for sx in (-1, 1):
            x = 2 + sx * 20
            p.path(f"M{x:.1f} -36 Q{x + sx * 16:.1f} -52 {x + sx * 12:.1f} -28 Z", p.grad("#ffffff", 0.2, -0.2),
                   [(min(x, x + sx * 16), -52), (max(x, x + sx * 16), -28)])
    elif style == "hood":
        p.path("M-20 -8 Q-24 -46 3 -45 Q27 -44 25 -24 Q18 -34 6 -33 Q-8 -32 -12 -6 Z", p.grad(cl),
               [(-24, -46), (27, -6)])
        p.path("M-6 -44 Q-26 -46 -30 -30 Q-22 -36 -14 -34 Z", p.grad(cl, 0.2), [(-30, -46), (-6, -30)])
    elif style == "spiky":
        p.path("M-18 -20 L-26 -30 L-16 -34 L-20 -46 L-6 -40 L-2 -54 L6 -42 L16 -50 L16 -38 L26 -36 L22 -28 "
               "Q8 -36 -4 -30 Q-12 -27 -18 -20 Z", p.grad(c["hair"]), [(-26, -54), (26, -20)])
        p.path("M-17 -28 Q4 -35 22 -28 L21 -23 Q4 -29 -16 -22 Z", "#ffffff", [(-17, -35), (22, -22)])
        p.ellipse(2, -31, 3, 3, p.grad(t))
    elif style == "loki":
        p.path("M-19 -20 Q-20 -44 4 -44 Q25 -44 24 -24 L-19 -20 Z", p.grad(m, 0.5), [(-20, -44), (25, -20)])
        p.rect(-20, -26, 45, 6, 3, p.grad(cl))
        for sx in (-1, 1):
            x = 2 + sx * 10
            tip = x + sx * 22
            p.path(f"M{x:.1f} -40 Q{x + sx * 6:.1f} -62 {tip:.1f} -70 Q{x + sx * 16:.1f} -54 {x + sx * 12:.1f} -34 Z",
                   p.grad(m, 0.55), [(min(x, tip), -70), (max(x, tip), -34)])
    elif style == "jester":
        p.path("M-19 -22 Q-14 -44 4 -42 Q22 -44 24 -24 Z", p.grad(cl), [(-19, -44), (24, -22)])
        p.path("M-8 -40 Q-26 -58 -34 -34 Q-22 -46 -12 -32 Z", p.grad(cl), [(-34, -58), (-8, -32)])
        p.path("M10 -40 Q26 -62 36 -40 Q24 -48 16 -34 Z", p.grad(t), [(10, -62), (36, -34)])
        p.ellipse(-34, -34, 4.5, 4.5, p.grad("#ffd75a", 0.5))
        p.ellipse(36, -40, 4.5, 4.5, p.grad("#ffd75a", 0.5))
        p.rect(-20, -26, 45, 6, 3, p.grad(t))
    elif style == "goggles":
        p.path("M-18 -22 Q-18 -43 4 -43 Q22 -43 23 -26 L-18 -22 Z", p.grad(c["hair"]), [(-18, -43), (23, -22)])
        p.rect(-19, -33, 44, 6, 3, "#4a3a30")
        p.ellipse(6, -31, 6.5, 6, p.grad(c["glow"], 0.5))
        p.ellipse(18, -31, 6, 6, p.grad(c["glow"], 0.5))
        p.shine(4, -33, 2.2, 1.6, 0.8)
    elif style == "beret":
        p.path("M-18 -20 Q-19 -36 -6 -38 Q10 -36 21 -28 Q8 -32 -4 -28 Q-12 -26 -18 -20 Z", p.grad(c["hair"]),
               [(-19, -38), (21, -20)])
        p.path("M-22 -30 Q-20 -46 6 -46 Q26 -44 22 -32 Q0 -38 -22 -30 Z", p.grad(cl, 0.3), [(-22, -46), (26, -30)])
        p.ellipse(10, -38, 3.5, 3.5, p.grad(t))
    elif style == "winged":
        p.path("M-19 -20 Q-20 -44 4 -44 Q25 -44 24 -24 L-19 -20 Z", p.grad(m, 0.55), [(-20, -44), (25, -20)])
        p.rect(-20, -26, 45, 6, 3, p.grad(t, 0.5))
        for k in range(3):
            p.path(f"M-12 {-34 + k * 5:.1f} Q-30 {-54 + k * 8:.1f} -40 {-50 + k * 10:.1f} Q-28 {-40 + k * 6:.1f} -12 {-28 + k * 4:.1f} Z",
                   p.grad("#ffffff", 0.2, -0.25), [(-40, -54 + k * 8), (-12, -28 + k * 4)])
        p.path("M-2 -52 L4 -44 L-1 -44 L5 -36 L-6 -46 L0 -46 Z", "#ffe05a", [(-6, -52), (5, -36)])
    if noel:
        top = {"greathelm": -44, "crown": -50, "loki": -42, "jester": -40, "winged": -42, "dragon": -42,
               "general": -44, "plume": -42, "kabuto": -42, "horns": -42, "helmet": -42}.get(style, -36)
        santa_hat(p, 3, top, 36 if top < -40 else 42, lean=-1)
        if style in ("ninja", "mask", "visor", "greathelm"):
            pass
        else:
            # a white bobble of snow beard for the big warriors looks odd on a recruit: only from tier 5
            if tier >= 5 and kind == "melee" and style != "crown":
                p.path("M8 -10 Q14 2 22 -10 Q16 -6 8 -10 Z", "#ffffff", [(8, -10), (22, 2)])
    return p


def part_back(c, tier, kind, noel, tier_spec):
    style = tier_spec.get("back")
    if not style:
        return None
    p = Part()
    if style in ("cape", "banner"):
        col = c["cape"]
        p.path("M-4 -40 Q-26 -30 -30 10 Q-18 16 -6 10 Q4 -10 10 -38 Z", p.grad(col, 0.25, -0.3),
               [(-30, -40), (10, 16)])
        if noel:
            p.path("M-31 8 Q-18 16 -6 10 L-6 4 Q-18 10 -30 2 Z", "#ffffff", [(-31, 2), (-6, 16)])
        if style == "banner":
            p.line([(-10, -70), (-10, 6)], "#5a3a22", 4)
            p.path("M-10 -70 L16 -66 L12 -56 L16 -46 L-10 -48 Z", p.grad(c["trim"], 0.4), [(-10, -70), (16, -46)])
            p.ellipse(2, -58, 3.5, 3.5, c["cloth"])
    elif style == "fur":
        p.path("M-22 -44 Q-4 -52 14 -44 Q8 -28 -24 -30 Z", p.grad("#b5895a", 0.3), [(-24, -52), (14, -28)])
        for i in range(5):
            p.line([(-20 + i * 7, -33), (-22 + i * 7, -27)], "#7a5a3a", 2)
    elif style == "quiver":
        p.path("M-22 -42 L-10 -44 L-4 -6 L-16 -4 Z", p.grad("#8a5a32"), [(-22, -44), (-4, -4)])
        for i, col in enumerate(["#e8e0d0", c["trim"], "#e8e0d0"]):
            x = -19 + i * 4
            p.line([(x, -44), (x - 2, -54)], "#6a4a2a", 2)
            p.poly([(x - 5, -54), (x - 1, -60), (x + 1, -53)], col)
        if noel:
            p.rect(-22, -46, 14, 5, 2.5, "#ffffff")
    elif style == "scarf":
        p.path("M-6 -40 Q-24 -40 -34 -30 Q-26 -32 -20 -30 Q-30 -22 -36 -20 Q-20 -22 -6 -34 Z", p.grad(c["trim"]),
               [(-36, -42), (-6, -20)])
    elif style == "pack":
        p.rect(-24, -40, 16, 30, 5, p.grad(c["metal"], 0.45))
        p.rect(-22, -36, 4, 20, 2, p.grad(c["glow"], 0.5), stroke=False)
        p.ellipse(-16, -8, 6, 5, p.radial(c["glow"], 0.9), stroke=False)
        if noel:
            p.rect(-25, -42, 18, 5, 2.5, "#ffffff")
    elif style in ("wings", "wings_gold"):
        col = c["cape"] if style == "wings" else "#fff4d6"
        for k, s in ((0, 1.0), (1, 0.8)):
            p.path(f"M-4 -36 Q{-30 * s:.1f} {-66 * s:.1f} {-52 * s:.1f} {-58 * s:.1f} Q{-40 * s:.1f} {-46 * s:.1f} "
                   f"{-46 * s:.1f} {-34 * s:.1f} Q{-34 * s:.1f} {-32 * s:.1f} {-34 * s:.1f} {-20 * s:.1f} "
                   f"Q{-20 * s:.1f} -24 -4 -26 Z", p.grad(col, 0.35, -0.3),
                   [(-52 * s, -66 * s), (-4, -20 * s)])
        if noel:
            p.ellipse(-30, -50, 6, 3, "#ffffff", stroke=False)
    return p


def part_shield(c, tier, noel, tier_spec):
    style = tier_spec.get("shield")
    if not style:
        return None
    p = Part()
    if style == "round":
        p.ellipse(0, 0, 17, 19, p.grad(shade(c["cloth"], -0.1), 0.35))
        p.ellipse(0, 0, 12, 14, "none", extra="")
        p.ellipse(0, 0, 5.5, 5.5, p.grad(c["metal"], 0.6))
        p.line([(0, -18), (0, 18)], shade(c["metal"], -0.2), 2.4)
    else:
        p.path("M-16 -20 Q0 -26 16 -20 Q16 4 0 22 Q-16 4 -16 -20 Z", p.grad(c["metal"], 0.55), [(-16, -26), (16, 22)])
        p.path("M-10 -16 Q0 -20 10 -16 Q10 2 0 14 Q-10 2 -10 -16 Z", p.grad(c["cloth"] if c["cloth"] != "#f1ece0" else "#c0392b", 0.3),
               [(-10, -20), (10, 14)], stroke=False)
        p.line([(0, -16), (0, 10)], c["trim"], 3)
        p.line([(-7, -7), (7, -7)], c["trim"], 3)
    p.shine(-6, -9, 4, 5, 0.45)
    if noel:
        p.path("M-14 -14 Q0 -22 14 -14 Q8 -10 0 -12 Q-8 -10 -14 -14 Z", "#ffffff", [(-14, -22), (14, -10)], stroke=False)
    return p


# Weapons are drawn upright in world orientation, the grip at the origin (y down); the generator
# turns the picture back by the arm's rest angle so that it reads this way at rest.
def part_weapon(c, tier, kind, tier_spec):
    w = tier_spec["weapon"]
    p = Part()
    m, t, g = c["metal"], c["trim"], c["glow"]
    wood = "#8a5a32"
    if w == "club":
        p.path("M-3 10 L-4 -8 Q-10 -34 0 -40 Q10 -34 4 -8 L3 10 Z", p.grad(wood, 0.35), [(-10, -40), (10, 10)])
        p.shine(-3, -30, 2, 5, 0.35)
        for y in (-30, -20):
            p.ellipse(2, y, 1.6, 1.6, "#5a3a22", stroke=False)
    elif w in ("sword", "katana", "greatsword"):
        length = {"sword": 40, "katana": 48, "greatsword": 62}[w]
        wid = {"sword": 5, "katana": 3.6, "greatsword": 8}[w]
        curve = 6 if w == "katana" else 0
        blade = "#eef2f7"
        p.path(f"M{-wid:.1f} -5 L{-wid + curve * 0.2:.1f} {-length + 8:.1f} Q{curve:.1f} {-length - 4:.1f} "
               f"{wid + curve:.1f} {-length + 6:.1f} L{wid:.1f} -5 Z", p.grad(blade, 0.6, -0.3),
               [(-wid, -length - 4), (wid + curve, -5)])
        p.line([(0, -8), (curve * 0.5, -length + 6)], "#b8c4d4", 1.5)
        guard = wid + 6
        p.rect(-guard, -7, 2 * guard, 5, 2.5, p.grad(t if tier >= 2 else m, 0.5))
        p.rect(-2.5, -3, 5, 12, 2, "#4a2a1a")
        p.ellipse(0, 10, 3.2, 3.2, p.grad(t))
        if w == "greatsword":
            p.path(f"M-3 -16 L0 {-length + 4:.1f} L3 -16 Z", g, [(-3, -length), (3, -16)], stroke=False,
                   extra=' opacity="0.8"')
            p.ellipse(0, -length / 2, 16, length / 2 + 6, p.radial("#ffb13a", 0.5), stroke=False)
    elif w == "spear":
        p.line([(0, 20), (0, -50)], INK, 7.5)
        p.line([(0, 20), (0, -50)], wood, 4)
        p.path("M-6 -48 L0 -68 L6 -48 Q0 -44 -6 -48 Z", p.grad(m, 0.6), [(-6, -68), (6, -44)])
        p.path("M-2 -48 L-8 -40 L-2 -43 Z", "#c0392b", [(-8, -48), (-2, -40)])
        p.box(-6, -68, 6, 20)
    elif w == "axe":
        p.line([(0, 18), (0, -44)], INK, 8)
        p.line([(0, 18), (0, -44)], wood, 4.5)
        p.path("M2 -42 Q22 -50 24 -30 Q22 -12 2 -20 Z", p.grad(m, 0.6), [(2, -50), (24, -12)])
        p.path("M-2 -40 Q-14 -40 -14 -32 Q-14 -24 -2 -24 Z", p.grad(m, 0.5), [(-14, -40), (-2, -24)])
        p.shine(12, -38, 5, 2.5, 0.6)
        p.box(-14, -50, 24, 18)
    elif w == "hammer":
        p.line([(0, 16), (0, -40)], INK, 8)
        p.line([(0, 16), (0, -40)], t, 4.5)
        p.rect(-14, -56, 28, 20, 5, p.grad(m, 0.6))
        p.rect(-15, -50, 30, 7, 3, p.grad(t, 0.5))
        p.ellipse(0, -46, 22, 20, p.radial("#fff2a0", 0.45), stroke=False)
        p.box(-15, -56, 15, 16)
    elif w == "glaive":
        p.line([(0, 22), (0, -52)], INK, 8)
        p.line([(0, 22), (0, -52)], "#6a2a1a", 4.5)
        p.path("M-4 -50 Q-4 -76 12 -84 Q8 -64 10 -48 Z", p.grad(m, 0.6), [(-4, -84), (12, -48)])
        p.path("M-5 -52 L-12 -44 L-4 -46 Z", "#d62f2f", [(-12, -52), (-4, -44)])
        p.rect(-5, -52, 10, 5, 2, p.grad(t))
        p.box(-12, -84, 12, 22)
    elif w == "lance":
        p.path("M-8 6 L-3 -70 L0 -80 L3 -70 L8 6 Z", p.grad(m, 0.55), [(-8, -80), (8, 6)])
        p.path("M-10 6 Q0 -2 10 6 L8 12 L-8 12 Z", p.grad(t, 0.5), [(-10, -2), (10, 12)])
        p.line([(0, -20), (0, -66)], "#ff8a3a", 2)
        p.ellipse(0, -62, 10, 22, p.radial("#ff7a2e", 0.5), stroke=False)
    elif w == "bow":
        p.path("M2 -34 Q22 -16 22 0 Q22 16 2 34 Q14 16 14 0 Q14 -16 2 -34 Z", p.grad(wood, 0.4),
               [(2, -34), (22, 34)])
        p.line([(2, -33), (2, 33)], "#f2ecd8", 1.4)
        p.rect(10, -5, 8, 10, 3, "#5a3a22")
        p.box(0, -34, 22, 34)
    elif w in ("ki", "orb", "web"):
        col = g
        r = {"ki": 9, "orb": 10, "web": 8}[w]
        p.ellipse(0, 0, r * 2.2, r * 2.2, p.radial(col, 0.7), stroke=False)
        p.ellipse(0, 0, r, r, p.grad(shade(col, 0.4), 0.6, -0.2), stroke=False)
        if w == "orb":
            for k in range(3):
                a = k * 2.1
                p.line([(math.cos(a) * 3, math.sin(a) * 3), (math.cos(a + 1.4) * 9, math.sin(a + 1.4) * 9)],
                       "#ffffff", 1.6)
        if w == "web":
            for k in range(6):
                a = k * math.pi / 3
                p.line([(0, 0), (math.cos(a) * 14, math.sin(a) * 14)], "#ffffff", 1.2, ' opacity="0.8"')
        p.shine(-r * 0.3, -r * 0.35, r * 0.35, r * 0.25, 0.9)
    elif w == "scepter":
        p.line([(0, 18), (0, -34)], INK, 7)
        p.line([(0, 18), (0, -34)], m, 3.5)
        p.path("M0 -34 Q-12 -40 -10 -54 Q-4 -46 0 -48 Q4 -46 10 -54 Q12 -40 0 -34 Z", p.grad(m, 0.6),
               [(-12, -54), (12, -34)])
        p.ellipse(0, -44, 12, 12, p.radial(g, 0.8), stroke=False)
        p.ellipse(0, -44, 4.5, 4.5, p.grad(g, 0.6))
        p.box(-12, -56, 12, 18)
    elif w == "cards":
        for k, col in enumerate(["#ffffff", "#ffffff", "#ffffff"]):
            a = -22 + k * 22
            p.els.append(f'<g transform="rotate({a} 0 0)"><rect x="-6" y="-24" width="12" height="17" rx="2" '
                         f'fill="{col}" stroke="{INK}" stroke-width="{OL * 0.7:.2f}"/>'
                         f'<path d="M0 -20 L3 -15.5 L0 -11 L-3 -15.5 Z" fill="{"#d62f2f" if k != 1 else "#2a2a2a"}"/></g>')
        p.ellipse(0, -18, 18, 14, p.radial(g, 0.45), stroke=False)
        p.box(-16, -27, 16, -4)
    elif w == "rocket":
        p.rect(-16, -22, 50, 13, 5, p.grad(m, 0.45))
        p.rect(-22, -24, 8, 17, 3, p.grad(c["cloth"], 0.3))
        p.path("M34 -22 L42 -26 L42 -5 L34 -9 Z", p.grad(shade(m, -0.2)), [(34, -26), (42, -5)])
        p.rect(-2, -10, 6, 12, 2, "#4a3a30")
        p.rect(6, -20, 16, 4, 2, t, stroke=False)
        p.ellipse(44, -15, 7, 9, p.radial(g, 0.6), stroke=False)
    elif w == "rifle":
        p.rect(-14, -6, 20, 9, 3, p.grad("#7a4a2a", 0.35))
        p.rect(2, -7, 48, 6, 2, p.grad(m, 0.45))
        p.rect(14, -12, 14, 5, 2, p.grad(shade(m, -0.2), 0.4))
        p.ellipse(30, -10, 2.6, 2.6, c["glow"])
        p.rect(-2, -2, 5, 9, 2, "#4a3a30")
        p.ellipse(52, -4, 6, 6, p.radial(g, 0.5), stroke=False)
    elif w == "beam":
        p.rect(-8, -9, 30, 14, 6, p.grad(m, 0.55))
        p.rect(18, -7, 10, 10, 3, p.grad(shade(m, -0.25), 0.4))
        p.ellipse(30, -2, 10, 10, p.radial(g, 0.9), stroke=False)
        p.ellipse(29, -2, 3.6, 3.6, "#ffffff", stroke=False)
        for k in range(3):
            p.rect(-2 + k * 6, -7, 3, 10, 1.5, g, stroke=False)
    elif w == "thunder":
        p.line([(0, 16), (0, -30)], INK, 8)
        p.line([(0, 16), (0, -30)], "#8a5a32", 4.5)
        p.rect(-16, -50, 32, 20, 5, p.grad(m, 0.6))
        p.rect(-17, -44, 34, 6, 3, p.grad(t, 0.5))
        p.ellipse(0, -40, 26, 24, p.radial(g, 0.55), stroke=False)
        p.path("M-6 -70 L4 -56 L-2 -56 L6 -46 L-8 -60 L-2 -60 Z", "#fff06a", [(-8, -70), (6, -46)])
        p.box(-17, -70, 17, 16)
    return p


def weapon_glow(c, tier_spec):
    """A glow at the weapon's tip for the shooters, pulsed by the animations."""
    if tier_spec.get("glow") is None:
        return None
    p = Part()
    p.ellipse(0, 0, 16, 16, p.radial(c["glow"], 0.85), stroke=False)
    p.ellipse(0, 0, 5, 5, "#ffffff", stroke=False, extra=' opacity="0.9"')
    return p


# Where the shot leaves each shooter's weapon, relative to the grip (x forward, y up), and the
# front arm's rest angle (degrees from hanging straight down, counter-clockwise = forward).
MUZZLE = {"bow": (10, 0), "ki": (0, 0), "orb": (0, 0), "web": (0, 0), "scepter": (0, 44), "cards": (0, 18),
          "rocket": (44, 15), "rifle": (52, 4), "beam": (30, 2), "thunder": (0, 40)}
REST = {"bow": 80, "ki": 60, "orb": 55, "web": 65, "scepter": 30, "cards": 45, "rocket": 100, "rifle": 85,
        "beam": 80, "thunder": 30}
MELEE_REST = 30
# Melee weapons lean forward at rest so that their heads stand clear of the face.
MELEE_TILT = 35


# ---------------------------------------------------------------- skeleton

def rot(x, y, deg):
    r = math.radians(deg)
    return x * math.cos(r) - y * math.sin(r), x * math.sin(r) + y * math.cos(r)


def bones(kind, tier, scale, ui):
    rest = MELEE_REST if kind == "melee" else REST[(RANGED if kind == "ranged" else MELEE)[tier - 1]["weapon"]]
    b = [dict(name="root", scaleX=scale, scaleY=scale),
         dict(name="main", parent="root"),
         dict(name="hip", parent="main", y=27),
         dict(name="leg_l", parent="hip", x=-6, y=-1),
         dict(name="foot_l", parent="leg_l", y=-24),
         dict(name="leg_r", parent="hip", x=6, y=-1),
         dict(name="foot_r", parent="leg_r", y=-24),
         dict(name="torso", parent="hip", y=2),
         dict(name="belly", parent="torso", y=16),
         dict(name="head", parent="torso", y=40),
         dict(name="back", parent="torso", y=0),
         dict(name="arm_l", parent="torso", x=-13, y=34, rotation=-10 if kind == "melee" else 20),
         dict(name="hand_l", parent="arm_l", y=-23),
         dict(name="arm_r", parent="torso", x=12, y=34, rotation=rest),
         dict(name="hand_r", parent="arm_r", y=-23)]
    if kind == "ranged":
        w = RANGED[tier - 1]["weapon"]
        mx, my = rot(*MUZZLE[w], -rest)
        b.append(dict(name="muzzle", parent="hand_r", x=round(mx, 2), y=round(my, 2)))
    return b, rest


SLOTS = [("shadow", "root"), ("aura", "main"), ("back", "back"), ("arm_l", "arm_l"), ("leg_l", "leg_l"),
         ("leg_r", "leg_r"), ("body", "torso"), ("head", "head"), ("weapon", "hand_r"), ("arm_r", "arm_r"),
         ("shield", "hand_l"), ("glow", "muzzle")]
BACK_TINT = "d6ccc6ff"  # limbs on the far side sit in shade


# ---------------------------------------------------------------- animation helpers

def ease_keys(keys, mode="inout"):
    """keys: [(time, value or (x, y))] -> Spine 4 keys with eased bezier handles."""
    out = []
    for i, (t, v) in enumerate(keys):
        vals = v if isinstance(v, tuple) else (v,)
        k = {"time": round(t, 4)}
        if isinstance(v, tuple):
            k["x"], k["y"] = round(v[0], 3), round(v[1], 3)
        else:
            k["value"] = round(v, 3)
        if i + 1 < len(keys):
            t1, v1 = keys[i + 1]
            n1 = v1 if isinstance(v1, tuple) else (v1,)
            m = mode[i] if isinstance(mode, list) else mode
            a, b = {"inout": (0.35, 0.65), "out": (0.05, 0.4), "in": (0.6, 0.95), "linear": None}[m] or (None, None)
            if a is not None:
                dt = t1 - t
                curve = []
                for v0, vv1 in zip(vals, n1):
                    y1 = v0 if m != "out" else v0 + (vv1 - v0) * 0.7
                    y2 = vv1 if m != "in" else v0 + (vv1 - v0) * 0.3
                    curve += [round(t + a * dt, 4), round(y1, 3), round(t + b * dt, 4), round(y2, 3)]
                k["curve"] = curve
        out.append(k)
    return out


class Anim:
    def __init__(self):
        self.bones = {}
        self.slots = {}
        self.events = []

    def rot(self, bone, keys, mode="inout"):
        self.bones.setdefault(bone, {})["rotate"] = ease_keys(keys, mode)

    def move(self, bone, keys, mode="inout"):
        self.bones.setdefault(bone, {})["translate"] = ease_keys(keys, mode)

    def scale(self, bone, keys, mode="inout"):
        self.bones.setdefault(bone, {})["scale"] = ease_keys(keys, mode)

    def rgba(self, slot, keys):
        self.slots.setdefault(slot, {})["rgba"] = [{"time": round(t, 4), "color": c} for t, c in keys]

    def event(self, name, t):
        self.events.append({"time": round(t, 4), "name": name})

    def json(self):
        j = {"bones": self.bones}
        if self.slots:
            j["slots"] = self.slots
        if self.events:
            j["events"] = self.events
        return j


def idle_1(kind, has_glow, has_aura, d=1.2):
    a = Anim()
    a.scale("torso", [(0, (1, 1)), (d / 2, (1.02, 1.035)), (d, (1, 1))])
    a.move("head", [(0, (0, 0)), (d / 2, (0, 1.4)), (d, (0, 0))])
    a.rot("head", [(0, 0), (d / 2, 2), (d, 0)])
    a.rot("arm_r", [(0, 0), (d / 2, 5), (d, 0)])
    a.rot("arm_l", [(0, 0), (d / 2, -4), (d, 0)])
    a.move("hip", [(0, (0, 0)), (d / 2, (0, -0.8)), (d, (0, 0))])
    if has_glow:
        a.scale("muzzle", [(0, (0.85, 0.85)), (d / 2, (1.15, 1.15)), (d, (0.85, 0.85))])
    if has_aura:
        a.rgba("aura", [(0, "ffffffb0"), (d / 2, "ffffffff"), (d, "ffffffb0")])
    return a, d


def idle_2(kind, has_glow, has_aura):
    """A fidget: look around, then show off the weapon."""
    a, d = Anim(), 1.6
    a.rot("head", [(0, 0), (0.3, 9), (0.6, 9), (0.85, -6), (1.15, -6), (d, 0)])
    a.rot("arm_r", [(0, 0), (0.5, 0), (0.8, 40), (1.0, 30), (1.25, 45), (d, 0)])
    a.rot("hand_r", [(0, 0), (0.8, -25), (1.25, 15), (d, 0)])
    a.rot("torso", [(0, 0), (0.8, 4), (1.25, -3), (d, 0)])
    a.move("main", [(0, (0, 0)), (0.8, (0, 0)), (0.95, (0, 6)), (1.1, (0, 0)), (d, (0, 0))], "inout")
    a.scale("hip", [(0, (1, 1)), (0.75, (1.06, 0.92)), (0.95, (0.96, 1.05)), (1.15, (1, 1)), (d, (1, 1))])
    if has_glow:
        a.scale("muzzle", [(0, (1, 1)), (0.8, (1, 1)), (1.0, (1.5, 1.5)), (d, (1, 1))])
    if has_aura:
        a.rgba("aura", [(0, "ffffffb0"), (1.0, "ffffffff"), (d, "ffffffb0")])
    return a, d


def run(kind):
    a, d = Anim(), 0.5
    q = d / 4
    a.rot("leg_l", [(0, 32), (2 * q, -32), (d, 32)])
    a.rot("leg_r", [(0, -32), (2 * q, 32), (d, -32)])
    a.rot("arm_l", [(0, -28), (2 * q, 28), (d, -28)])
    a.rot("arm_r", [(0, 14), (2 * q, -14), (d, 14)])
    a.move("main", [(0, (0, 0)), (q, (0, 6)), (2 * q, (0, 0)), (3 * q, (0, 6)), (d, (0, 0))])
    a.rot("torso", [(0, -9), (q, -6), (2 * q, -9), (3 * q, -6), (d, -9)])
    a.rot("head", [(0, 4), (q, 1), (2 * q, 4), (3 * q, 1), (d, 4)])
    return a, d


def melee_attack_1(tier):
    """Overhead chop: wind up behind the head, strike forward at the event, recover."""
    a, e, d = Anim(), 0.32, 0.72
    big = 1 + 0.04 * tier
    a.rot("arm_r", [(0, 0), (0.22, 150), (e, -70 * big), (0.45, -80), (d, 0)], ["inout", "in", "out", "inout"])
    a.rot("hand_r", [(0, 0), (0.22, 30), (e, -25), (0.45, -30), (d, 0)], ["inout", "in", "out", "inout"])
    a.rot("torso", [(0, 0), (0.22, 10), (e, -14), (0.45, -12), (d, 0)], ["inout", "in", "out", "inout"])
    a.rot("head", [(0, 0), (0.22, 6), (e, -8), (d, 0)])
    a.rot("arm_l", [(0, 0), (0.22, -30), (e, 35), (d, 0)])
    a.move("main", [(0, (0, 0)), (0.22, (-5, 0)), (e, (9, 0)), (0.45, (8, 0)), (d, (0, 0))],
           ["inout", "in", "out", "inout"])
    a.scale("hip", [(0, (1, 1)), (0.22, (0.96, 1.05)), (e, (1.06, 0.94)), (0.5, (1, 1)), (d, (1, 1))])
    a.rot("leg_r", [(0, 0), (e, 18), (0.5, 18), (d, 0)])
    a.rot("leg_l", [(0, 0), (e, -14), (0.5, -14), (d, 0)])
    a.event("hit", e)
    return a, d, e


def melee_attack_2(tier):
    """Rising slash: drop the weapon low and back, sweep it up through the target."""
    a, e, d = Anim(), 0.3, 0.68
    a.rot("arm_r", [(0, 0), (0.2, -60), (e, 110), (0.42, 120), (d, 0)], ["inout", "in", "out", "inout"])
    a.rot("hand_r", [(0, 0), (0.2, -40), (e, 10), (d, 0)], ["inout", "in", "inout"])
    a.rot("torso", [(0, 0), (0.2, -8), (e, 12), (0.42, 10), (d, 0)], ["inout", "in", "out", "inout"])
    a.rot("arm_l", [(0, 0), (0.2, 30), (e, -30), (d, 0)])
    a.move("main", [(0, (0, 0)), (0.2, (-3, -2)), (e, (8, 4)), (0.42, (7, 2)), (d, (0, 0))],
           ["inout", "in", "out", "inout"])
    a.scale("hip", [(0, (1, 1)), (0.2, (1.05, 0.93)), (e, (0.96, 1.06)), (0.45, (1, 1)), (d, (1, 1))])
    a.event("hit", e)
    return a, d, e


# The special attacks of ranged tiers 4 and 6 to 9 play at full speed and launch at the event
# itself (a standard shooter's attack plays at half speed and launches at twice its event time).
# They keep the standard shooter's rhythm in time: about a second of wind-up, the rest of the
# attack and an idle pause (played at speed 2, the laser's at half speed) to a cycle of about three
# seconds; the piercing shot, which deals half, at twice that rate, and the laser with half the
# wind-up (a pair of piercing shooters would otherwise keep it from ever firing). A hit cuts an
# attack short and the next one starts over, so the wind-up is what a unit under fire pays for
# each shot; these keep a merged unit ahead of the pair it came from (MergeDuelTest). `sound` plays at the
# release, `windup` (else "Wind") as the attack starts.
SPECIAL = {
    4: dict(style="charge", events=(0.96, 1.12), lengths=(1.64, 1.8), idle=2.4, sound=None, windup="Charge"),  # charged shot
    6: dict(style="aim", events=(0.96, 1.12), lengths=(1.64, 1.8), idle=2.4, sound="RocketLaunch"),  # rocket
    7: dict(style="aim", events=(0.4, 0.46), lengths=(0.8, 0.86), idle=1.1, sound="Rifle"),  # piercing
    8: dict(style="beam", events=(0.5, 0.54), lengths=(1.2, 1.24), idle=0.9, sound=None),  # laser
    9: dict(style="slam", events=(0.96, 1.12), lengths=(1.64, 1.8), idle=2.4, sound=None),  # blast
}
# Sounds of the shooters' releases beside the "Shoot" every projectile makes: the fan of three
# flicks its cards.
RELEASE_SOUND = {5: "CardThrow"}


def ranged_attack(weapon, variant, special=None):
    """Anticipation, a release and a recoil. The attack task plays standard shooters at half speed
    and waits twice the event time before launching, so their visible release sits at twice the
    event time; a special attack launches at the event and may hold its pose (a beam) or charge
    (a raised weapon, a growing shot) until then."""
    a = Anim()
    if special:
        e = special["events"][variant - 1]
        rel, d = e, special["lengths"][variant - 1]
        style = special["style"]
    else:
        e = 0.24 if variant == 1 else 0.28
        rel = 2 * e
        d = rel + 0.34
        style = None
    pre = max(0.05, rel - 0.22)
    settle = min(d, rel + 0.45)  # back at rest; a longer attack breathes there until its end
    if style == "slam":
        # the hammer goes up through the wind-up, crackling, and comes down on the release
        a.rot("arm_r", [(0, 0), (rel * 0.75, 150), (rel - 0.04, 160), (rel, -25), (rel + 0.12, -15), (settle, 0), (d, 0)],
              ["inout", "inout", "in", "out", "inout", "inout"])
        a.rot("torso", [(0, 0), (rel * 0.75, 10), (rel, -14), (settle, 0), (d, 0)], ["inout", "in", "inout", "inout"])
        a.rot("arm_l", [(0, 0), (rel * 0.75, -60), (rel, 30), (settle, 0), (d, 0)])
        a.move("main", [(0, (0, 0)), (rel * 0.75, (0, 8)), (rel, (6, -4)), (rel + 0.1, (5, 0)), (settle, (0, 0)), (d, (0, 0))],
               ["inout", "in", "out", "inout", "inout"])
        a.scale("hip", [(0, (1, 1)), (rel * 0.75, (0.96, 1.06)), (rel, (1.08, 0.92)), (settle, (1, 1)), (d, (1, 1))])
    elif style == "charge":
        # the scepter rises and the shot grows above it, then the arm throws it at the target
        a.rot("arm_r", [(0, 0), (rel * 0.6, 120), (rel - 0.05, 135), (rel, 40), (rel + 0.1, 45), (settle, 0), (d, 0)],
              ["inout", "inout", "in", "out", "inout", "inout"])
        a.rot("torso", [(0, 0), (rel * 0.6, 6), (rel, -10), (settle, 0), (d, 0)], ["inout", "in", "inout", "inout"])
        a.rot("arm_l", [(0, 0), (rel * 0.6, -50), (rel, 20), (settle, 0), (d, 0)])
        a.rot("head", [(0, 0), (rel * 0.6, 10), (rel, -4), (settle, 0), (d, 0)])
        a.move("main", [(0, (0, 0)), (rel * 0.6, (-3, 3)), (rel, (5, 0)), (settle, (0, 0)), (d, (0, 0))],
               ["inout", "in", "inout", "inout"])
    elif style == "beam" or weapon in ("rocket", "rifle", "beam"):
        # aim (a small lift), kick back at the shot, settle; a beam holds its aim while it burns
        hold = d - 0.18 if style == "beam" else rel + 0.05
        kick = 7 if style == "beam" else 22
        a.rot("arm_r", [(0, 0), (pre, 6), (rel, 4), (rel + 0.05, kick), (hold, kick), (d, 0)],
              ["inout", "inout", "out", "linear", "inout"])
        a.rot("torso", [(0, 0), (pre, -4), (rel, -4), (rel + 0.05, 7), (hold, 5), (d, 0)],
              ["inout", "inout", "out", "linear", "inout"])
        a.move("main", [(0, (0, 0)), (rel, (0, 0)), (rel + 0.05, (-7, 0)), (hold, (-5, 0)), (d, (0, 0))],
               ["inout", "out", "linear", "inout"])
        a.rot("head", [(0, 0), (pre, -3), (rel + 0.05, 6), (hold, 4), (d, 0)])
        if style == "beam":
            # the body shudders while the beam burns
            shake = [(rel + 0.05 + i * 0.06, (1.03, 0.98) if i % 2 == 0 else (0.98, 1.02))
                     for i in range(int((hold - rel - 0.05) / 0.06))]
            a.scale("hip", [(0, (1, 1)), (rel, (1, 1))] + shake + [(d, (1, 1))])
    elif weapon == "bow":
        a.rot("arm_l", [(0, 0), (pre, 0), (rel - 0.05, 60), (rel, 60), (rel + 0.06, 20), (d, 0)],
              ["inout", "inout", "linear", "out", "inout"])
        a.move("arm_l", [(0, (0, 0)), (pre, (0, 0)), (rel - 0.05, (-6, 0)), (rel, (-6, 0)), (rel + 0.06, (2, 0)), (d, (0, 0))])
        a.rot("arm_r", [(0, 0), (rel - 0.05, 6), (rel + 0.05, -6), (d, 0)])
        a.rot("torso", [(0, 0), (rel - 0.05, 5), (rel + 0.06, -4), (d, 0)])
    else:
        # casters: draw the hand back while the charge grows, thrust it at the target
        back, thrust = (-70, 40) if variant == 1 else (90, -25)
        a.rot("arm_r", [(0, 0), (pre, back), (rel - 0.04, back - 8), (rel, thrust), (rel + 0.1, thrust + 5), (d, 0)],
              ["inout", "inout", "in", "out", "inout"])
        a.rot("torso", [(0, 0), (pre, 8), (rel, -10), (d, 0)], ["inout", "in", "inout"])
        a.rot("arm_l", [(0, 0), (pre, 40), (rel, -20), (d, 0)])
        a.move("main", [(0, (0, 0)), (pre, (-4, 0)), (rel, (5, 0)), (d, (0, 0))], ["inout", "in", "inout"])
        a.scale("hip", [(0, (1, 1)), (pre, (1.04, 0.95)), (rel, (0.97, 1.04)), (d, (1, 1))])
    if style == "beam":
        # the lens burns bright for as long as the beam lasts
        a.scale("muzzle", [(0, (1, 1)), (pre, (1.3, 1.3)), (rel, (2.2, 2.2)), (d - 0.18, (1.9, 1.9)), (d, (1, 1))],
                ["inout", "in", "linear", "inout"])
    elif style in ("charge", "slam"):
        a.scale("muzzle", [(0, (1, 1)), (rel * 0.7, (2.0, 2.0)), (rel - 0.02, (2.6, 2.6)), (rel + 0.08, (0.8, 0.8)),
                           (settle, (1, 1)), (d, (1, 1))], ["inout", "in", "out", "inout", "inout"])
    else:
        a.scale("muzzle", [(0, (1, 1)), (pre, (1.2, 1.2)), (rel - 0.02, (1.8, 1.8)), (rel + 0.04, (2.4, 2.4)),
                           (rel + 0.16, (0.9, 0.9)), (d, (1, 1))], ["inout", "in", "out", "inout", "inout"])
    a.event("hit", e)
    return a, d, e, rel


LIMB_SLOTS = ["arm_l", "leg_l", "leg_r", "body", "head", "arm_r", "weapon", "back", "shield"]


def hit(kind):
    a, d = Anim(), 0.36
    a.rot("torso", [(0, 0), (0.06, 14), (0.2, 8), (d, 0)], ["out", "inout", "inout"])
    a.rot("head", [(0, 0), (0.06, 14), (0.2, 6), (d, 0)], ["out", "inout", "inout"])
    a.rot("arm_r", [(0, 0), (0.06, 25), (d, 0)], ["out", "inout"])
    a.rot("arm_l", [(0, 0), (0.06, 30), (d, 0)], ["out", "inout"])
    a.move("main", [(0, (0, 0)), (0.06, (-8, 0)), (d, (0, 0))], ["out", "inout"])
    a.scale("hip", [(0, (1, 1)), (0.06, (1.08, 0.92)), (0.2, (0.98, 1.02)), (d, (1, 1))])
    for s in LIMB_SLOTS:
        base = BACK_TINT if s in ("arm_l", "leg_l") else "ffffffff"
        a.rgba(s, [(0, base), (0.04, "ff7070ff"), (0.16, "ffb0b0ff"), (d, base)])
    return a, d


def die(kind):
    """Knocked back, falls on its back, fades out."""
    a, d = Anim(), 1.2
    a.rot("main", [(0, 0), (0.12, 12), (0.45, 84), (0.55, 76), (0.65, 80), (d, 80)],
          ["out", "in", "out", "inout", "linear"])
    a.move("main", [(0, (0, 0)), (0.12, (-10, 4)), (0.45, (-26, 0)), (0.55, (-28, 4)), (0.65, (-28, 0)), (d, (-28, 0))],
           ["out", "in", "out", "inout", "linear"])
    a.rot("head", [(0, 0), (0.12, 16), (0.5, -10), (0.7, 4), (d, 4)])
    a.rot("arm_r", [(0, 0), (0.12, 50), (0.5, 120), (0.65, 100), (d, 100)])
    a.rot("arm_l", [(0, 0), (0.12, 50), (0.5, 100), (0.65, 85), (d, 85)])
    a.rot("leg_l", [(0, 0), (0.45, 30), (0.6, 12), (d, 12)])
    a.rot("leg_r", [(0, 0), (0.45, 45), (0.6, 25), (d, 25)])
    for s in LIMB_SLOTS + ["aura", "glow", "shadow"]:
        base = BACK_TINT if s in ("arm_l", "leg_l") else "ffffffff"
        keys = [(0, base)]
        if s in ("body", "head", "arm_r", "arm_l"):
            keys += [(0.05, "ff7070ff"), (0.2, base)]
        keys += [(0.7, base), (d, base[:6] + "00")]
        a.rgba(s, keys)
    return a, d


def victory_1(kind):
    """A jump with the weapon raised high."""
    a, d = Anim(), 1.0
    a.move("main", [(0, (0, 0)), (0.12, (0, -3)), (0.4, (0, 26)), (0.68, (0, 0)), (0.78, (0, -2)), (d, (0, 0))],
           ["inout", "out", "in", "out", "inout"])
    a.scale("hip", [(0, (1, 1)), (0.12, (1.08, 0.9)), (0.3, (0.95, 1.06)), (0.68, (1.08, 0.92)), (0.85, (1, 1)), (d, (1, 1))])
    a.rot("arm_r", [(0, 0), (0.3, 120), (0.5, 135), (0.8, 120), (d, 0)])
    a.rot("arm_l", [(0, 0), (0.3, -120), (0.5, -135), (0.8, -120), (d, 0)])
    a.rot("leg_l", [(0, 0), (0.4, -20), (0.68, 0)])
    a.rot("leg_r", [(0, 0), (0.4, 25), (0.68, 0)])
    a.rot("head", [(0, 0), (0.4, 10), (0.7, 0), (d, 0)])
    return a, d


def victory_2(kind):
    """Weapon pumped in the air, twice, with a bounce."""
    a, d = Anim(), 1.2
    a.rot("arm_r", [(0, 0), (0.2, 150), (0.4, 110), (0.6, 155), (0.8, 110), (d, 0)])
    a.rot("hand_r", [(0, 0), (0.2, 20), (0.4, -10), (0.6, 20), (0.8, -10), (d, 0)])
    a.rot("arm_l", [(0, 0), (0.25, -40), (0.95, -40), (d, 0)])
    a.move("main", [(0, (0, 0)), (0.2, (0, 8)), (0.4, (0, 0)), (0.6, (0, 8)), (0.8, (0, 0)), (d, (0, 0))])
    a.rot("torso", [(0, 0), (0.2, 6), (0.4, -2), (0.6, 6), (0.8, -2), (d, 0)])
    a.rot("head", [(0, 0), (0.2, 12), (0.8, 12), (d, 0)])
    return a, d


def ui_flourish(kind):
    """The portrait's own moment: a spin of the weapon and a proud pose (hero screens)."""
    a, d = Anim(), 1.4
    a.rot("arm_r", [(0, 0), (0.25, -30), (0.55, 160), (0.8, 140), (1.1, 140), (d, 0)])
    # the spin waits for the arm to be up, so the weapon never swings below the feet (card frames)
    a.rot("hand_r", [(0, 0), (0.45, 0), (0.85, 360), (d, 360)])
    a.move("main", [(0, (0, 0)), (0.25, (0, -3)), (0.55, (0, 12)), (0.8, (0, 0)), (d, (0, 0))])
    a.rot("torso", [(0, 0), (0.25, -5), (0.55, 8), (1.1, 6), (d, 0)])
    a.rot("head", [(0, 0), (0.55, 12), (1.1, 10), (d, 0)])
    a.scale("hip", [(0, (1, 1)), (0.25, (1.06, 0.92)), (0.55, (0.96, 1.06)), (0.8, (1.04, 0.96)), (d, (1, 1))])
    return a, d


# ---------------------------------------------------------------- writing

def unit_name(kind, tier):
    return f"Danh_Gan_{tier}" if kind == "melee" else f"Danh_Xa_{tier}"


def write_parts(kind, tier, tier_spec):
    """Writes every part of every skin; returns {skin: {slot: placement with path}}."""
    name = unit_name(kind, tier)
    folder = ASSETS / "art" / "units" / name
    folder.mkdir(parents=True, exist_ok=True)
    for old in folder.glob("*.svg"):
        old.unlink()
    skins = {}
    written = {}

    def put(skin, slot, part, file, extra=None):
        if part is None:
            return
        text, place = part.svg()
        rel = f"art/units/{name}/{file}.svg"
        if rel not in written:
            (ASSETS / rel).write_text(text)
            written[rel] = text
        elif written[rel] != text:
            raise SystemExit(f"{rel}: two different pictures under one name")
        place = dict(place, path=rel)
        if extra:
            place.update(extra)
        skins.setdefault(skin, {})[slot] = place

    rest = MELEE_REST if kind == "melee" else REST[tier_spec["weapon"]]
    for skin in SKINS:
        c = palette(kind, tier, tier_spec, skin)
        noel = skin == "noel"
        # parts that do not change under the Noel trims are shared with the standard skin
        look = "alt" if skin == "alt" else "normal"
        put(skin, "shadow", part_shadow(), "shadow")
        if c["aura"]:
            put(skin, "aura", part_aura(c["aura"]), f"{look}_aura")
        put(skin, "back", part_back(c, tier, kind, noel, tier_spec), f"{skin}_back")
        arm = part_arm(c, tier, kind, noel, tier_spec)
        put(skin, "arm_l", arm, f"{skin}_arm")
        put(skin, "arm_r", arm, f"{skin}_arm")
        leg = part_leg(c, kind, noel)
        put(skin, "leg_l", leg, f"{skin}_leg")
        put(skin, "leg_r", leg, f"{skin}_leg")
        put(skin, "body", part_body(c, tier, kind, noel, tier_spec), f"{skin}_body")
        put(skin, "head", part_head(c, tier, kind, noel, tier_spec), f"{skin}_head")
        put(skin, "shield", part_shield(c, tier, noel, tier_spec), f"{skin}_shield")
        weapon = part_weapon(c, tier, kind, tier_spec)
        text, place = weapon.svg()
        # turn the upright picture back by the rest angle (see part_weapon)
        turn = -rest - (MELEE_TILT if kind == "melee" else 0)
        cx, cy = rot(place["x"], place["y"], turn)
        put(skin, "weapon", weapon, f"{look}_weapon", dict(x=round(cx, 2), y=round(cy, 2), rotation=turn))
        if kind == "ranged":
            put(skin, "glow", weapon_glow(c, tier_spec), f"{look}_glow")
    return skins


def skeleton(kind, tier, tier_spec, skins, ui):
    scale = 1.0 if ui else tier_scale(kind, tier)
    bone_list, rest = bones(kind, tier, scale, ui)
    names = {b["name"] for b in bone_list}
    slots = []
    for slot, bone in SLOTS:
        if bone not in names or not any(slot in s for s in skins.values()):
            continue
        entry = {"name": slot, "bone": bone, "attachment": slot}
        if slot in ("arm_l", "leg_l"):
            entry["color"] = BACK_TINT
        slots.append(entry)
    slot_names = {s["name"] for s in slots}
    skin_list = []
    for skin in SKINS:
        att = {}
        for slot, place in skins[skin].items():
            if slot in slot_names:
                att[slot] = {slot: place}
        skin_list.append({"name": skin, "attachments": att})
    has_glow = "glow" in slot_names
    has_aura = "aura" in slot_names
    anims, timing = {}, {}

    def add(name, made):
        anim, d = made[0], made[1]
        anims[name] = anim.json()
        timing[name] = dict(duration=round(d, 4), event=round(made[2], 4) if len(made) > 2 else 0.0,
                            release=round(made[3], 4) if len(made) > 3 else 0.0)

    special = SPECIAL.get(tier) if kind == "ranged" else None
    add("idle_1", idle_1(kind, has_glow, has_aura, special["idle"] if special else 1.2))
    add("idle_2", idle_2(kind, has_glow, has_aura))
    add("victory_1", victory_1(kind))
    add("victory_2", victory_2(kind))
    add("ui", ui_flourish(kind))
    if not ui:
        add("run", run(kind))
        add("hit", hit(kind))
        add("die", die(kind))
        if kind == "melee":
            add("attack_1", melee_attack_1(tier))
            add("attack_2", melee_attack_2(tier))
        else:
            add("attack_1", ranged_attack(tier_spec["weapon"], 1, special))
            add("attack_2", ranged_attack(tier_spec["weapon"], 2, special))
    # drop timelines of bones the rig lacks (the muzzle of a melee unit)
    for anim in anims.values():
        for b in [b for b in anim["bones"] if b not in names]:
            del anim["bones"][b]
        for s in [s for s in anim.get("slots", {}) if s not in slot_names]:
            del anim["slots"][s]
    doc = {"skeleton": {"spine": "4.1.00", "images": f"art/units/{unit_name(kind, tier)}/"},
           "bones": bone_list, "slots": slots, "skins": skin_list, "events": {"hit": {}}, "animations": anims}
    return doc, timing


def records(kind, tier, tier_spec, timing, ui_timing):
    name = unit_name(kind, tier)
    melee = kind == "melee"
    fx = "Attack_fx_1" if tier <= 3 else ("Attack_fx_2" if tier <= 7 else "Attack_fx_3")

    def data(anim, **kw):
        t = timing[anim]
        d = {"direction": kw.pop("direction", "Len"), "name": kw.pop("label", anim), "anim": anim,
             "duration": t["duration"]}
        if t["event"]:
            d["animEvent"] = t["event"]
        d.update(kw)
        return d

    reach = round(1.2 + 0.03 * tier, 2) if melee else 30.0
    attack_effects = []
    if melee:
        # the whoosh lands just before the blow; the spark at the hand on the blow itself
        e = timing["attack_1"]["event"]
        attack_effects = [
            [{"bone": "hand_r", "delay": round(max(0, e - 0.12), 3), "fxItems": [], "sounds": ["Wind"]},
             {"bone": "hand_r", "delay": e, "fxItems": [fx], "sounds": []}],
            [{"bone": "hand_r", "delay": round(max(0, timing["attack_2"]["event"] - 0.12), 3), "fxItems": [],
              "sounds": ["Wind"]},
             {"bone": "hand_r", "delay": timing["attack_2"]["event"], "fxItems": [fx], "sounds": []}]]
    else:
        # the charge glows at the muzzle from the start of the wind-up; some shots sound as they leave
        special = SPECIAL.get(tier, {})
        release_sound = special.get("sound") or RELEASE_SOUND.get(tier)
        attack_effects = []
        for anim in ("attack_1", "attack_2"):
            effects = [{"bone": "muzzle", "followBone": True, "delay": 0.0, "fxItems": [],
                        "sounds": [special.get("windup", "Wind")]}]
            if release_sound:
                effects.append({"bone": "muzzle", "followBone": True, "delay": timing[anim]["release"], "fxItems": [],
                                "sounds": [release_sound]})
            attack_effects.append(effects)
    # no sound: the game never plays the sounds of a death animation
    die_fx = ["A_Die_fx"] if tier <= 3 else (["B_Die_fx"] if tier <= 7 else ["G_Die_fx"])
    infos = [
        {"id": "Idle", "animDatas": [data("idle_1"), data("idle_2", direction="Xuong")]},
        {"id": "Run", "animDatas": [data("run")]},
        {"id": "Attack", "animDatas": [
            data("attack_1", attackRange=reach, effects=attack_effects[0]),
            data("attack_2", attackRange=reach, effects=attack_effects[1])]},
        {"id": "Hit", "animDatas": [data("hit")]},
        {"id": "Die", "animDatas": [data("die", effects=[{"bone": "belly", "delay": 0.55, "fxItems": die_fx,
                                                           "sounds": []}])]},
        {"id": "Victory", "animDatas": [data("victory_1"), data("victory_2")]},
        {"id": "UI", "animDatas": [data("ui")]},
    ]
    bone_roles = [{"id": "TayTrai", "name": "hand_l"}, {"id": "TayPhai", "name": "hand_r"},
                  {"id": "ChanTrai", "name": "foot_l"}, {"id": "ChanPhai", "name": "foot_r"},
                  {"id": "Bung", "name": "belly"}]
    spine = {"dataAsset": f"skeletons/{name}.json", "skeletonMaterial": "", "skins": SKINS,
             "AllBones": [], "boneDatas": bone_roles}
    ui_spine = dict(spine, dataAsset=f"skeletons/{name}_ui.json")
    return spine, ui_spine, infos


def compact(value, indent):
    """JSON with one line per animation variant, so the configuration file stays readable."""
    pad = " " * indent
    if isinstance(value, list) and value and all(isinstance(v, dict) and "animDatas" in v for v in value):
        lines = []
        for info in value:
            inner = ",\n".join(pad + "    " + json.dumps(d, ensure_ascii=False) for d in info["animDatas"])
            lines.append(f'{pad}  {{"id": "{info["id"]}", "animDatas": [\n{inner}\n{pad}  ]}}')
        return "[\n" + ",\n".join(lines) + f"\n{pad}]"
    return json.dumps(value, ensure_ascii=False)


def write_records(all_records):
    path = ASSETS / "data" / "Managers" / "CharacterDataManager.json"
    text = path.read_text()
    decoder = json.JSONDecoder()
    for name, fields in all_records.items():
        at = text.find(f'"id": "{name}"')
        if at < 0:
            raise SystemExit(f"{path.name}: no entry {name}")
        for field, value in fields.items():
            key = f'"{field}": '
            start = text.find(key, at) + len(key)
            _, end = decoder.raw_decode(text, start)
            line_start = text.rfind("\n", 0, start) + 1
            indent = len(text[line_start:start]) - len(text[line_start:start].lstrip())
            text = text[:start] + compact(value, indent) + text[end:]
    json.loads(text)
    path.write_text(text)


def main():
    (ASSETS / "skeletons").mkdir(parents=True, exist_ok=True)
    all_records = {}
    for kind, table in (("melee", MELEE), ("ranged", RANGED)):
        for tier, tier_spec in enumerate(table, start=1):
            name = unit_name(kind, tier)
            skins = write_parts(kind, tier, tier_spec)
            doc, timing = skeleton(kind, tier, tier_spec, skins, ui=False)
            ui_doc, ui_timing = skeleton(kind, tier, tier_spec, skins, ui=True)
            (ASSETS / "skeletons" / f"{name}.json").write_text(json.dumps(doc, separators=(",", ":")) + "\n")
            (ASSETS / "skeletons" / f"{name}_ui.json").write_text(json.dumps(ui_doc, separators=(",", ":")) + "\n")
            spine, ui_spine, infos = records(kind, tier, tier_spec, timing, ui_timing)
            all_records[name] = {"spineData": spine, "uiSpineData": ui_spine, "animInfos": infos}
    write_records(all_records)


if __name__ == "__main__":
    main()
