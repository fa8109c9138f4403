#!/usr/bin/env python3
"""Writes the battle map backgrounds and board tiles (assets/art/maps, assets/art/board).

One layout, several palettes: the map is 1200 x 2320 (80 px per world unit, centred on the world
origin, wide and tall enough for the views of tablets and long phones); the board's two halves sit
at y 800..1240 (enemy) and 1240..1680 (player), x 276..924."""
import math
import pathlib
import random

OUT = pathlib.Path(__file__).resolve().parents[2] / "assets" / "art"

PALETTES = {
    "map_1": dict(top="#2f6b3a", grass="#5fa646", grass2="#4e9140", enemy="#54823f", player="#6db451",
                  lane="#b98b52", lane2="#8f6636", tree="#2d6b35", tree2="#3f8a3f", trunk="#5b3a1f",
                  floor="#7b6a58", floor2="#5e5043", rim="#2f4a24", snow=None),
    "map_2": dict(top="#6b5a2f", grass="#c9a85a", grass2="#b8954a", enemy="#b08a48", player="#d3b266",
                  lane="#8c6a3c", lane2="#6d4f2a", tree="#7a8a3a", tree2="#93a246", trunk="#5b3a1f",
                  floor="#8a7460", floor2="#6a5848", rim="#5e4a22", snow=None),
    "map_noel": dict(top="#7fa8c8", grass="#e8f2fa", grass2="#d6e6f2", enemy="#cddff0", player="#f2f8fd",
                     lane="#a9c3d9", lane2="#8aa8c2", tree="#2e6b4a", tree2="#3d8a5e", trunk="#5b3a1f",
                     floor="#8fa5ba", floor2="#6f869c", rim="#6a8aa6", snow="#ffffff"),
}
# The six map backgrounds by map index and the Christmas one: the same board geometry, each its
# own season and ground.
PALETTES.update({
    "mapBG_1": PALETTES["map_1"],
    "mapBG_2": PALETTES["map_2"],
    "mapBG_3": dict(top="#4a2f5e", grass="#7a8a9a", grass2="#6a7a8a", enemy="#6f7a86", player="#8a96a2",
                    lane="#5e5a6a", lane2="#45414f", tree="#3a4a5a", tree2="#4f6272", trunk="#3b2a1f",
                    floor="#6a6270", floor2="#4f4856", rim="#3a3f4a", snow=None),
    "mapBG_4": dict(top="#b8562f", grass="#e8a65a", grass2="#d8904a", enemy="#d08a4a", player="#eab26a",
                    lane="#9a5a2a", lane2="#7a4220", tree="#c8662a", tree2="#e08a3a", trunk="#5b3a1f",
                    floor="#8a6a50", floor2="#6a4e3a", rim="#7a4a22", snow=None),
    "mapBg_5": dict(top="#1f5a5e", grass="#4aa89a", grass2="#3a968a", enemy="#3e8e82", player="#58b8a8",
                    lane="#c9b27a", lane2="#a08a56", tree="#2a7a5a", tree2="#3a9a6a", trunk="#5b3a1f",
                    floor="#6a8a86", floor2="#4e6a66", rim="#235a50", snow=None),
    "mapBg_6": dict(top="#3a1a1a", grass="#8a4a3a", grass2="#7a3a2e", enemy="#7a3e32", player="#9a5a46",
                    lane="#e0762a", lane2="#b8561a", tree="#4a2a2a", tree2="#6a3a32", trunk="#2b1a10",
                    floor="#5e4a44", floor2="#443430", rim="#4a1e16", snow=None),
    "mapBG_Noel": PALETTES["map_noel"],
})


def tree(x, y, s, p):
    parts = [f'<ellipse cx="{x}" cy="{y + 34 * s:.1f}" rx="{30 * s:.1f}" ry="{9 * s:.1f}" fill="#000" opacity="0.18"/>',
             f'<rect x="{x - 6 * s:.1f}" y="{y + 6 * s:.1f}" width="{12 * s:.1f}" height="{28 * s:.1f}" rx="3" fill="{p["trunk"]}" stroke="#2b1a10" stroke-width="3"/>']
    for i, (dy, w) in enumerate([(-50, 40), (-22, 50), (6, 58)]):
        parts.append(f'<path d="M{x:.1f} {y + (dy - 36) * s:.1f} L{x + w * s:.1f} {y + (dy + 14) * s:.1f} '
                     f'L{x - w * s:.1f} {y + (dy + 14) * s:.1f} Z" fill="{p["tree"] if i % 2 else p["tree2"]}" '
                     f'stroke="#1d3320" stroke-width="3" stroke-linejoin="round"/>')
        if p["snow"]:
            parts.append(f'<path d="M{x:.1f} {y + (dy - 36) * s:.1f} L{x + w * 0.45 * s:.1f} {y + (dy - 14) * s:.1f} '
                         f'L{x - w * 0.45 * s:.1f} {y + (dy - 14) * s:.1f} Z" fill="{p["snow"]}"/>')
    return "".join(parts)


def rock(x, y, s):
    return (f'<path d="M{x - 16 * s:.1f} {y + 8 * s:.1f} Q{x - 14 * s:.1f} {y - 10 * s:.1f} {x:.1f} {y - 12 * s:.1f} '
            f'Q{x + 16 * s:.1f} {y - 10 * s:.1f} {x + 18 * s:.1f} {y + 8 * s:.1f} Z" fill="#9a948a" stroke="#3b342c" stroke-width="3"/>'
            f'<path d="M{x - 8 * s:.1f} {y - 6 * s:.1f} Q{x:.1f} {y - 10 * s:.1f} {x + 8 * s:.1f} {y - 6 * s:.1f}" '
            f'stroke="#d6d0c4" stroke-width="3" fill="none"/>')


def tufts(rng, x0, x1, y0, y1, n, color):
    out = []
    for _ in range(n):
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        out.append(f'<path d="M{x:.0f} {y:.0f} l-5 -10 M{x:.0f} {y:.0f} l0 -12 M{x:.0f} {y:.0f} l5 -10" '
                   f'stroke="{color}" stroke-width="3" stroke-linecap="round" fill="none" opacity="0.7"/>')
    return "".join(out)


W, H = 1200, 2320
OX, OY = 150, 360  # where the 900 x 1600 board layout sits inside the picture


def map_svg(name, p):
    rng = random.Random(name)
    s = [f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {W} {H}" width="{W}" height="{H}">',
         '<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
         f'<stop offset="0" stop-color="{p["top"]}"/><stop offset="0.3" stop-color="{p["grass2"]}"/>'
         f'<stop offset="1" stop-color="{p["grass"]}"/></linearGradient></defs>',
         f'<rect width="{W}" height="{H}" fill="url(#sky)"/>',
         f'<g transform="translate({OX} {OY})">']
    # the two halves of the arena
    s.append(f'<rect x="126" y="440" width="648" height="440" rx="28" fill="{p["enemy"]}" stroke="{p["rim"]}" stroke-width="6"/>')
    s.append(f'<rect x="126" y="880" width="648" height="440" rx="28" fill="{p["player"]}" stroke="{p["rim"]}" stroke-width="6"/>')
    s.append(tufts(rng, 140, 760, 460, 860, 26, p["rim"]))
    s.append(tufts(rng, 140, 760, 900, 1300, 26, p["rim"]))
    # the lane between them
    s.append(f'<rect x="90" y="862" width="720" height="36" rx="18" fill="{p["lane"]}" stroke="{p["lane2"]}" stroke-width="5"/>')
    for i in range(9):
        s.append(f'<ellipse cx="{130 + i * 80}" cy="880" rx="14" ry="5" fill="{p["lane2"]}" opacity="0.6"/>')
    s.append('</g>')
    # stone floor under the board, where the buy buttons stand
    floor_top = OY + 1350
    s.append(f'<rect x="0" y="{floor_top}" width="{W}" height="{H - floor_top}" fill="{p["floor2"]}"/>')
    for row in range((H - floor_top) // 62 + 1):
        for col in range(W // 80 + 2):
            x = col * 80 - (40 if row % 2 else 0)
            s.append(f'<rect x="{x + 3}" y="{floor_top + 6 + row * 62}" width="74" height="56" rx="10" fill="{p["floor"]}" stroke="{p["floor2"]}" stroke-width="3"/>')
    # woods along both sides, thicker away from the board, and across the top
    for column, (x, scale) in enumerate(((60, 0.9), (150, 0.8), (OX + 60, 0.85))):
        for y in range(OY + 300 - column * 60, floor_top, 120):
            s.append(tree(x + rng.uniform(-10, 10), y + rng.uniform(-20, 20), rng.uniform(scale - 0.1, scale + 0.05), p))
            s.append(tree(W - x + rng.uniform(-10, 10), y + rng.uniform(-20, 20), rng.uniform(scale - 0.1, scale + 0.05), p))
    for row, y in enumerate(range(OY + 260, -80, -115)):
        for x in range(40 - (row % 2) * 45, W + 60, 95):
            s.append(tree(x + rng.uniform(-15, 15), y + rng.uniform(-30, 30), rng.uniform(0.9, 1.15), p))
    for x, y in [(110, 420), (790, 410), (105, 1330), (800, 1325)]:
        s.append(rock(x + OX, y + OY, 1.1))
    if p["snow"]:
        for _ in range(140):
            s.append(f'<circle cx="{rng.uniform(0, W):.0f}" cy="{rng.uniform(0, H):.0f}" r="{rng.uniform(2, 5):.1f}" fill="#fff" opacity="0.8"/>')
    s.append('</svg>')
    return "\n".join(s)


def slot_svg(fill, edge, glow):
    return f'''<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100" width="100" height="100">
  <rect x="5" y="7" width="90" height="90" rx="16" fill="#000" opacity="0.18"/>
  <rect x="4" y="3" width="92" height="90" rx="16" fill="{fill}" fill-opacity="0.55" stroke="{edge}" stroke-width="4"/>
  <rect x="12" y="10" width="76" height="20" rx="9" fill="{glow}" opacity="0.35"/>
  <path d="M20 80 L80 80" stroke="{edge}" stroke-width="3" opacity="0.35" stroke-linecap="round"/>
</svg>
'''


def main():
    (OUT / "maps").mkdir(parents=True, exist_ok=True)
    (OUT / "board").mkdir(parents=True, exist_ok=True)
    for name, palette in PALETTES.items():
        (OUT / "maps" / f"{name}.svg").write_text(map_svg(name, palette))
    (OUT / "board" / "slot.svg").write_text(slot_svg("#dff3c8", "#3d6a2a", "#ffffff"))
    (OUT / "board" / "slot_enemy.svg").write_text(slot_svg("#f3d2c0", "#7a3a2a", "#ffffff"))


if __name__ == "__main__":
    main()
