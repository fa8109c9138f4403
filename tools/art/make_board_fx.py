#!/usr/bin/env python3
"""Writes the pictures of the board's own feedback (assets/art/fx/board, assets/art/board):

- the merge burst's parts (flash, ground shock ring, sparks, rising tier-up arrows), one colourway
  for melee merges (warm) and one for ranged merges (cool); the game animates them;
- the merge hint (a glow under the unit's feet and a chevron over its shoulder);
- the bonus merge line's node and finger ring;
- the side rings under every unit's feet (player blue, enemy red) and the tier badges 1 to 10.

Same look as make_fx_icons.py (whose helpers it uses): bold dark outlines, light from the top left.
Run it again after changing a recipe; the output is committed with it."""
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import make_fx_icons as art  # noqa: E402

OL = art.OL
KINDS = {"meele": ("#ff8a3a", "#ffd23a"), "range": ("#3ac8ff", "#b8f0ff")}
# One fill per tier, so that two tiers of a kind never share a badge: a step round the colour wheel
# from tier to tier, light enough for the white number's dark stroke to read on it.
TIER_COLOURS = ["#b8743e", "#5fb83a", "#2f9be0", "#8c5cf0", "#e0435a", "#f08a24", "#f2c232", "#1fc9b4",
                "#e860c8", "#ffe066"]


def flash(path, c):
    defs = (f'<radialGradient id="f" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#ffffff"/>'
            f'<stop offset="0.35" stop-color="{art.light(c, 0.5)}" stop-opacity="0.85"/>'
            f'<stop offset="1" stop-color="{c}" stop-opacity="0"/></radialGradient>')
    body = '<circle cx="64" cy="64" r="63" fill="url(#f)"/>'
    for i in range(8):  # short rays so the flash reads as a burst, not a blob
        a = math.radians(i * 45 + 22.5)
        x0, y0 = 64 + 26 * math.cos(a), 64 + 26 * math.sin(a)
        x1, y1 = 64 + 58 * math.cos(a), 64 + 58 * math.sin(a)
        body += (f'<path d="M{x0:.1f} {y0:.1f} L{x1:.1f} {y1:.1f}" stroke="#fff" stroke-width="5" '
                 f'stroke-linecap="round" opacity="0.85"/>')
    art.svg(path, 128, 128, body, defs)


def shock_ring(path, c):
    # Seen on the ground: an ellipse, thick at the front, with a soft inner glow.
    defs = art.glow("g", c)
    body = (f'<ellipse cx="100" cy="44" rx="98" ry="42" fill="url(#g)" opacity="0.55"/>'
            f'<ellipse cx="100" cy="44" rx="90" ry="36" fill="none" stroke="{OL}" stroke-width="9" opacity="0.7"/>'
            f'<ellipse cx="100" cy="44" rx="90" ry="36" fill="none" stroke="{art.light(c, 0.25)}" stroke-width="6"/>'
            f'<path d="M22 52 Q100 96 178 52" fill="none" stroke="#fff" stroke-width="3" opacity="0.8"/>')
    art.svg(path, 200, 88, body, defs)


def spark(path, c):
    body = (f'<path d="{art.star_path(24, 24, 22, 6, 4)}" fill="{c}" stroke="{OL}" stroke-width="3" '
            f'stroke-linejoin="round"/>'
            f'<path d="{art.star_path(24, 24, 12, 3.5, 4)}" fill="#fff"/>')
    art.svg(path, 48, 48, body)


def tier_up(path):
    defs = art.lin("a", "#7dff6a", vertical=True)
    body = (f'<path d="M32 4 L60 34 L44 34 L44 60 L20 60 L20 34 L4 34 Z" fill="url(#a)" stroke="{OL}" '
            f'stroke-width="5" stroke-linejoin="round"/>'
            f'<path d="M32 14 L48 31" stroke="#fff" stroke-width="4" stroke-linecap="round" opacity="0.8"/>')
    art.svg(path, 64, 64, body, defs)


def hint():
    c = "#7dff6a"
    gold = "#ffd84a"  # the glow is gold, so it does not read as the player's green ring
    defs = art.glow("g", gold)
    body = (f'<ellipse cx="80" cy="32" rx="78" ry="30" fill="url(#g)"/>'
            f'<ellipse cx="80" cy="32" rx="62" ry="22" fill="none" stroke="{gold}" stroke-width="5" opacity="0.9"/>'
            f'<ellipse cx="80" cy="32" rx="62" ry="22" fill="none" stroke="#fff" stroke-width="2" opacity="0.7"/>')
    art.svg("fx/board/hint_glow.svg", 160, 64, body, defs)
    defs = art.lin("a", c, vertical=True)
    body = ""
    for y in (30, 4):  # a double chevron: the unit can go up a tier
        body += (f'<path d="M6 {y + 26} L30 {y + 4} L54 {y + 26} L54 {y + 38} L30 {y + 18} L6 {y + 38} Z" '
                 f'fill="url(#a)" stroke="{OL}" stroke-width="4.5" stroke-linejoin="round"/>')
    body += '<path d="M14 38 L29 24" stroke="#fff" stroke-width="3.5" stroke-linecap="round" opacity="0.8"/>'
    art.svg("fx/board/hint_arrow.svg", 60, 74, body, defs)


def line_parts():
    c = "#ffd23a"
    defs = (f'<radialGradient id="n" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#fffbe0"/>'
            f'<stop offset="0.45" stop-color="{c}" stop-opacity="0.9"/>'
            f'<stop offset="1" stop-color="{c}" stop-opacity="0"/></radialGradient>')
    body = (f'<circle cx="32" cy="32" r="31" fill="url(#n)"/>'
            f'<circle cx="32" cy="32" r="11" fill="#fff" stroke="{OL}" stroke-width="3"/>')
    art.svg("fx/board/line_node.svg", 64, 64, body, defs)
    body = (f'<circle cx="32" cy="32" r="24" fill="none" stroke="{OL}" stroke-width="8" opacity="0.6"/>'
            f'<circle cx="32" cy="32" r="24" fill="none" stroke="{c}" stroke-width="5" stroke-dasharray="18 7"/>'
            f'<circle cx="32" cy="32" r="8" fill="#fff" stroke="{OL}" stroke-width="3"/>')
    art.svg("fx/board/line_tip.svg", 64, 64, body)


def side_ring(path, c):
    body = (f'<ellipse cx="60" cy="24" rx="56" ry="20" fill="{c}" opacity="0.22"/>'
            f'<ellipse cx="60" cy="24" rx="54" ry="19" fill="none" stroke="{OL}" stroke-width="7" opacity="0.55"/>'
            f'<ellipse cx="60" cy="24" rx="54" ry="19" fill="none" stroke="{c}" stroke-width="4.5"/>'
            f'<path d="M14 30 Q60 50 106 30" fill="none" stroke="{art.light(c, 0.5)}" stroke-width="2.5"/>')
    art.svg(path, 120, 48, body)


def polygon(cx, cy, r, n, rot=-90):
    pts = []
    for i in range(n):
        a = math.radians(rot + 360 * i / n)
        pts.append(f"{cx + r * math.cos(a):.1f} {cy + r * math.sin(a):.1f}")
    return "M" + " L".join(pts) + " Z"


def tier_badge(tier):
    # Read at about 30 pixels on a phone: the number first, then the colour (one per tier), then the
    # outline, which gains corners with the tiers: a disc up to 3, a hexagon up to 6, an octagon up
    # to 9 with spikes, a star for the top tier.
    c = TIER_COLOURS[tier - 1]
    defs = art.lin("b", c)
    if tier <= 3:
        shape = '<circle cx="32" cy="32" r="25"/>'
    elif tier <= 6:
        shape = f'<path d="{polygon(32, 32, 28, 6)}"/>'
    elif tier <= 9:
        shape = f'<path d="{polygon(32, 32, 28, 8, -67.5)}"/>'
    else:
        shape = f'<path d="{art.star_path(32, 32, 31, 21, 10)}"/>'
    outer = shape.replace("/>", f' fill="url(#b)" stroke="{OL}" stroke-width="4.5" stroke-linejoin="round"/>')
    inner = (shape.replace("r=\"25\"", "r=\"19\"") if tier <= 3 else "")
    body = ""
    if tier >= 7:  # spikes behind the octagon: the high tiers stand out from the rest
        body += (f'<path d="{art.star_path(32, 32, 32, 24, 8, -90)}" fill="{art.light(c, 0.35)}" '
                 f'stroke="{OL}" stroke-width="3.5" stroke-linejoin="round"/>')
    body += outer
    if inner:
        body += inner.replace("/>", f' fill="none" stroke="{art.light(c, 0.55)}" stroke-width="2.5" opacity="0.8"/>')
    body += f'<path d="M16 24 Q32 8 48 24" fill="none" stroke="#fff" stroke-width="3" stroke-linecap="round" opacity="0.45"/>'
    text = str(tier)
    size = 34 if tier < 10 else 26
    body += (f'<text x="32" y="{32 + size * 0.36:.1f}" font-family="DejaVu Sans, sans-serif" font-weight="bold" '
             f'font-size="{size}" fill="#fff" stroke="{OL}" stroke-width="5" paint-order="stroke" '
             f'text-anchor="middle">{text}</text>')
    art.svg(f"board/tier_{tier}.svg", 64, 64, body, defs)


def main():
    for kind, (c, hi) in KINDS.items():
        flash(f"fx/board/merge_flash_{kind}.svg", c)
        shock_ring(f"fx/board/merge_ring_{kind}.svg", c)
        spark(f"fx/board/merge_spark_{kind}.svg", hi)
    tier_up("fx/board/merge_tier_up.svg")
    hint()
    line_parts()
    side_ring("board/ring_player.svg", "#4cff6a")
    side_ring("board/ring_enemy.svg", "#ff4a3d")
    for tier in range(1, 11):
        tier_badge(tier)
    print(f"make_board_fx: {len(art.WRITTEN)} pictures")


if __name__ == "__main__":
    main()
