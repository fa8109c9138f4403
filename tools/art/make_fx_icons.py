#!/usr/bin/env python3
"""Writes the projectiles, effects, skill items, icons and interface pictures (assets/art/...).

Every picture shares one look: bold dark outlines, a warm palette, light from the top left (a
highlight on the upper left of each shape, a shadow under it). Projectiles point along +x so the
game can turn them to their flight direction. Run it again after changing a recipe; the output is
committed with it."""
import json
import math
import pathlib
import random

import unit_icons

ART = pathlib.Path(__file__).resolve().parents[2] / "assets" / "art"
OL = "#2b1a10"  # the outline of every shape
WRITTEN = []


def svg(path, w, h, body, defs=""):
    out = ART / path
    out.parent.mkdir(parents=True, exist_ok=True)
    text = (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {w} {h}" width="{w}" height="{h}">\n'
            + (f"<defs>{defs}</defs>\n" if defs else "") + body + "\n</svg>\n")
    out.write_text(text)
    WRITTEN.append(path)


def mix(a, b, t):
    pa = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    pb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(pa, pb))


def light(c, t=0.45):
    return mix(c, "#ffffff", t)


def dark(c, t=0.35):
    return mix(c, "#000000", t)


def lin(gid, c, vertical=False):
    """A top-left lit gradient of one colour."""
    x2, y2 = ("0", "1") if vertical else ("0.7", "1")
    return (f'<linearGradient id="{gid}" x1="0" y1="0" x2="{x2}" y2="{y2}">'
            f'<stop offset="0" stop-color="{light(c, 0.35)}"/><stop offset="0.55" stop-color="{c}"/>'
            f'<stop offset="1" stop-color="{dark(c, 0.25)}"/></linearGradient>')


def rad(gid, inner, outer, fade=False):
    end = f'stop-opacity="0"' if fade else ""
    return (f'<radialGradient id="{gid}" cx="0.4" cy="0.38" r="0.62">'
            f'<stop offset="0" stop-color="{inner}"/><stop offset="1" stop-color="{outer}" {end}/>'
            f'</radialGradient>')


def glow(gid, c):
    return (f'<radialGradient id="{gid}" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="{c}" stop-opacity="0.9"/>'
            f'<stop offset="0.5" stop-color="{c}" stop-opacity="0.45"/><stop offset="1" stop-color="{c}" stop-opacity="0"/>'
            f'</radialGradient>')


def star_path(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return "M" + " L".join(pts) + " Z"


def shine(x, y, w, h, op=0.55):
    """The top-left highlight every shape carries."""
    return f'<ellipse cx="{x}" cy="{y}" rx="{w}" ry="{h}" fill="#fff" opacity="{op}" transform="rotate(-25 {x} {y})"/>'


def shadow(cx, cy, rx, ry, op=0.25):
    return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="#000" opacity="{op}"/>'


# ---------------------------------------------------------------------------------------------
# Projectiles (point along +x)

def arrow(path, shaft="#8b5a2b", head="#c9ced6", fletch="#e04b3a", w=128, h=40):
    # Drawn about 50 pixels long on a phone: a thick shaft, a broad head and two vanes, so that it
    # reads as an arrow in flight and not as a splinter.
    body = (f'<path d="M14 20 L100 20" stroke="{OL}" stroke-width="12" stroke-linecap="round"/>'
            f'<path d="M14 20 L100 20" stroke="{shaft}" stroke-width="6" stroke-linecap="round"/>'
            f'<path d="M16 18 L96 18" stroke="{light(shaft, 0.45)}" stroke-width="2" stroke-linecap="round"/>'
            f'<path d="M90 4 L126 20 L90 36 L97 20 Z" fill="{head}" stroke="{OL}" stroke-width="4" stroke-linejoin="round"/>'
            f'<path d="M95 10 L114 18" stroke="#fff" stroke-width="3" stroke-linecap="round" opacity="0.85"/>'
            f'<path d="M3 4 L30 20 L3 36 L13 20 Z" fill="{fletch}" stroke="{OL}" stroke-width="4" stroke-linejoin="round"/>'
            f'<path d="M19 4 L42 20 L19 36 L28 20 Z" fill="{light(fletch, 0.3)}" stroke="{OL}" stroke-width="4" stroke-linejoin="round"/>')
    svg(path, w, h, body)


def orb(path, core, edge, size=64, tail=False, rings=0, spark=False):
    c = size / 2
    defs = glow("g", edge) + rad("o", light(core, 0.7), core)
    body = f'<circle cx="{c}" cy="{c}" r="{c - 1}" fill="url(#g)"/>'
    if tail:
        body += (f'<path d="M{c * 0.2} {c} Q{c * 0.6} {c * 0.55} {c} {c * 0.6} L{c} {c * 1.4} Q{c * 0.6} {c * 1.45} {c * 0.2} {c} Z" '
                 f'fill="{edge}" opacity="0.6"/>')
    body += f'<circle cx="{c}" cy="{c}" r="{c * 0.46}" fill="url(#o)" stroke="{dark(edge, 0.5)}" stroke-width="{size / 26:.1f}"/>'
    for i in range(rings):
        a = i * 60
        body += (f'<ellipse cx="{c}" cy="{c}" rx="{c * 0.42}" ry="{c * 0.16}" fill="none" stroke="#fff" stroke-width="{size / 40:.1f}" '
                 f'opacity="0.75" transform="rotate({a} {c} {c})"/>')
    if spark:
        body += f'<path d="{star_path(c, c, c * 0.28, c * 0.08, 4, 0)}" fill="#fff" opacity="0.9"/>'
    body += shine(c * 0.82, c * 0.78, c * 0.15, c * 0.09, 0.85)
    svg(path, size, size, body, defs)


def rocket(path, body_c="#d8dde4", nose="#e04b3a", fin="#e04b3a", flame=True, w=128, h=48):
    defs = lin("b", body_c, vertical=True) + glow("f", "#ffb23a")
    body = ""
    if flame:
        body += (f'<ellipse cx="22" cy="24" rx="22" ry="14" fill="url(#f)"/>'
                 f'<path d="M30 16 Q8 24 30 32 Q20 24 30 16 Z" fill="#ffe07a" stroke="#ff8a1f" stroke-width="2.5"/>')
    body += (f'<path d="M34 12 L26 2 L48 12 Z M34 36 L26 46 L48 36 Z" fill="{fin}" stroke="{OL}" stroke-width="3.5" stroke-linejoin="round"/>'
             f'<path d="M32 12 L96 12 Q120 14 124 24 Q120 34 96 36 L32 36 Z" fill="url(#b)" stroke="{OL}" stroke-width="4" stroke-linejoin="round"/>'
             f'<path d="M96 12 Q120 14 124 24 Q120 34 96 36 Z" fill="{nose}" stroke="{OL}" stroke-width="4" stroke-linejoin="round"/>'
             f'<path d="M40 17 L92 17" stroke="#fff" stroke-width="3" stroke-linecap="round" opacity="0.7"/>'
             f'<circle cx="74" cy="24" r="5" fill="#6fc3ff" stroke="{OL}" stroke-width="3"/>')
    svg(path, w, h, body, defs)


def card(path):
    body = (f'<g transform="rotate(-18 32 32)"><rect x="16" y="6" width="32" height="46" rx="5" fill="#fff8e8" stroke="{OL}" stroke-width="4"/>'
            f'<rect x="21" y="11" width="22" height="36" rx="3" fill="none" stroke="#7b3fc4" stroke-width="2.5"/>'
            f'<path d="M32 19 L39 29 L32 39 L25 29 Z" fill="#e0304a" stroke="{OL}" stroke-width="2"/></g>'
            + shine(22, 14, 5, 3, 0.6))
    svg(path, 64, 64, body)


def lightning(path, c="#7fd4ff", w=64, h=192, seed=406):
    """The blast's bolt from the sky: a jagged white-hot stroke in a cold glow, striking at the bottom."""
    rng = random.Random(seed)
    m = w / 2
    pts, y = [(m + rng.uniform(-6, 6), 0)], 0
    while y < h - 24:
        y = min(h - 8, y + rng.uniform(16, 26))
        pts.append((m + rng.uniform(-14, 14), y))
    pts.append((m, h - 4))
    d = "M" + " L".join(f"{x:.1f} {y:.1f}" for x, y in pts)
    fork = pts[len(pts) // 2]
    branch = f"M{fork[0]:.1f} {fork[1]:.1f} l{rng.choice((-1, 1)) * 16:.0f} 18 l{rng.uniform(-6, 6):.0f} 16"
    defs = (f'<linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{c}" stop-opacity="0"/>'
            f'<stop offset="0.25" stop-color="{c}" stop-opacity="0.45"/><stop offset="1" stop-color="{c}" stop-opacity="0.8"/>'
            f'</linearGradient>' + glow("f", c))
    body = (f'<ellipse cx="{m}" cy="{h - 10}" rx="{m - 2}" ry="12" fill="url(#f)"/>'
            f'<path d="{d}" fill="none" stroke="url(#g)" stroke-width="22" stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="{branch}" fill="none" stroke="{c}" stroke-width="5" stroke-linecap="round" stroke-linejoin="round" opacity="0.8"/>'
            f'<path d="{d}" fill="none" stroke="{light(c, 0.4)}" stroke-width="10" stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="{d}" fill="none" stroke="#ffffff" stroke-width="4.5" stroke-linecap="round" stroke-linejoin="round"/>')
    svg(path, w, h, body, defs)


def shock_ring(path, c="#7fd4ff", w=192, h=96):
    """Where the blast lands, seen at a slant: a glowing ring to the edge of its reach, with sparks."""
    m, n = w / 2, h / 2
    defs = (f'<radialGradient id="g" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#ffffff" stop-opacity="0.55"/>'
            f'<stop offset="0.55" stop-color="{c}" stop-opacity="0.25"/><stop offset="0.85" stop-color="{c}" stop-opacity="0.7"/>'
            f'<stop offset="1" stop-color="{c}" stop-opacity="0"/></radialGradient>')
    body = (f'<ellipse cx="{m}" cy="{n}" rx="{m - 2}" ry="{n - 2}" fill="url(#g)"/>'
            f'<ellipse cx="{m}" cy="{n}" rx="{m * 0.86:.1f}" ry="{n * 0.86:.1f}" fill="none" stroke="{light(c, 0.5)}" stroke-width="4"/>'
            f'<ellipse cx="{m}" cy="{n}" rx="{m * 0.86:.1f}" ry="{n * 0.86:.1f}" fill="none" stroke="#ffffff" stroke-width="1.5" '
            f'stroke-dasharray="18 12"/>')
    for i in range(8):
        a = math.radians(i * 45 + 20)
        x, y = m + m * 0.86 * math.cos(a), n + n * 0.86 * math.sin(a)
        body += f'<path d="{star_path(x, y, 9, 2.5, 4, 0)}" fill="#ffffff"/>'
    svg(path, w, h, body, defs)


def charged_dagger(path, blade="#6fe08a", hilt="#d9a520"):
    """The charged shot: a dagger in the green fire it gathered over its thrower's head."""
    defs = glow("g", "#7cf07a")
    body = (f'<ellipse cx="56" cy="24" rx="54" ry="22" fill="url(#g)"/>'
            f'<g transform="translate(4 8)">'
            f'<path d="M40 10 L92 16 L40 22 Z" fill="{blade}" stroke="{OL}" stroke-width="3.5" stroke-linejoin="round"/>'
            f'<path d="M44 13 L80 15.5" stroke="#fff" stroke-width="2.5" opacity="0.8" stroke-linecap="round"/>'
            f'<rect x="32" y="4" width="8" height="24" rx="3" fill="{hilt}" stroke="{OL}" stroke-width="3.5"/>'
            f'<rect x="8" y="12" width="26" height="8" rx="4" fill="#6a3d8f" stroke="{OL}" stroke-width="3.5"/></g>'
            f'<path d="{star_path(98, 24, 9, 2.5, 4, 0)}" fill="#ffffff"/>')
    svg(path, 112, 48, body, defs)


def shuriken(path, c="#8c96a6"):
    defs = lin("s", c)
    body = (f'<path d="{star_path(32, 32, 29, 9, 4, -45)}" fill="url(#s)" stroke="{OL}" stroke-width="4" stroke-linejoin="round"/>'
            f'<circle cx="32" cy="32" r="6" fill="#3a2a20" stroke="{OL}" stroke-width="3"/>'
            + shine(24, 22, 6, 3))
    svg(path, 64, 64, body, defs)


def web(path, size=64):
    c = size / 2
    parts = [f'<circle cx="{c}" cy="{c}" r="{c - 3}" fill="#ffffff" fill-opacity="0.25" stroke="{OL}" stroke-width="4"/>']
    for i in range(8):
        a = math.radians(i * 45)
        parts.append(f'<path d="M{c} {c} L{c + (c - 4) * math.cos(a):.1f} {c + (c - 4) * math.sin(a):.1f}" stroke="#f4f8ff" stroke-width="3"/>')
    for r in (0.35, 0.65, 0.92):
        pts = " L".join(f"{c + (c - 4) * r * math.cos(math.radians(i * 45)):.1f},{c + (c - 4) * r * math.sin(math.radians(i * 45)):.1f}" for i in range(8))
        parts.append(f'<path d="M{pts} Z" fill="none" stroke="#f4f8ff" stroke-width="2.5"/>')
    svg(path, size, size, "".join(parts))


def beam(path, c, w=128, h=24):
    defs = (f'<linearGradient id="b" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{c}" stop-opacity="0"/>'
            f'<stop offset="0.3" stop-color="{c}"/><stop offset="0.5" stop-color="#ffffff"/><stop offset="0.7" stop-color="{c}"/>'
            f'<stop offset="1" stop-color="{c}" stop-opacity="0"/></linearGradient>')
    svg(path, w, h, f'<rect x="0" y="0" width="{w}" height="{h}" fill="url(#b)"/>', defs)


def halo(path, w=256, h=48):
    """A white band of light, soft to its edges, tinted and stretched along a beam by the game."""
    defs = ('<linearGradient id="b" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffffff" stop-opacity="0"/>'
            '<stop offset="0.3" stop-color="#ffffff" stop-opacity="0.35"/><stop offset="0.5" stop-color="#ffffff"/>'
            '<stop offset="0.7" stop-color="#ffffff" stop-opacity="0.35"/><stop offset="1" stop-color="#ffffff" stop-opacity="0"/>'
            '</linearGradient>')
    svg(path, w, h, f'<rect x="0" y="0" width="{w}" height="{h}" fill="url(#b)"/>', defs)


def tracer(path, c="#9fd8ff", w=128, h=32):
    """The piercing shot: a white-hot slug in a glow, with a long streak behind it."""
    defs = (f'<linearGradient id="t" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="{c}" stop-opacity="0"/>'
            f'<stop offset="0.7" stop-color="{c}" stop-opacity="0.9"/><stop offset="1" stop-color="#ffffff"/></linearGradient>'
            + glow("g", c))
    body = (f'<ellipse cx="70" cy="16" rx="58" ry="14" fill="url(#g)"/>'
            f'<path d="M2 16 L96 6 L96 26 Z" fill="url(#t)"/>'
            f'<path d="M30 16 L96 11 L96 21 Z" fill="#ffffff" opacity="0.7"/>'
            f'<ellipse cx="104" cy="16" rx="24" ry="14" fill="url(#g)"/>'
            f'<path d="M88 9 L112 9 Q127 16 112 23 L88 23 Z" fill="#fff6d8" stroke="{dark(c, 0.55)}" stroke-width="3" stroke-linejoin="round"/>'
            f'<path d="M92 13 L110 13" stroke="#fff" stroke-width="2.5" stroke-linecap="round"/>')
    svg(path, w, h, body, defs)


def flare(path, c, size=128):
    """A lens flare at a muzzle: a hot core, a soft glow and four long points."""
    m = size / 2
    defs = glow("g", c) + rad("o", "#ffffff", light(c, 0.3))
    body = (f'<circle cx="{m}" cy="{m}" r="{m - 2}" fill="url(#g)"/>'
            f'<path d="{star_path(m, m, m * 0.95, m * 0.09, 4, 0)}" fill="{light(c, 0.55)}"/>'
            f'<path d="{star_path(m, m, m * 0.5, m * 0.07, 4, 45)}" fill="#ffffff" opacity="0.8"/>'
            f'<circle cx="{m}" cy="{m}" r="{m * 0.2}" fill="url(#o)"/>')
    svg(path, size, size, body, defs)


def laser_head(path, c="#ff3a5a"):
    defs = glow("g", c)
    body = (f'<ellipse cx="48" cy="16" rx="46" ry="15" fill="url(#g)"/>'
            f'<rect x="6" y="10" width="84" height="12" rx="6" fill="{c}" stroke="{dark(c, 0.5)}" stroke-width="3"/>'
            f'<rect x="12" y="13.5" width="74" height="5" rx="2.5" fill="#fff"/>')
    svg(path, 96, 32, body, defs)


def shell(path, c="#c9a23a", w=64, h=32):
    defs = lin("s", c, vertical=True) + glow("f", "#ff9a2a")
    body = (f'<g transform="scale({w / 64:.3f} 1)"><ellipse cx="12" cy="16" rx="12" ry="9" fill="url(#f)"/>'
            f'<path d="M12 6 L42 6 Q60 8 62 16 Q60 24 42 26 L12 26 Z" fill="url(#s)" stroke="{OL}" stroke-width="3.5" stroke-linejoin="round"/>'
            f'<path d="M22 6 L22 26 M28 6 L28 26" stroke="{dark(c, 0.4)}" stroke-width="2.5"/>'
            f'<path d="M16 10 L44 10" stroke="#fff" stroke-width="2.5" opacity="0.7" stroke-linecap="round"/></g>')
    svg(path, w, h, body, defs)


def bolt(path, c, tier):
    """The heavy projectile of a ranged tier: a comet that grows hotter with the tier."""
    defs = (glow("g", c) + rad("o", "#ffffff", c) +
            f'<linearGradient id="t" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="{c}" stop-opacity="0"/>'
            f'<stop offset="1" stop-color="{c}" stop-opacity="0.9"/></linearGradient>')
    r = 12 + tier
    body = (f'<path d="M2 32 Q40 {32 - r} 88 {32 - r * 0.8} L88 {32 + r * 0.8} Q40 {32 + r} 2 32 Z" fill="url(#t)"/>'
            f'<circle cx="92" cy="32" r="{r + 12}" fill="url(#g)"/>'
            f'<circle cx="92" cy="32" r="{r}" fill="url(#o)" stroke="{dark(c, 0.45)}" stroke-width="3.5"/>')
    for i in range(min(tier, 6)):
        a = math.radians(-60 + i * 24)
        body += (f'<path d="M{92 - (r + 4) * math.cos(a):.1f} {32 + (r + 4) * math.sin(a):.1f} l{-10 - tier:.0f} 0" '
                 f'stroke="#fff" stroke-width="2.5" stroke-linecap="round" opacity="0.7"/>')
    body += shine(86, 26, r * 0.3, r * 0.18, 0.9)
    svg(path, 128, 64, body, defs)


def projectiles():
    arrow("projectiles/Arrow.svg")
    orb("projectiles/Ki_Blast.svg", "#ffe98a", "#ffb01f", tail=True)
    orb("projectiles/Rasengan.svg", "#bfe9ff", "#3a9bff", rings=3)
    rocket("projectiles/I_Bullet.svg")
    rocket("projectiles/New_I_Bullet.svg", body_c="#f2c94c", nose="#7b3fc4", fin="#7b3fc4")
    card("projectiles/JokerBullet.svg")
    lightning("projectiles/ThorBullet.svg")
    shock_ring("projectiles/ThorBullet_ring.svg")
    charged_dagger("projectiles/LokiBullet.svg")
    shuriken("projectiles/U_Bullet.svg")
    web("projectiles/SpiderMan_Bullet.svg")
    tracer("projectiles/W_Bullet.svg")
    laser_head("projectiles/LaserBullet.svg")
    halo("projectiles/LaserLineRenderer.svg")
    shell("projectiles/GUN_Bullet.svg")
    shell("projectiles/GUN_Spread_Bullet.svg", c="#d8dde4", w=48, h=32)
    colours = {2: "#ffd23a", 3: "#ff9a2a", 4: "#6fe08a", 5: "#b36bff", 6: "#ff5a3a", 7: "#3ac8ff",
               8: "#ff3a8c", 9: "#7fd4ff", 10: "#ffe98a"}
    for tier, c in colours.items():
        name = "Level10_Bullet" if tier == 10 else f"Level{tier}_bullet"
        bolt(f"projectiles/{name}.svg", c, tier)
    beam("fx/MergeLineRenderer.svg", "#ffd23a", 64, 24)


# ---------------------------------------------------------------------------------------------
# Effects (centred, one frame each; the game scales and fades them)

def burst(path, c, n=8, size=128, seed=0, ring=True, core=True):
    rng = random.Random(seed)
    m = size / 2
    defs = glow("g", c)
    body = f'<circle cx="{m}" cy="{m}" r="{m - 2}" fill="url(#g)"/>'
    body += f'<path d="{star_path(m, m, m * 0.9, m * 0.32, n, rng.uniform(-90, 0))}" fill="{light(c, 0.25)}" stroke="{OL}" stroke-width="4" stroke-linejoin="round"/>'
    if core:
        body += f'<path d="{star_path(m, m, m * 0.5, m * 0.2, n, rng.uniform(-90, 0))}" fill="#fffbe8"/>'
    if ring:
        body += f'<circle cx="{m}" cy="{m}" r="{m * 0.78}" fill="none" stroke="#fff" stroke-width="3" opacity="0.6" stroke-dasharray="10 14"/>'
    svg(path, size, size, body, defs)


def slash(path, c, angle):
    defs = (f'<linearGradient id="s" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="{c}" stop-opacity="0"/>'
            f'<stop offset="0.6" stop-color="{c}"/><stop offset="1" stop-color="#ffffff"/></linearGradient>')
    body = (f'<g transform="rotate({angle} 64 64)">'
            f'<path d="M8 90 Q64 10 120 40 Q70 34 14 96 Z" fill="url(#s)" stroke="{OL}" stroke-width="3.5" stroke-linejoin="round"/>'
            f'<path d="M30 78 Q70 30 112 42" fill="none" stroke="#fff" stroke-width="3" opacity="0.85" stroke-linecap="round"/></g>'
            f'<path d="{star_path(96, 40, 16, 5, 4, 0)}" fill="#fff" stroke="{OL}" stroke-width="2.5"/>')
    svg(path, 128, 128, body, defs)


def puff(path, c, seed, size=128, skull=False):
    rng = random.Random(seed)
    m = size / 2
    body = shadow(m, m + 44, 44, 9, 0.2)
    for i in range(7):
        a = math.radians(i * 360 / 7 + rng.uniform(-12, 12))
        r = rng.uniform(16, 24)
        x, y = m + 28 * math.cos(a), m + 22 * math.sin(a)
        body += f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r:.1f}" fill="{c}" stroke="{OL}" stroke-width="4"/>'
    body += f'<circle cx="{m}" cy="{m}" r="30" fill="{c}"/>'
    for i in range(7):
        a = math.radians(i * 360 / 7 + 10)
        body += f'<circle cx="{m + 24 * math.cos(a) - 4:.1f}" cy="{m + 18 * math.sin(a) - 6:.1f}" r="7" fill="#fff" opacity="0.45"/>'
    if skull:
        body += (f'<path d="M{m - 14} {m - 4} Q{m - 14} {m - 20} {m} {m - 20} Q{m + 14} {m - 20} {m + 14} {m - 4} L{m + 10} {m + 4} L{m + 10} {m + 12} '
                 f'L{m - 10} {m + 12} L{m - 10} {m + 4} Z" fill="#fffbe8" stroke="{OL}" stroke-width="3.5" stroke-linejoin="round"/>'
                 f'<circle cx="{m - 6}" cy="{m - 6}" r="4" fill="{OL}"/><circle cx="{m + 6}" cy="{m - 6}" r="4" fill="{OL}"/>')
    svg(path, size, size, body)


def ring_fx(path, c, size=160, rays=12, arrows=False):
    m = size / 2
    defs = glow("g", c)
    body = f'<circle cx="{m}" cy="{m}" r="{m - 2}" fill="url(#g)"/>'
    body += f'<circle cx="{m}" cy="{m}" r="{m * 0.7}" fill="none" stroke="{OL}" stroke-width="9"/>'
    body += f'<circle cx="{m}" cy="{m}" r="{m * 0.7}" fill="none" stroke="{light(c, 0.2)}" stroke-width="5"/>'
    for i in range(rays):
        a = math.radians(i * 360 / rays)
        x0, y0 = m + m * 0.78 * math.cos(a), m + m * 0.78 * math.sin(a)
        x1, y1 = m + m * 0.96 * math.cos(a), m + m * 0.96 * math.sin(a)
        body += f'<path d="M{x0:.1f} {y0:.1f} L{x1:.1f} {y1:.1f}" stroke="#fff" stroke-width="4" stroke-linecap="round"/>'
    if arrows:
        for dx in (-1, 1):
            x = m + dx * m * 0.3
            body += (f'<path d="M{x} {m - 22} l14 16 h-8 v20 h-12 v-20 h-8 Z" fill="#7dff6a" stroke="{OL}" '
                     f'stroke-width="3.5" stroke-linejoin="round"/>')
    svg(path, size, size, body, defs)


def confetti(path, seed, n=34, size=256):
    rng = random.Random(seed)
    colours = ["#ff4d5e", "#ffd23a", "#3ac8ff", "#6fe08a", "#b36bff", "#ff9a2a"]
    body = ""
    for _ in range(n):
        x, y, a = rng.uniform(12, size - 12), rng.uniform(12, size - 12), rng.uniform(0, 180)
        c = rng.choice(colours)
        if rng.random() < 0.5:
            body += f'<rect x="{x - 7:.0f}" y="{y - 4:.0f}" width="14" height="8" rx="2" fill="{c}" stroke="{OL}" stroke-width="2" transform="rotate({a:.0f} {x:.0f} {y:.0f})"/>'
        else:
            body += f'<path d="M{x - 8:.0f} {y:.0f} q4 -8 8 0 t8 0" fill="none" stroke="{c}" stroke-width="4" stroke-linecap="round" transform="rotate({a:.0f} {x:.0f} {y:.0f})"/>'
    svg(path, size, size, body)


def firework(path, c, c2, seed, size=256):
    rng = random.Random(seed)
    m = size / 2
    defs = glow("g", c)
    body = f'<circle cx="{m}" cy="{m}" r="{m * 0.6}" fill="url(#g)"/>'
    n = rng.choice([12, 14, 16])
    for i in range(n):
        a = math.radians(i * 360 / n + rng.uniform(-4, 4))
        r0, r1 = m * 0.22, m * rng.uniform(0.78, 0.95)
        body += (f'<path d="M{m + r0 * math.cos(a):.1f} {m + r0 * math.sin(a):.1f} L{m + r1 * math.cos(a):.1f} {m + r1 * math.sin(a):.1f}" '
                 f'stroke="{c if i % 2 else c2}" stroke-width="6" stroke-linecap="round"/>')
        body += f'<circle cx="{m + r1 * math.cos(a):.1f}" cy="{m + r1 * math.sin(a):.1f}" r="6" fill="#fff" stroke="{c}" stroke-width="3"/>'
    body += f'<path d="{star_path(m, m, 26, 10, 5)}" fill="#fffbe8" stroke="{c}" stroke-width="3"/>'
    svg(path, size, size, body, defs)


def coin_shape(cx, cy, r, gid="c"):
    return (f'<ellipse cx="{cx}" cy="{cy + r * 0.16:.1f}" rx="{r}" ry="{r}" fill="#b8780f" stroke="{OL}" stroke-width="{max(2.5, r / 7):.1f}"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#{gid})" stroke="{OL}" stroke-width="{max(2.5, r / 7):.1f}"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r * 0.68:.1f}" fill="none" stroke="#c98a12" stroke-width="{max(1.5, r / 10):.1f}"/>'
            f'<path d="M{cx - r * 0.16:.1f} {cy - r * 0.38:.1f} L{cx + r * 0.16:.1f} {cy - r * 0.38:.1f} L{cx + r * 0.16:.1f} {cy + r * 0.38:.1f} '
            f'L{cx - r * 0.16:.1f} {cy + r * 0.38:.1f} Z" fill="#fff2a8" stroke="#c98a12" stroke-width="{max(1.2, r / 14):.1f}"/>'
            + shine(cx - r * 0.38, cy - r * 0.42, r * 0.24, r * 0.13, 0.8))


COIN_DEFS = rad("c", "#fff2a0", "#f2b01e")


def coins_fx(path):
    rng = random.Random(55)
    body = ""
    for _ in range(9):
        body += coin_shape(round(rng.uniform(30, 226)), round(rng.uniform(30, 226)), round(rng.uniform(14, 24)))
    body += f'<path d="{star_path(200, 50, 16, 5, 4, 0)}" fill="#fff"/><path d="{star_path(60, 200, 12, 4, 4, 0)}" fill="#fff"/>'
    svg(path, 256, 256, body, COIN_DEFS)


def hand_fx(path, c, tier):
    """The hand charge-up of a melee tier: more spikes and a hotter core with each tier."""
    m = 64
    defs = glow("g", c) + rad("o", "#ffffff", c)
    body = f'<circle cx="{m}" cy="{m}" r="{60}" fill="url(#g)"/>'
    n = 4 + tier
    body += f'<path d="{star_path(m, m, 30 + tier * 2.6, 14, n, -90)}" fill="{c}" stroke="{OL}" stroke-width="4" stroke-linejoin="round"/>'
    body += f'<circle cx="{m}" cy="{m}" r="14" fill="url(#o)"/>'
    svg(path, 128, 128, body, defs)


def ice_block(path):
    defs = (f'<linearGradient id="i" x1="0" y1="0" x2="0.7" y2="1"><stop offset="0" stop-color="#eaf9ff"/>'
            f'<stop offset="0.5" stop-color="#9fdcff" stop-opacity="0.85"/><stop offset="1" stop-color="#4aa8e8" stop-opacity="0.85"/></linearGradient>')
    body = (shadow(64, 130, 52, 9) +
            f'<path d="M18 30 L58 10 L110 24 L116 100 L70 128 L14 110 Z" fill="url(#i)" stroke="#1c4a6e" stroke-width="5" stroke-linejoin="round"/>'
            f'<path d="M18 30 L64 44 L110 24 M64 44 L70 128" fill="none" stroke="#ffffff" stroke-width="3" opacity="0.8"/>'
            f'<path d="M28 40 L40 80 M92 50 L100 76" stroke="#fff" stroke-width="4" stroke-linecap="round" opacity="0.7"/>'
            f'<path d="{star_path(96, 34, 10, 3, 4, 0)}" fill="#fff"/>')
    svg(path, 128, 140, body, defs)


def stun(path):
    body = (f'<ellipse cx="64" cy="40" rx="46" ry="16" fill="none" stroke="{OL}" stroke-width="7"/>'
            f'<ellipse cx="64" cy="40" rx="46" ry="16" fill="none" stroke="#ffe07a" stroke-width="3"/>')
    for x, y in ((20, 40), (64, 24), (108, 40), (64, 56)):
        body += f'<path d="{star_path(x, y, 13, 5.5, 5)}" fill="#ffd23a" stroke="{OL}" stroke-width="3" stroke-linejoin="round"/>'
    svg(path, 128, 80, body)


def effects():
    ring_fx("fx/Fx_Merge.svg", "#ffd23a", arrows=True)
    ring_fx("fx/Merge_fx.svg", "#ffd23a")
    ring_fx("fx/Merge_fx_meele.svg", "#ff8a3a", arrows=True)
    ring_fx("fx/Merge_fx_range.svg", "#3ac8ff", arrows=True)
    # the can-merge marker: a bouncing arrow over a glowing base
    defs = glow("g", "#7dff6a")
    body = (f'<ellipse cx="48" cy="86" rx="44" ry="10" fill="url(#g)"/>'
            f'<path d="M48 8 L80 44 L60 44 L60 76 L36 76 L36 44 L16 44 Z" fill="#7dff6a" stroke="{OL}" stroke-width="5" stroke-linejoin="round"/>'
            f'<path d="M48 18 L68 40" stroke="#fff" stroke-width="4" stroke-linecap="round" opacity="0.8"/>')
    svg("fx/CanMerge_fx.svg", 96, 100, body, defs)
    slash("fx/Attack_fx_1.svg", "#ffd23a", 0)
    burst("fx/Attack_fx_2.svg", "#ff9a2a", 8, seed=2)
    slash("fx/Attack_fx_3.svg", "#ff5a3a", 70)
    burst("fx/Bullet_Destroy_fx_1.svg", "#ffd23a", 6, 96, seed=3, ring=False)
    burst("fx/Bullet_Destroy_fx_2.svg", "#ff9a2a", 7, 96, seed=4)
    puff("fx/Fx_Die.svg", "#d8d2c8", 12, skull=True)
    puff("fx/A_Die_fx.svg", "#c8b8e8", 41)
    puff("fx/B_Die_fx.svg", "#e8c8a8", 42)
    puff("fx/G_Die_fx.svg", "#b8e0b0", 43)
    confetti("fx/fx_hoa_giay.svg", 37)
    palette = [("#ff4d5e", "#ffd23a"), ("#3ac8ff", "#ffffff"), ("#6fe08a", "#ffd23a"), ("#b36bff", "#ff9ad8"),
               ("#ff9a2a", "#fff27a")]
    for i, (c, c2) in enumerate(palette, 1):
        firework(f"fx/fireworks_fx{i}.svg", c, c2, 50 + i)
    coins_fx("fx/fx_coin.svg")
    hand = {2: "#ffd23a", 3: "#ff9a2a", 4: "#6fe08a", 5: "#b36bff", 6: "#ff5a3a", 7: "#3ac8ff", 8: "#ff3a8c",
            9: "#7fd4ff", 10: "#fff27a"}
    for tier, c in hand.items():
        hand_fx(f"fx/Lv{tier}_Tay_fx.svg", c, tier)
    burst("fx/Loki_Bullet_Destroy.svg", "#6fe08a", 6, 96, seed=900)
    burst("fx/I_Bullet_Destroy.svg", "#ff7a2a", 9, 128, seed=901)
    web("fx/SpiderMan_Bullet_Destroy.svg", 96)
    burst("fx/V_Hit_fx.svg", "#ff3a5a", 10, 96, seed=903, ring=False)
    ring_fx("fx/Thor_Tu_fx.svg", "#7fd4ff", 128, 8)
    flare("fx/Vision_Tu_fx.svg", "#ff3a5a")
    ring_fx("fx/SpiderMan_Tu_fx.svg", "#ff4d5e", 128, 6)
    ice_block("fx/Skill_ICE_Hit.svg")
    stun("fx/StunTask.svg")


# ---------------------------------------------------------------------------------------------
# Skill items on the battlefield

def cab():
    """CAB: a small armoured truck that drives through the enemy line (drawn facing +x)."""
    defs = lin("b", "#e04b3a") + lin("w", "#9fdcff")
    body = (shadow(100, 110, 90, 9) +
            f'<path d="M14 60 L130 60 L150 34 L178 34 Q192 36 194 60 L194 94 L14 94 Z" fill="url(#b)" stroke="{OL}" stroke-width="5" stroke-linejoin="round"/>'
            f'<path d="M150 40 L174 40 Q184 42 186 60 L140 60 Z" fill="url(#w)" stroke="{OL}" stroke-width="4" stroke-linejoin="round"/>'
            f'<rect x="22" y="68" width="100" height="16" rx="5" fill="#ffd23a" stroke="{OL}" stroke-width="3.5"/>'
            f'<path d="M30 76 L114 76" stroke="{OL}" stroke-width="2" stroke-dasharray="8 6"/>'
            f'<rect x="186" y="70" width="10" height="12" rx="2" fill="#fff27a" stroke="{OL}" stroke-width="3"/>'
            f'<path d="M24 64 L120 64" stroke="#fff" stroke-width="3" opacity="0.6"/>')
    for x in (52, 160):
        body += (f'<circle cx="{x}" cy="96" r="17" fill="#3a3030" stroke="{OL}" stroke-width="5"/>'
                 f'<circle cx="{x}" cy="96" r="7" fill="#c9ced6" stroke="{OL}" stroke-width="3"/>')
    svg("projectiles/CAB_Skill.svg", 208, 120, body, defs)


def gun():
    """GUN: a field gun on a wheeled carriage (the shells are GUN_Bullet)."""
    defs = lin("m", "#6d7b4a") + lin("b", "#4a4f58")
    body = (shadow(80, 112, 70, 8) +
            f'<path d="M20 86 L100 70 L112 84 L30 102 Z" fill="#8b5a2b" stroke="{OL}" stroke-width="5" stroke-linejoin="round"/>'
            f'<g transform="rotate(-18 80 64)"><rect x="60" y="52" width="92" height="22" rx="8" fill="url(#b)" stroke="{OL}" stroke-width="5"/>'
            f'<rect x="144" y="48" width="14" height="30" rx="4" fill="#3a3030" stroke="{OL}" stroke-width="4"/>'
            f'<path d="M68 58 L140 58" stroke="#fff" stroke-width="3" opacity="0.5"/></g>'
            f'<path d="M50 80 Q50 50 84 48 L100 66 L60 92 Z" fill="url(#m)" stroke="{OL}" stroke-width="5" stroke-linejoin="round"/>'
            f'<circle cx="76" cy="96" r="20" fill="#8b5a2b" stroke="{OL}" stroke-width="5"/>'
            f'<circle cx="76" cy="96" r="6" fill="#c9ced6" stroke="{OL}" stroke-width="3"/>')
    for i in range(6):
        a = math.radians(i * 60)
        body += f'<path d="M76 96 L{76 + 17 * math.cos(a):.1f} {96 + 17 * math.sin(a):.1f}" stroke="{OL}" stroke-width="3"/>'
    svg("projectiles/GUN_Skill.svg", 176, 124, body, defs)


# ---------------------------------------------------------------------------------------------
# Icons (128 x 128 unless noted)

def icon_gold():
    svg("icons/Gold.svg", 128, 128, shadow(64, 114, 40, 7) + coin_shape(64, 60, 46), COIN_DEFS)


def icon_ads():
    defs = lin("p", "#7b3fc4")
    body = (shadow(64, 114, 44, 7) +
            f'<rect x="10" y="24" width="108" height="78" rx="16" fill="url(#p)" stroke="{OL}" stroke-width="6"/>'
            f'<rect x="20" y="34" width="88" height="58" rx="10" fill="#4a1f85" opacity="0.5"/>'
            f'<path d="M52 44 L84 63 L52 82 Z" fill="#fff" stroke="{OL}" stroke-width="5" stroke-linejoin="round"/>'
            + shine(34, 36, 14, 6, 0.5))
    svg("icons/Ads.svg", 128, 128, body, defs)


def heart(cx, cy, s, fill):
    return (f'<path d="M{cx} {cy + 34 * s:.1f} C{cx - 60 * s:.1f} {cy - 6 * s:.1f} {cx - 34 * s:.1f} {cy - 46 * s:.1f} {cx} {cy - 20 * s:.1f} '
            f'C{cx + 34 * s:.1f} {cy - 46 * s:.1f} {cx + 60 * s:.1f} {cy - 6 * s:.1f} {cx} {cy + 34 * s:.1f} Z" fill="{fill}" '
            f'stroke="{OL}" stroke-width="6" stroke-linejoin="round"/>')


def icon_hp():
    defs = lin("h", "#e8344a")
    svg("icons/HP.svg", 128, 128, shadow(64, 114, 36, 6) + heart(64, 64, 1.25, "url(#h)") + shine(44, 44, 11, 7, 0.7), defs)


def sword(x0, y0, x1, y1, blade="#d8dde4", hilt="#d9a520", width=12):
    a = math.atan2(y1 - y0, x1 - x0)
    nx, ny = -math.sin(a), math.cos(a)
    gx, gy = x0 + (x1 - x0) * 0.25, y0 + (y1 - y0) * 0.25
    return (f'<path d="M{gx + nx * width / 2:.1f} {gy + ny * width / 2:.1f} L{x1 - math.cos(a) * width:.1f} {y1 - math.sin(a) * width:.1f} '
            f'L{x1:.1f} {y1:.1f} L{x1 - math.cos(a) * width - nx * width / 2 * 0:.1f} {y1 - math.sin(a) * width:.1f} '
            f'L{gx - nx * width / 2:.1f} {gy - ny * width / 2:.1f} Z" fill="{blade}" stroke="{OL}" stroke-width="5" stroke-linejoin="round"/>'
            f'<path d="M{gx + nx * width * 1.4:.1f} {gy + ny * width * 1.4:.1f} L{gx - nx * width * 1.4:.1f} {gy - ny * width * 1.4:.1f}" '
            f'stroke="{OL}" stroke-width="11" stroke-linecap="round"/>'
            f'<path d="M{gx + nx * width * 1.4:.1f} {gy + ny * width * 1.4:.1f} L{gx - nx * width * 1.4:.1f} {gy - ny * width * 1.4:.1f}" '
            f'stroke="{hilt}" stroke-width="5" stroke-linecap="round"/>'
            f'<path d="M{x0:.1f} {y0:.1f} L{gx:.1f} {gy:.1f}" stroke="{OL}" stroke-width="11" stroke-linecap="round"/>'
            f'<path d="M{x0:.1f} {y0:.1f} L{gx:.1f} {gy:.1f}" stroke="#8b5a2b" stroke-width="5" stroke-linecap="round"/>')


def icon_damage():
    body = (shadow(64, 116, 38, 6) + sword(22, 106, 104, 20) + sword(106, 106, 24, 20, blade="#e8ecf2")
            + f'<path d="{star_path(64, 63, 14, 6, 4, 0)}" fill="#fff27a" stroke="{OL}" stroke-width="3"/>')
    svg("icons/Damage.svg", 128, 128, body)


STAR_COLOURS = ["#c9ced6", "#7fd46a", "#3ac8ff", "#b36bff", "#ffc21e"]  # grey, green, blue, purple, gold


def icon_star(i):
    c = STAR_COLOURS[i]
    defs = lin("s", c)
    body = (shadow(64, 114, 34, 6) + f'<path d="{star_path(64, 64, 56, 24)}" fill="url(#s)" stroke="{OL}" stroke-width="6" stroke-linejoin="round"/>'
            + f'<path d="{star_path(64, 64, 30, 13)}" fill="{light(c, 0.4)}" opacity="0.7"/>' + shine(48, 42, 10, 6, 0.8))
    svg(f"icons/Star_{i}.svg", 128, 128, body, defs)


def skill_icons():
    frame_c = {"CAB": "#e04b3a", "GUN": "#6d7b4a", "ICE": "#3a9bff", "BALL": "#5a6070"}
    for name, c in frame_c.items():
        defs = lin("f", c) + rad("i", light(c, 0.6), c)
        body = (f'<rect x="6" y="8" width="116" height="116" rx="24" fill="#000" opacity="0.25"/>'
                f'<rect x="4" y="4" width="116" height="116" rx="24" fill="url(#f)" stroke="{OL}" stroke-width="6"/>'
                f'<rect x="14" y="14" width="96" height="96" rx="16" fill="url(#i)" opacity="0.5"/>')
        if name == "CAB":
            body += (f'<path d="M18 66 L78 66 L90 48 L104 48 Q112 50 112 66 L112 88 L18 88 Z" fill="#ffd23a" stroke="{OL}" stroke-width="5" stroke-linejoin="round"/>'
                     f'<circle cx="40" cy="90" r="11" fill="#3a3030" stroke="{OL}" stroke-width="4"/><circle cx="96" cy="90" r="11" fill="#3a3030" stroke="{OL}" stroke-width="4"/>'
                     f'<path d="M88 52 L102 52 Q106 54 107 64 L82 64 Z" fill="#9fdcff" stroke="{OL}" stroke-width="3"/>')
        elif name == "GUN":
            body += (f'<g transform="rotate(-25 64 70)"><rect x="40" y="58" width="70" height="18" rx="6" fill="#4a4f58" stroke="{OL}" stroke-width="5"/></g>'
                     f'<circle cx="52" cy="86" r="20" fill="#8b5a2b" stroke="{OL}" stroke-width="5"/><circle cx="52" cy="86" r="6" fill="#c9ced6" stroke="{OL}" stroke-width="3"/>'
                     f'<circle cx="102" cy="32" r="9" fill="#ffd23a" stroke="{OL}" stroke-width="3"/>')
        elif name == "ICE":
            body += f'<path d="M34 40 L62 24 L96 36 L98 88 L66 104 L30 90 Z" fill="#dff4ff" stroke="#1c4a6e" stroke-width="5" stroke-linejoin="round"/>'
            for i in range(3):
                a = i * 60
                body += f'<path d="M64 44 L64 84 M54 50 L64 58 L74 50 M54 78 L64 70 L74 78" stroke="#3a9bff" stroke-width="4" fill="none" stroke-linecap="round" transform="rotate({a} 64 64)"/>'
        else:
            body += (f'<circle cx="64" cy="64" r="34" fill="#3a4050" stroke="{OL}" stroke-width="5"/>'
                     f'<path d="{star_path(64, 64, 46, 34, 8, 0)}" fill="none" stroke="{OL}" stroke-width="5" stroke-linejoin="round"/>'
                     + shine(52, 50, 10, 6, 0.6))
        body += shine(30, 22, 16, 6, 0.45)
        svg(f"icons/skills/{name}.svg", 124, 128, body, defs)


def pack_icons():
    # remove ads: the video badge crossed out
    body = (f'<circle cx="64" cy="64" r="56" fill="#7b3fc4" stroke="{OL}" stroke-width="6"/>'
            f'<text x="64" y="78" font-family="DejaVu Sans, sans-serif" font-weight="bold" font-size="38" fill="#fff" text-anchor="middle" '
            f'stroke="{OL}" stroke-width="2">ADS</text>'
            f'<path d="M26 26 L102 102" stroke="{OL}" stroke-width="16" stroke-linecap="round"/>'
            f'<path d="M26 26 L102 102" stroke="#e8344a" stroke-width="9" stroke-linecap="round"/>' + shine(40, 36, 14, 6, 0.45))
    svg("icons/packs/pack_remove_ads.svg", 128, 128, body)
    # stronger-unit pack: a crate with a sword
    defs = lin("w", "#b87a3a")
    body = (shadow(64, 116, 50, 7) + f'<rect x="14" y="44" width="100" height="70" rx="8" fill="url(#w)" stroke="{OL}" stroke-width="6"/>'
            f'<path d="M14 66 L114 66 M14 92 L114 92" stroke="{OL}" stroke-width="4"/>'
            + sword(30, 60, 100, 8, width=10) + f'<path d="{star_path(96, 80, 12, 5)}" fill="#ffd23a" stroke="{OL}" stroke-width="3"/>')
    svg("icons/packs/pack_buy_unit.svg", 128, 128, body, defs)
    for i, n in ((1, 2), (2, 4), (3, 7)):
        rng = random.Random(800 + i)
        body = shadow(64, 116, 50, 7)
        spots = sorted(((rng.uniform(30, 98), rng.uniform(48, 92)) for _ in range(n)), key=lambda p: p[1])
        if i == 3:
            body += (f'<path d="M16 70 L112 70 L104 116 L24 116 Z" fill="#8b5a2b" stroke="{OL}" stroke-width="6" stroke-linejoin="round"/>')
        for x, y in spots:
            body += coin_shape(round(x), round(y), 22 if n < 4 else 18)
        if i == 3:
            body += f'<path d="M16 70 L112 70 L108 84 L20 84 Z" fill="#b87a3a" stroke="{OL}" stroke-width="5" stroke-linejoin="round"/>'
        svg(f"icons/packs/pack_gold_{i}.svg", 128, 128, body, COIN_DEFS)


def misc_icons():
    # evolve: an upward double chevron in a gem
    defs = lin("e", "#b36bff")
    body = (f'<path d="M64 6 L118 40 L118 90 L64 122 L10 90 L10 40 Z" fill="url(#e)" stroke="{OL}" stroke-width="6" stroke-linejoin="round"/>'
            f'<path d="M36 70 L64 44 L92 70 M36 94 L64 68 L92 94" fill="none" stroke="{OL}" stroke-width="12" stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="M36 70 L64 44 L92 70 M36 94 L64 68 L92 94" fill="none" stroke="#fff27a" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>'
            + shine(38, 34, 12, 6))
    svg("icons/Evolve.svg", 128, 128, body, defs)
    # level flag
    body = (f'<path d="M30 14 L30 118" stroke="{OL}" stroke-width="10" stroke-linecap="round"/><path d="M30 14 L30 118" stroke="#8b5a2b" stroke-width="5" stroke-linecap="round"/>'
            f'<path d="M34 18 Q70 6 106 22 L96 44 L106 66 Q70 52 34 64 Z" fill="#e8344a" stroke="{OL}" stroke-width="6" stroke-linejoin="round"/>'
            + shine(54, 24, 12, 5))
    svg("icons/PlayingLevel.svg", 128, 128, body)
    # settings toggles: music, sound, vibrate
    def round_bg(c):
        return (f'<circle cx="64" cy="66" r="58" fill="#000" opacity="0.25"/><circle cx="64" cy="62" r="58" fill="{c}" stroke="{OL}" stroke-width="6"/>'
                + shine(42, 32, 16, 7, 0.4))
    svg("icons/Music.svg", 128, 128, round_bg("#3a9bff") +
        f'<path d="M52 88 L52 34 L92 26 L92 80" fill="none" stroke="#fff" stroke-width="8" stroke-linejoin="round"/>'
        f'<ellipse cx="44" cy="88" rx="12" ry="9" fill="#fff"/><ellipse cx="84" cy="80" rx="12" ry="9" fill="#fff"/>')
    svg("icons/Sound.svg", 128, 128, round_bg("#3a9bff") +
        f'<path d="M30 50 L46 50 L66 32 L66 92 L46 74 L30 74 Z" fill="#fff" stroke-linejoin="round"/>'
        f'<path d="M78 46 Q90 62 78 78 M88 36 Q106 62 88 88" fill="none" stroke="#fff" stroke-width="7" stroke-linecap="round"/>')
    svg("icons/Vibrate.svg", 128, 128, round_bg("#3a9bff") +
        f'<rect x="46" y="28" width="36" height="66" rx="8" fill="#fff"/><rect x="52" y="36" width="24" height="44" rx="3" fill="#3a9bff"/>'
        f'<path d="M34 44 L28 52 L34 60 L28 68 M94 44 L100 52 L94 60 L100 68" fill="none" stroke="#fff" stroke-width="5" stroke-linecap="round"/>')


# ---------------------------------------------------------------------------------------------
# Interface

def hero_cards():
    for i, c in enumerate(STAR_COLOURS):
        defs = (f'<linearGradient id="bg" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{light(c, 0.35)}"/>'
                f'<stop offset="1" stop-color="{dark(c, 0.35)}"/></linearGradient>')
        rays = "".join(f'<path d="M90 40 L{90 + 160 * math.cos(math.radians(a)):.0f} {40 + 160 * math.sin(math.radians(a)):.0f} '
                       f'L{90 + 160 * math.cos(math.radians(a + 10)):.0f} {40 + 160 * math.sin(math.radians(a + 10)):.0f} Z" fill="#fff" opacity="0.12"/>'
                       for a in range(0, 360, 30))
        defs += '<clipPath id="card"><rect x="6" y="6" width="168" height="228" rx="18"/></clipPath>'
        svg(f"ui/hero/HeroBg_{i}.svg", 180, 240,
            f'<rect x="6" y="6" width="168" height="228" rx="18" fill="url(#bg)"/><g clip-path="url(#card)">{rays}</g>', defs)
        frame = (f'<rect x="5" y="5" width="170" height="230" rx="20" fill="none" stroke="{OL}" stroke-width="10"/>'
                 f'<rect x="5" y="5" width="170" height="230" rx="20" fill="none" stroke="{c}" stroke-width="5"/>'
                 f'<rect x="14" y="14" width="152" height="212" rx="14" fill="none" stroke="{light(c, 0.5)}" stroke-width="2.5" opacity="0.8"/>'
                 f'<rect x="40" y="200" width="100" height="30" rx="10" fill="{dark(c, 0.2)}" stroke="{OL}" stroke-width="4"/>')
        for k in range(i + 1):
            x = 90 + (k - i / 2) * 20
            frame += f'<path d="{star_path(x, 215, 9, 4)}" fill="#ffd23a" stroke="{OL}" stroke-width="2"/>'
        for x, y in ((16, 16), (164, 16)):
            frame += f'<circle cx="{x}" cy="{y}" r="7" fill="{light(c, 0.3)}" stroke="{OL}" stroke-width="3"/>'
        svg(f"ui/hero/HeroKhung_{i}.svg", 180, 240, frame)


def button(path, c, w=300, h=110, label=None, plate=False):
    defs = (f'<linearGradient id="b" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{light(c, 0.3)}"/>'
            f'<stop offset="0.5" stop-color="{c}"/><stop offset="1" stop-color="{dark(c, 0.15)}"/></linearGradient>')
    r = h * 0.3
    body = (f'<rect x="4" y="12" width="{w - 8}" height="{h - 16}" rx="{r}" fill="{dark(c, 0.45)}" stroke="{OL}" stroke-width="6"/>'
            f'<rect x="4" y="4" width="{w - 8}" height="{h - 18}" rx="{r}" fill="url(#b)" stroke="{OL}" stroke-width="6"/>'
            f'<rect x="16" y="12" width="{w - 32}" height="{h * 0.26:.0f}" rx="{h * 0.13:.0f}" fill="#fff" opacity="0.35"/>')
    if plate:
        body += f'<rect x="{w * 0.18:.0f}" y="{h * 0.52:.0f}" width="{w * 0.64:.0f}" height="{h * 0.3:.0f}" rx="{h * 0.15:.0f}" fill="{OL}" opacity="0.45"/>'
    if label:
        body += (f'<text x="{w / 2}" y="{h * 0.62:.0f}" font-family="DejaVu Sans, sans-serif" font-weight="bold" font-size="{h * 0.4:.0f}" '
                 f'fill="#fff" stroke="{OL}" stroke-width="5" paint-order="stroke" text-anchor="middle">{label}</text>')
    svg(path, w, h, body, defs)


def round_button(path, c, glyph):
    defs = rad("b", light(c, 0.4), c)
    body = (f'<circle cx="50" cy="54" r="44" fill="{dark(c, 0.45)}" stroke="{OL}" stroke-width="6"/>'
            f'<circle cx="50" cy="48" r="44" fill="url(#b)" stroke="{OL}" stroke-width="6"/>'
            + shine(34, 28, 14, 6, 0.5) + glyph)
    svg(path, 100, 104, body, defs)


GLYPHS = {
    "settings": (f'<path d="{star_path(50, 48, 28, 20, 8, 0)}" fill="#fff" stroke="{OL}" stroke-width="4" stroke-linejoin="round"/>'
                 f'<circle cx="50" cy="48" r="9" fill="#3a9bff" stroke="{OL}" stroke-width="4"/>'),
    "shop": (f'<path d="M26 36 L74 36 L68 70 L32 70 Z" fill="#fff" stroke="{OL}" stroke-width="4" stroke-linejoin="round"/>'
             f'<path d="M36 36 Q36 20 50 20 Q64 20 64 36" fill="none" stroke="{OL}" stroke-width="5"/>'),
    "hero": (f'<circle cx="50" cy="38" r="14" fill="#fff" stroke="{OL}" stroke-width="4"/>'
             f'<path d="M26 74 Q28 54 50 54 Q72 54 74 74 Z" fill="#fff" stroke="{OL}" stroke-width="4" stroke-linejoin="round"/>'),
    "card": (f'<rect x="30" y="22" width="30" height="44" rx="5" fill="#fff" stroke="{OL}" stroke-width="4" transform="rotate(-12 45 44)"/>'
             f'<rect x="42" y="26" width="30" height="44" rx="5" fill="#ffd23a" stroke="{OL}" stroke-width="4" transform="rotate(10 57 48)"/>'),
    "collection": (f'<path d="{star_path(50, 48, 26, 11)}" fill="#fff" stroke="{OL}" stroke-width="4" stroke-linejoin="round"/>'),
    "skill": (f'<path d="M56 18 L34 52 L50 52 L42 78 L68 40 L52 40 Z" fill="#fff27a" stroke="{OL}" stroke-width="4" stroke-linejoin="round"/>'),
    "close": (f'<path d="M32 30 L68 66 M68 30 L32 66" stroke="{OL}" stroke-width="16" stroke-linecap="round"/>'
              f'<path d="M32 30 L68 66 M68 30 L32 66" stroke="#fff" stroke-width="8" stroke-linecap="round"/>'),
    "video": (f'<rect x="22" y="28" width="56" height="40" rx="8" fill="#fff" stroke="{OL}" stroke-width="4"/>'
              f'<path d="M44 36 L60 48 L44 60 Z" fill="#7b3fc4"/>'),
}


def buttons():
    button("ui/buttons/btn_battle.svg", "#4cc23a", 340, 130)  # its label is the game's, in the player's language
    button("ui/buttons/btn_buy_blue.svg", "#3a9bff", 260, 120, plate=True)
    button("ui/buttons/btn_buy_orange.svg", "#ff9a2a", 260, 120, plate=True)
    button("ui/buttons/btn_green.svg", "#4cc23a", 260, 100)
    button("ui/buttons/btn_grey.svg", "#8c96a6", 260, 100)
    button("ui/buttons/btn_purple.svg", "#7b3fc4", 260, 100)
    # price plate: the dark rounded strip a price and its currency icon sit on
    svg("ui/buttons/price_plate.svg", 180, 52,
        f'<rect x="3" y="3" width="174" height="46" rx="23" fill="#2b1a10" fill-opacity="0.75" stroke="#fff" stroke-opacity="0.35" stroke-width="3"/>')
    round_button("ui/buttons/btn_close.svg", "#e8344a", GLYPHS["close"])
    for name, c in (("settings", "#3a9bff"), ("shop", "#ff9a2a"), ("hero", "#4cc23a"), ("card", "#7b3fc4"),
                    ("collection", "#ffc21e"), ("skill", "#e04b3a"), ("video", "#7b3fc4")):
        round_button(f"ui/buttons/btn_{name}.svg", c, GLYPHS[name])


def panels():
    defs = (f'<linearGradient id="p" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fff4dc"/>'
            f'<stop offset="1" stop-color="#f0d9aa"/></linearGradient>')
    svg("ui/panels/panel.svg", 300, 300,
        f'<rect x="6" y="10" width="288" height="284" rx="28" fill="#000" opacity="0.25"/>'
        f'<rect x="4" y="4" width="288" height="284" rx="28" fill="url(#p)" stroke="{OL}" stroke-width="7"/>'
        f'<rect x="16" y="16" width="264" height="260" rx="18" fill="none" stroke="#d8b67a" stroke-width="3"/>', defs)
    defs2 = defs + lin("t", "#e8344a", vertical=True)
    body = (f'<rect x="10" y="46" width="600" height="780" rx="36" fill="#000" opacity="0.3"/>'
            f'<rect x="6" y="38" width="600" height="780" rx="36" fill="#8b5a2b" stroke="{OL}" stroke-width="8"/>'
            f'<rect x="24" y="96" width="564" height="700" rx="22" fill="url(#p)" stroke="{OL}" stroke-width="5"/>'
            f'<path d="M90 10 L522 10 L552 44 L522 80 L90 80 L60 44 Z" fill="url(#t)" stroke="{OL}" stroke-width="7" stroke-linejoin="round"/>'
            f'<path d="M104 22 L508 22" stroke="#fff" stroke-width="5" opacity="0.45" stroke-linecap="round"/>')
    for x, y in ((40, 70), (572, 70), (40, 790), (572, 790)):
        body += f'<circle cx="{x}" cy="{y}" r="9" fill="#ffd23a" stroke="{OL}" stroke-width="4"/>'
    svg("ui/panels/popup_frame.svg", 612, 830, body, defs2)
    svg("ui/panels/title_ribbon.svg", 420, 90,
        f'<path d="M10 30 L60 30 L60 80 L36 66 L10 80 Z M410 30 L360 30 L360 80 L384 66 L410 80 Z" fill="{dark("#e8344a", 0.3)}" stroke="{OL}" stroke-width="5" stroke-linejoin="round"/>'
        f'<rect x="40" y="8" width="340" height="62" rx="12" fill="url(#t)" stroke="{OL}" stroke-width="6"/>'
        f'<path d="M56 20 L364 20" stroke="#fff" stroke-width="4" opacity="0.45" stroke-linecap="round"/>', lin("t", "#e8344a", vertical=True))
    svg("ui/panels/cell.svg", 520, 140,
        f'<rect x="4" y="8" width="512" height="128" rx="20" fill="#c9a06a" stroke="{OL}" stroke-width="5"/>'
        f'<rect x="4" y="4" width="512" height="124" rx="20" fill="#fff8e8" stroke="{OL}" stroke-width="5"/>'
        f'<rect x="14" y="14" width="112" height="104" rx="14" fill="#f0d9aa" stroke="#d8b67a" stroke-width="3"/>')
    svg("ui/panels/dim.svg", 16, 16, '<rect width="16" height="16" fill="#000" opacity="0.6"/>')
    # health bar pieces (HpBar): a dark back and one fill per side
    svg("ui/hpbar_back.svg", 100, 16, f'<rect x="1.5" y="1.5" width="97" height="13" rx="6.5" fill="#2b1a10" stroke="{OL}" stroke-width="3"/>')
    svg("ui/hpbar_player.svg", 100, 16, f'<rect x="0" y="0" width="100" height="16" rx="5" fill="#5fd43a"/><rect x="4" y="2" width="92" height="5" rx="2.5" fill="#fff" opacity="0.45"/>')
    svg("ui/hpbar_enemy.svg", 100, 16, f'<rect x="0" y="0" width="100" height="16" rx="5" fill="#e8344a"/><rect x="4" y="2" width="92" height="5" rx="2.5" fill="#fff" opacity="0.45"/>')


def level_strip():
    svg("ui/level/dot_done.svg", 64, 64,
        f'<circle cx="32" cy="32" r="26" fill="#4cc23a" stroke="{OL}" stroke-width="5"/>'
        f'<path d="M20 33 L29 42 L45 24" fill="none" stroke="#fff" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>')
    svg("ui/level/dot_current.svg", 64, 64,
        f'<circle cx="32" cy="32" r="30" fill="#ffd23a" opacity="0.45"/>'
        f'<circle cx="32" cy="32" r="24" fill="#ffc21e" stroke="{OL}" stroke-width="5"/>' + shine(24, 22, 7, 4, 0.7))
    svg("ui/level/dot_future.svg", 64, 64, f'<circle cx="32" cy="32" r="20" fill="#8c96a6" stroke="{OL}" stroke-width="5"/>')
    svg("ui/level/line.svg", 64, 16, f'<rect x="0" y="4" width="64" height="8" rx="4" fill="{OL}" opacity="0.6"/>')
    defs = lin("s", "#8b2a3a")
    svg("ui/level/boss.svg", 96, 96,
        f'<circle cx="48" cy="50" r="40" fill="url(#s)" stroke="{OL}" stroke-width="6"/>'
        f'<path d="M22 26 L30 6 L40 24 M74 26 L66 6 L56 24" fill="#fffbe8" stroke="{OL}" stroke-width="4" stroke-linejoin="round"/>'
        f'<path d="M28 46 L42 52 L28 56 Z M68 46 L54 52 L68 56 Z" fill="#ffd23a" stroke="{OL}" stroke-width="3"/>'
        f'<path d="M32 70 L38 64 L44 70 L50 64 L56 70 L62 64 L66 70" fill="none" stroke="#fffbe8" stroke-width="4" stroke-linejoin="round"/>'
        + shine(32, 30, 9, 5, 0.4), defs)


def chest(path, open_):
    defs = lin("w", "#b87a3a") + lin("g", "#ffc21e") + glow("l", "#fff27a")
    body = shadow(80, 140, 64, 9)
    if open_:
        body += (f'<circle cx="80" cy="70" r="70" fill="url(#l)"/>'
                 f'<path d="M18 62 L30 20 L130 20 L142 62 Z" fill="url(#w)" stroke="{OL}" stroke-width="6" stroke-linejoin="round"/>')
    else:
        body += (f'<path d="M18 70 Q18 28 80 28 Q142 28 142 70 Z" fill="url(#w)" stroke="{OL}" stroke-width="6" stroke-linejoin="round"/>'
                 f'<path d="M70 28 L70 70 M90 28 L90 70" stroke="url(#g)" stroke-width="10"/>')
    body += (f'<rect x="16" y="68" width="128" height="70" rx="8" fill="url(#w)" stroke="{OL}" stroke-width="6"/>'
             f'<path d="M16 88 L144 88" stroke="{OL}" stroke-width="4" opacity="0.5"/>'
             f'<rect x="64" y="68" width="32" height="70" fill="url(#g)" stroke="{OL}" stroke-width="5"/>'
             f'<rect x="70" y="80" width="20" height="24" rx="4" fill="#fff27a" stroke="{OL}" stroke-width="4"/>'
             f'<circle cx="80" cy="90" r="4" fill="{OL}"/>')
    if open_:
        for x, y in ((52, 66), (80, 58), (108, 66)):
            body += coin_shape(x, y, 14, "c")
        defs += COIN_DEFS
    body += shine(40, 80, 14, 5, 0.4)
    svg(path, 160, 152, body, defs)


def tutorial_hand():
    defs = rad("h", "#fff4e8", "#f2c9a0")
    body = (f'<path d="M44 14 Q44 4 54 4 Q64 4 64 14 L64 56 L70 52 Q80 50 82 58 L88 56 Q98 56 98 66 L104 66 Q114 68 112 80 '
            f'L108 112 Q104 132 82 134 L60 134 Q44 132 36 116 L14 80 Q10 70 18 66 Q26 62 34 72 L44 84 Z" fill="url(#h)" '
            f'stroke="{OL}" stroke-width="6" stroke-linejoin="round"/>'
            f'<path d="M64 56 L64 80 M82 58 L82 82 M98 66 L98 86" stroke="{OL}" stroke-width="4" stroke-linecap="round" opacity="0.6"/>'
            f'<rect x="50" y="126" width="48" height="18" rx="6" fill="#3a9bff" stroke="{OL}" stroke-width="5"/>'
            + shine(50, 14, 5, 7, 0.7))
    svg("ui/tutorial_hand.svg", 120, 150, body, defs)
    svg("ui/tutorial_ring.svg", 120, 120, f'<circle cx="60" cy="60" r="50" fill="none" stroke="#fff" stroke-width="8" opacity="0.8"/>'
        f'<circle cx="60" cy="60" r="34" fill="#fff" opacity="0.25"/>')


def slot_highlight():
    defs = glow("g", "#fff27a")
    svg("board/slot_highlight.svg", 100, 100,
        f'<rect x="0" y="0" width="100" height="100" rx="18" fill="url(#g)"/>'
        f'<rect x="5" y="4" width="90" height="89" rx="16" fill="#fff27a" fill-opacity="0.35" stroke="#fff27a" stroke-width="6"/>'
        f'<rect x="5" y="4" width="90" height="89" rx="16" fill="none" stroke="{OL}" stroke-width="2" opacity="0.6"/>', defs)


# Rows of the sprite table for the content keys drawn here (the icon rows written by hand before
# them stay as they are; a row for the same ID is replaced so the table follows the pictures).
CONTENT_ROWS = {
    **{n: f"art/projectiles/{n}.svg" for n in (
        "Arrow", "Ki_Blast", "Rasengan", "I_Bullet", "New_I_Bullet", "JokerBullet", "ThorBullet", "LokiBullet",
        "U_Bullet", "SpiderMan_Bullet", "W_Bullet", "LaserBullet", "LaserLineRenderer", "GUN_Bullet",
        "GUN_Spread_Bullet", "Level10_Bullet", "Level9_bullet", "Level8_bullet", "Level7_bullet", "Level6_bullet",
        "Level5_bullet", "Level4_bullet", "Level3_bullet", "Level2_bullet", "CAB_Skill", "GUN_Skill")},
    **{n: f"art/fx/{n}.svg" for n in (
        "Fx_Die", "Fx_Merge", "Merge_fx", "Merge_fx_meele", "Merge_fx_range", "CanMerge_fx", "Attack_fx_1",
        "Attack_fx_2", "Attack_fx_3", "Bullet_Destroy_fx_1", "Bullet_Destroy_fx_2", "fx_hoa_giay", "A_Die_fx",
        "B_Die_fx", "G_Die_fx", "fireworks_fx1", "fireworks_fx2", "fireworks_fx3", "fireworks_fx4", "fireworks_fx5",
        "fx_coin", "MergeLineRenderer", "Loki_Bullet_Destroy", "I_Bullet_Destroy", "SpiderMan_Bullet_Destroy",
        "V_Hit_fx", "Thor_Tu_fx", "Vision_Tu_fx", "SpiderMan_Tu_fx", "Skill_ICE_Hit", "StunTask",
        *(f"Lv{k}_Tay_fx" for k in range(2, 11)))},
    **{n: f"art/maps/{n}.svg" for n in ("mapBG_1", "mapBG_2", "mapBG_3", "mapBG_4", "mapBg_5", "mapBg_6",
                                         "mapBG_Noel")},
    **{n: f"art/icons/packs/{n}.svg" for n in ("pack_remove_ads", "pack_buy_unit", "pack_gold_1", "pack_gold_2",
                                               "pack_gold_3")},
    "Evolve": "art/icons/Evolve.svg",
    "PlayingLevel": "art/icons/PlayingLevel.svg",
    "Music": "art/icons/Music.svg",
    "Sound": "art/icons/Sound.svg",
    "Vibrate": "art/icons/Vibrate.svg",
    "ConQua": ["art/ui/chest.svg", "art/ui/chest_open.svg"],
    "HpBar": ["art/ui/hpbar_back.svg", "art/ui/hpbar_player.svg", "art/ui/hpbar_enemy.svg"],
    "Slot_0": ["art/board/slot.svg", "art/board/slot_enemy.svg", "art/board/slot_highlight.svg"],
    # a unit's standard look, then the Noel look the theme asks for, then the enemy colourway
    **{f"{kind}_{tier}": [f"art/icons/units/{kind}_{tier}{suffix}.svg" for suffix, _, _ in unit_icons.LOOKS]
       for kind in ("Danh_Gan", "Danh_Xa") for tier in range(1, 11)},
}


def sprite_rows():
    table_path = ART.parent / "data" / "Managers" / "SpriteManager.json"
    table = json.loads(table_path.read_text())
    rows = table["itemSprites"]
    at = {r["ID"]: i for i, r in enumerate(rows)}
    for name, pics in CONTENT_ROWS.items():
        pics = pics if isinstance(pics, list) else [pics]
        row = {"ID": name, "sprite": pics[0], "others": pics[1:]}
        # a row already in the table keeps its place, so a rerun only changes what changed
        if name in at:
            rows[at[name]] = row
        else:
            rows.append(row)
    table["itemSprites"] = rows
    lines = ",\n".join("    " + json.dumps(r, ensure_ascii=False) for r in rows)
    table_path.write_text('{\n  "itemSprites": [\n' + lines + "\n  ]\n}\n")


def main():
    projectiles()
    effects()
    cab()
    gun()
    icon_gold()
    icon_ads()
    icon_hp()
    icon_damage()
    for i in range(5):
        icon_star(i)
    skill_icons()
    unit_icons.write_all(WRITTEN)
    pack_icons()
    misc_icons()
    hero_cards()
    buttons()
    panels()
    level_strip()
    chest("ui/chest.svg", False)
    chest("ui/chest_open.svg", True)
    tutorial_hand()
    slot_highlight()
    sprite_rows()
    print(f"make_fx_icons: {len(WRITTEN)} pictures")


if __name__ == "__main__":
    main()
