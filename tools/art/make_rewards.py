#!/usr/bin/env python3
"""Writes the pictures of the end of battle and the reward popups (assets/art/ui/spin and
assets/art/ui/rewards): the lucky-spin wheel with its needle, sector lights and rim bulbs, the
won and lost titles, and the rays, pedestal, plates and pictures the chest, bonus-level,
new-hero and unit-pack popups stand on.

They share the look of the other interface art (make_fx_icons.py, whose helpers they use): bold
dark outlines, light from the top left, a darker base under every raised shape. The wheel's
sector i runs clockwise from 45 i to 45 (i + 1) degrees past the top, as the needle reads it; its
labels are drawn by the game, not baked in. Run it again after changing a recipe; the output is
committed with it."""
import math

from make_fx_icons import COIN_DEFS, OL, WRITTEN, coin_shape, dark, glow, light, lin, rad, shadow, shine, star_path, svg

FONT = 'font-family="DejaVu Sans, sans-serif" font-weight="bold"'
SECTORS = ["#e8344a", "#ffb31e", "#3a9bff", "#4cc23a", "#8a3fd4", "#ff7a1f", "#17a89a", "#e0407f"]
WHEEL, HUB_R, RIM_R, FACE_R = 440, 34, 208, 184


def point(cx, cy, r, clockwise_from_top):
    a = math.radians(clockwise_from_top)
    return cx + r * math.sin(a), cy - r * math.cos(a)


def wedge(cx, cy, r, a0, a1):
    x0, y0 = point(cx, cy, r, a0)
    x1, y1 = point(cx, cy, r, a1)
    return f"M{cx} {cy} L{x0:.1f} {y0:.1f} A{r} {r} 0 0 1 {x1:.1f} {y1:.1f} Z"


def text(x, y, size, content, fill="#fff", stroke=OL, width=6):
    return (f'<text x="{x}" y="{y}" {FONT} font-size="{size}" fill="{fill}" stroke="{stroke}" '
            f'stroke-width="{width}" paint-order="stroke" text-anchor="middle">{content}</text>')


def wheel():
    m = WHEEL / 2
    defs = (lin("rim", "#c98a3a", vertical=True) + lin("hub", "#ffc21e")
            + '<radialGradient id="shade" cx="0.5" cy="0.5" r="0.5"><stop offset="0.55" stop-color="#000" stop-opacity="0"/>'
              '<stop offset="1" stop-color="#000" stop-opacity="0.28"/></radialGradient>')
    for i, c in enumerate(SECTORS):
        defs += (f'<radialGradient id="s{i}" cx="0.5" cy="0.5" r="0.5"><stop offset="0.1" stop-color="{light(c, 0.35)}"/>'
                 f'<stop offset="1" stop-color="{c}"/></radialGradient>')
    body = (f'<circle cx="{m}" cy="{m + 8}" r="{RIM_R + 6}" fill="#000" opacity="0.28"/>'
            f'<circle cx="{m}" cy="{m}" r="{RIM_R + 4}" fill="{dark("#8b5a2b", 0.35)}" stroke="{OL}" stroke-width="8"/>'
            f'<circle cx="{m}" cy="{m - 3}" r="{RIM_R}" fill="url(#rim)" stroke="{OL}" stroke-width="6"/>')
    for i in range(8):
        body += (f'<path d="{wedge(m, m, FACE_R, i * 45, (i + 1) * 45)}" fill="url(#s{i})" '
                 f'stroke="{OL}" stroke-width="5" stroke-linejoin="round"/>')
    # A sheen over the upper half and a shade toward the rim give the face its bowl.
    body += (f'<circle cx="{m}" cy="{m}" r="{FACE_R}" fill="url(#shade)"/>'
             f'<path d="M{m - FACE_R + 8} {m} A{FACE_R - 8} {FACE_R - 8} 0 0 1 {m + FACE_R - 8} {m}" fill="#fff" opacity="0.1"/>'
             f'<circle cx="{m}" cy="{m}" r="{FACE_R}" fill="none" stroke="{OL}" stroke-width="6"/>')
    for i in range(16):  # the rim's bulbs, dark: the bulbs picture lights half of them
        x, y = point(m, m - 2, (RIM_R + FACE_R) / 2 + 1, i * 22.5 + 11.25)
        body += f'<circle cx="{x:.1f}" cy="{y:.1f}" r="7" fill="#7a4a1a" stroke="{OL}" stroke-width="3"/>'
    body += (f'<circle cx="{m}" cy="{m + 3}" r="{HUB_R + 2}" fill="{dark("#ffc21e", 0.5)}" stroke="{OL}" stroke-width="6"/>'
             f'<circle cx="{m}" cy="{m}" r="{HUB_R}" fill="url(#hub)" stroke="{OL}" stroke-width="6"/>'
             + shine(m - 11, m - 11, 10, 6, 0.7))
    svg("ui/spin/wheel.svg", WHEEL, WHEEL, body, defs)

    # Every other bulb lit; turning this picture by one bulb makes the lights chase round the rim.
    m = WHEEL / 2
    bulbs = ""
    for i in range(0, 16, 2):
        x, y = point(m, m - 2, (RIM_R + FACE_R) / 2 + 1, i * 22.5 + 11.25)
        bulbs += (f'<circle cx="{x:.1f}" cy="{y:.1f}" r="13" fill="url(#g)"/>'
                  f'<circle cx="{x:.1f}" cy="{y:.1f}" r="7" fill="#fff6b0" stroke="{OL}" stroke-width="3"/>'
                  f'<circle cx="{x - 2:.1f}" cy="{y - 2:.1f}" r="2.5" fill="#fff"/>')
    svg("ui/spin/bulbs.svg", WHEEL, WHEEL, bulbs, glow("g", "#fff27a"))

    # The light of sector 0; the game turns a copy to each sector.
    glow_defs = ('<radialGradient id="l" cx="0.5" cy="0.5" r="0.5"><stop offset="0.1" stop-color="#fff" stop-opacity="0.15"/>'
                 '<stop offset="0.85" stop-color="#fffbd0" stop-opacity="0.6"/><stop offset="1" stop-color="#fff27a" stop-opacity="0.8"/>'
                 '</radialGradient>')
    svg("ui/spin/light.svg", WHEEL, WHEEL,
        f'<path d="{wedge(m, m, FACE_R - 3, 0.5, 44.5)}" fill="url(#l)" stroke="#fff6a0" stroke-width="7" stroke-linejoin="round"/>'
        f'<path d="{wedge(m, m, FACE_R - 3, 0.5, 44.5)}" fill="none" stroke="#fff" stroke-width="2.5" stroke-linejoin="round"/>',
        glow_defs)


def needle():
    # Drawn about its own centre, which stands on the wheel's hub: it points up from there. It
    # stops at half the face's radius, short of the sector labels, so it never hides the one it
    # points at (the lit sector shows the rest of the way).
    w, h = 80, WHEEL
    c = h / 2
    tip = c - FACE_R * 0.5
    defs = lin("n", "#e8344a")
    body = (f'<path d="M{w / 2 + 3} {tip + 6} L{w / 2 + 19} {c - 8} Q{w / 2 + 3} {c + 24} {w / 2 - 13} {c - 8} Z" fill="#000" opacity="0.25"/>'
            f'<path d="M{w / 2} {tip} L{w / 2 + 16} {c - 14} Q{w / 2} {c + 18} {w / 2 - 16} {c - 14} Z" '
            f'fill="url(#n)" stroke="{OL}" stroke-width="6" stroke-linejoin="round"/>'
            f'<path d="M{w / 2 - 4} {tip + 26} L{w / 2 - 9} {c - 22}" stroke="#fff" stroke-width="4" opacity="0.55" stroke-linecap="round"/>'
            f'<circle cx="{w / 2}" cy="{c}" r="22" fill="url(#h)" stroke="{OL}" stroke-width="6"/>'
            f'<path d="{star_path(w / 2, c, 12, 5)}" fill="#fff6b0" stroke="{OL}" stroke-width="2.5" stroke-linejoin="round"/>')
    svg("ui/spin/needle.svg", w, h, body, defs + lin("h", "#ffc21e"))


def ribbon(path, c, label, stars):
    w, h = 480, 150
    defs = lin("r", c, vertical=True) + lin("f", dark(c, 0.15), vertical=True)
    body = ""
    if stars:
        for x, y, r in ((240, 28, 24), (176, 40, 16), (304, 40, 16)):
            body += (f'<path d="{star_path(x, y + 3, r, r * 0.45)}" fill="{dark("#ffc21e", 0.4)}"/>'
                     f'<path d="{star_path(x, y, r, r * 0.45)}" fill="url(#st)" stroke="{OL}" stroke-width="4" stroke-linejoin="round"/>')
        defs += lin("st", "#ffd23a")
    y0 = 52
    body += (f'<path d="M14 {y0 + 20} L78 {y0 + 20} L78 {y0 + 86} L54 {y0 + 70} L14 {y0 + 86} L32 {y0 + 52} Z '
             f'M466 {y0 + 20} L402 {y0 + 20} L402 {y0 + 86} L426 {y0 + 70} L466 {y0 + 86} L448 {y0 + 52} Z" '
             f'fill="url(#f)" stroke="{OL}" stroke-width="5" stroke-linejoin="round"/>'
             f'<path d="M62 {y0 + 72} L78 {y0 + 86} L78 {y0 + 66} Z M418 {y0 + 72} L402 {y0 + 86} L402 {y0 + 66} Z" fill="{dark(c, 0.55)}"/>'
             f'<path d="M56 {y0 + 4} Q240 {y0 - 18} 424 {y0 + 4} L424 {y0 + 72} Q240 {y0 + 50} 56 {y0 + 72} Z" '
             f'fill="url(#r)" stroke="{OL}" stroke-width="7" stroke-linejoin="round"/>'
             f'<path d="M78 {y0 + 14} Q240 {y0 - 4} 402 {y0 + 14}" fill="none" stroke="#fff" stroke-width="5" opacity="0.45" stroke-linecap="round"/>'
             + (text(240, y0 + 52, 46, label, width=8) if label else ""))
    svg(path, w, h, body, defs)


def rays():
    """Rays turning behind a reward: pale on the dark spin, warm on a cream panel."""
    m, n = 200, 16
    for path, inner, outer, strength in (("ui/rewards/rays.svg", "#fffbd0", "#fff27a", 0.75),
                                         ("ui/rewards/rays_warm.svg", "#ffb31e", "#ffd23a", 0.55)):
        body = "".join(f'<path d="{wedge(m, m, m, i * 360 / n, i * 360 / n + 360 / n / 2)}" fill="url(#r)"/>'
                       for i in range(n))
        defs = (f'<radialGradient id="r" cx="200" cy="200" r="200" gradientUnits="userSpaceOnUse">'
                f'<stop offset="0" stop-color="{inner}" stop-opacity="{strength}"/>'
                f'<stop offset="1" stop-color="{outer}" stop-opacity="0"/></radialGradient>')
        svg(path, 400, 400, f'<circle cx="{m}" cy="{m}" r="120" fill="url(#g)"/>' + body, defs + glow("g", inner))


def pedestal():
    defs = lin("t", "#b9c3d0", vertical=True) + lin("s", "#7a8596", vertical=True)
    body = (shadow(120, 74, 112, 12, 0.3)
            + f'<path d="M14 38 L14 56 Q120 86 226 56 L226 38 Z" fill="url(#s)" stroke="{OL}" stroke-width="6" stroke-linejoin="round"/>'
            f'<ellipse cx="120" cy="38" rx="106" ry="24" fill="url(#t)" stroke="{OL}" stroke-width="6"/>'
            f'<ellipse cx="120" cy="36" rx="84" ry="14" fill="#fff" opacity="0.2"/>'
            + shine(70, 30, 22, 5, 0.45))
    svg("ui/rewards/pedestal.svg", 240, 90, body, defs)


def plate():
    svg("ui/rewards/reward_plate.svg", 300, 76,
        '<rect x="3" y="6" width="294" height="66" rx="33" fill="#2b1a10" fill-opacity="0.78" '
        'stroke="#fff" stroke-opacity="0.35" stroke-width="3"/>'
        '<path d="M60 17 L270 17" stroke="#fff" stroke-opacity="0.18" stroke-width="5" stroke-linecap="round"/>')
    # The stat rows of the hero popups: a cream plate with a dark edge.
    svg("ui/rewards/stat_plate.svg", 220, 60,
        f'<rect x="3" y="6" width="214" height="51" rx="25" fill="#d8b67a"/>'
        f'<rect x="3" y="3" width="214" height="51" rx="25" fill="#fff8e8" stroke="{OL}" stroke-width="4"/>'
        f'<path d="M50 12 L190 12" stroke="#fff" stroke-width="4" opacity="0.8" stroke-linecap="round"/>')


def bonus_picture():
    """The bonus-level offer: a gate of gold under a crown of light, coins spilling out of it."""
    defs = (lin("stone", "#8c96a6", vertical=True) + lin("gold", "#ffc21e", vertical=True)
            + '<radialGradient id="door" cx="0.5" cy="0.6" r="0.6"><stop offset="0" stop-color="#fffbd0"/>'
              '<stop offset="0.5" stop-color="#ffd23a"/><stop offset="1" stop-color="#ff9a2a"/></radialGradient>'
            + glow("halo", "#fff27a") + COIN_DEFS)
    body = (f'<circle cx="160" cy="120" r="118" fill="url(#halo)"/>' + shadow(160, 226, 130, 12, 0.3)
            + f'<path d="M56 222 L56 96 Q56 28 160 28 Q264 28 264 96 L264 222 Z" fill="url(#stone)" stroke="{OL}" stroke-width="7" stroke-linejoin="round"/>'
            f'<path d="M70 216 L70 100 Q70 44 160 44 Q250 44 250 100 L250 216" fill="none" stroke="#fff" stroke-width="4" opacity="0.3"/>'
            f'<path d="M92 222 L92 110 Q92 66 160 66 Q228 66 228 110 L228 222 Z" fill="url(#door)" stroke="{OL}" stroke-width="6" stroke-linejoin="round"/>')
    for a in range(-60, 61, 20):  # light pouring out of the gate
        x, y = point(160, 150, 150, a)
        body += f'<path d="M160 150 L{x:.0f} {y:.0f}" stroke="#fff" stroke-width="10" opacity="0.28" stroke-linecap="round"/>'
    for x in (76, 244):  # the gate's torches
        body += (f'<rect x="{x - 7}" y="120" width="14" height="40" rx="4" fill="#8b5a2b" stroke="{OL}" stroke-width="4"/>'
                 f'<path d="M{x} 88 Q{x + 16} 106 {x + 8} 120 L{x - 8} 120 Q{x - 16} 106 {x} 88 Z" fill="#ff9a2a" stroke="{OL}" stroke-width="4"/>'
                 f'<path d="M{x} 100 Q{x + 7} 110 {x + 3} 118 L{x - 3} 118 Q{x - 7} 110 {x} 100 Z" fill="#fff27a"/>')
    body += (f'<path d="M118 40 L130 12 L146 32 L160 6 L174 32 L190 12 L202 40 Z" fill="url(#gold)" stroke="{OL}" stroke-width="5" stroke-linejoin="round"/>'
             f'<circle cx="160" cy="26" r="6" fill="#e8344a" stroke="{OL}" stroke-width="3"/>')
    for x, y, r in ((118, 214, 20), (150, 222, 22), (186, 212, 20), (210, 226, 18), (96, 228, 16), (134, 234, 16), (172, 236, 17)):
        body += coin_shape(x, y, r)
    for x, y, r in ((36, 48, 10), (290, 70, 12), (300, 170, 8), (24, 160, 9)):
        body += f'<path d="{star_path(x, y, r, r * 0.3, 4, 0)}" fill="#fff"/>'
    svg("ui/rewards/bonus_gate.svg", 320, 250, body, defs)


def coin_spark():
    """The flash where a flying coin meets the gold counter."""
    m = 64
    body = f'<circle cx="{m}" cy="{m}" r="44" fill="url(#g)"/>'
    body += f'<path d="{star_path(m, m, 58, 10, 8, -90)}" fill="#fff6b0" opacity="0.9"/>'
    body += f'<path d="{star_path(m, m, 30, 8, 4, -45)}" fill="#fff"/>'
    svg("ui/rewards/coin_spark.svg", 2 * m, 2 * m, body, glow("g", "#ffd23a"))


def main():
    coin_spark()
    wheel()
    needle()
    # The words ("VICTORY", "DEFEAT") are the spin's labels, in the player's language.
    ribbon("ui/rewards/title_win.svg", "#ffb31e", "", stars=True)
    ribbon("ui/rewards/title_lose.svg", "#6a86b0", "", stars=False)
    rays()
    pedestal()
    plate()
    bonus_picture()
    print(f"make_rewards: {len(WRITTEN)} pictures")


if __name__ == "__main__":
    main()
