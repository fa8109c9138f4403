#!/usr/bin/env python3
"""Writes the battle screen's interface pictures (assets/art/ui/hud).

They share the look of the other interface art (make_fx_icons.py, whose helpers they use): bold
dark outlines, light from the top left, a darker base under every pressable shape so that it reads
as a raised button. Run it again after changing a recipe; the output is committed with it."""
import math

from make_fx_icons import OL, WRITTEN, dark, glow, light, lin, rad, round_button, shadow, shine, star_path, svg

FONT = 'font-family="DejaVu Sans, sans-serif" font-weight="bold"'
MEELE, RANGE, VIDEO, GOLD = "#ff8a1f", "#3a8fff", "#8a3fd4", "#ffc21e"


def text(x, y, size, content, fill="#fff", stroke=OL, width=5):
    return (f'<text x="{x}" y="{y}" {FONT} font-size="{size}" fill="{fill}" stroke="{stroke}" '
            f'stroke-width="{width}" paint-order="stroke" text-anchor="middle">{content}</text>')


def plates():
    svg("ui/hud/gold_plate.svg", 170, 52,
        '<rect x="3" y="4" width="164" height="44" rx="22" fill="#2b1a10" fill-opacity="0.72" '
        'stroke="#fff" stroke-opacity="0.3" stroke-width="3"/>'
        '<path d="M40 12 L148 12" stroke="#fff" stroke-opacity="0.18" stroke-width="4" stroke-linecap="round"/>')
    svg("ui/hud/strip_back.svg", 276, 46,
        '<rect x="3" y="5" width="270" height="36" rx="18" fill="#2b1a10" fill-opacity="0.55" '
        'stroke="#fff" stroke-opacity="0.22" stroke-width="3"/>'
        '<path d="M24 23 L252 23" stroke="#fff" stroke-opacity="0.25" stroke-width="4" stroke-linecap="round"/>')
    svg("ui/hud/price_gold.svg", 124, 38,
        '<rect x="2" y="2" width="120" height="34" rx="17" fill="#2b1a10" fill-opacity="0.78" '
        'stroke="#fff" stroke-opacity="0.3" stroke-width="2.5"/>')
    stripes = "".join(f'<path d="M{x} 36 L{x + 16} 2" stroke="#fff" stroke-opacity="0.12" stroke-width="7"/>'
                      for x in range(4, 124, 18))
    svg("ui/hud/price_video.svg", 124, 38,
        '<clipPath id="c"><rect x="2" y="2" width="120" height="34" rx="17"/></clipPath>'
        f'<rect x="2" y="2" width="120" height="34" rx="17" fill="url(#v)"/><g clip-path="url(#c)">{stripes}</g>'
        f'<rect x="2" y="2" width="120" height="34" rx="17" fill="none" stroke="{OL}" stroke-width="3"/>',
        lin("v", VIDEO, vertical=True))
    defs = lin("r", "#3a6fd8", vertical=True)
    svg("ui/hud/level_ribbon.svg", 250, 62,
        f'<path d="M6 20 L40 20 L40 56 L24 46 L6 56 L16 38 Z M244 20 L210 20 L210 56 L226 46 L244 56 L234 38 Z" '
        f'fill="{dark("#3a6fd8", 0.35)}" stroke="{OL}" stroke-width="4" stroke-linejoin="round"/>'
        f'<rect x="26" y="6" width="198" height="46" rx="12" fill="{dark("#3a6fd8", 0.45)}" stroke="{OL}" stroke-width="5"/>'
        f'<rect x="26" y="3" width="198" height="44" rx="12" fill="url(#r)" stroke="{OL}" stroke-width="5"/>'
        f'<path d="M40 13 L210 13" stroke="#fff" stroke-width="4" opacity="0.4" stroke-linecap="round"/>', defs)


def buy_buttons():
    for kind, c in (("meele", MEELE), ("range", RANGE)):
        defs = (f'<linearGradient id="b" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{light(c, 0.35)}"/>'
                f'<stop offset="0.55" stop-color="{c}"/><stop offset="1" stop-color="{dark(c, 0.18)}"/></linearGradient>'
                + rad("w", light(c, 0.85), light(c, 0.45)))
        body = (f'<rect x="4" y="14" width="142" height="114" rx="26" fill="{dark(c, 0.45)}" stroke="{OL}" stroke-width="6"/>'
                f'<rect x="4" y="4" width="142" height="114" rx="26" fill="url(#b)" stroke="{OL}" stroke-width="6"/>'
                f'<rect x="16" y="10" width="118" height="22" rx="11" fill="#fff" opacity="0.28"/>'
                f'<ellipse cx="75" cy="52" rx="50" ry="40" fill="url(#w)" opacity="0.55"/>')
        svg(f"ui/hud/btn_buy_{kind}.svg", 150, 132, body, defs)


def badge():
    pts = star_path(40, 40, 38, 30, 12, -90)
    svg("ui/hud/badge_x2.svg", 80, 80,
        f'<path d="{pts}" fill="url(#s)" stroke="{OL}" stroke-width="4" stroke-linejoin="round"/>'
        + text(40, 51, 30, "x2", width=6) + shine(26, 22, 8, 4, 0.5),
        lin("s", "#e8344a"))


def round_buttons():
    no_ads = (text(50, 58, 26, "ADS", width=6)
              + f'<path d="M24 70 L76 26" stroke="{OL}" stroke-width="12" stroke-linecap="round"/>'
              f'<path d="M24 70 L76 26" stroke="#ff4a5e" stroke-width="6" stroke-linecap="round"/>')
    round_button("ui/hud/btn_remove_ads.svg", "#e8344a", no_ads)
    wrench = (f'<path d="M34 70 L60 44" stroke="{OL}" stroke-width="16" stroke-linecap="round"/>'
              f'<path d="M34 70 L60 44" stroke="#fff" stroke-width="8" stroke-linecap="round"/>'
              f'<circle cx="64" cy="38" r="15" fill="#fff" stroke="{OL}" stroke-width="4"/>'
              f'<path d="M64 30 L72 22 L78 30 L70 38 Z" fill="#6a7686" stroke="{OL}" stroke-width="3"/>')
    round_button("ui/hud/btn_cheat.svg", "#6a7686", wrench)


def notice_dot():
    svg("ui/hud/notice_dot.svg", 40, 40,
        f'<circle cx="20" cy="21" r="16" fill="url(#n)" stroke="{OL}" stroke-width="4"/>'
        f'<rect x="17.5" y="10" width="5" height="13" rx="2.5" fill="#fff"/><circle cx="20" cy="28.5" r="3" fill="#fff"/>',
        rad("n", "#ff7a7a", "#e0202e"))


def chest_body(cx, top, w, h, lid_open=False):
    """A wooden chest with gold bands, its lid's front at y = top."""
    x0, x1 = cx - w / 2, cx + w / 2
    body = (f'<path d="M{x0} {top + 4} Q{x0} {top - h * 0.55:.0f} {cx} {top - h * 0.55:.0f} Q{x1} {top - h * 0.55:.0f} {x1} {top + 4} Z" '
            f'fill="url(#wood)" stroke="{OL}" stroke-width="5" stroke-linejoin="round"/>'
            f'<path d="M{cx - 10} {top - h * 0.55:.0f} L{cx - 10} {top + 2} M{cx + 10} {top - h * 0.55:.0f} L{cx + 10} {top + 2}" '
            f'stroke="url(#gold)" stroke-width="8"/>'
            f'<rect x="{x0}" y="{top}" width="{w}" height="{h * 0.62:.0f}" rx="7" fill="url(#wood)" stroke="{OL}" stroke-width="5"/>'
            f'<rect x="{cx - 14}" y="{top}" width="28" height="{h * 0.62:.0f}" fill="url(#gold)" stroke="{OL}" stroke-width="4"/>'
            f'<rect x="{cx - 9}" y="{top + 6}" width="18" height="20" rx="4" fill="#fff4c0" stroke="{OL}" stroke-width="3.5"/>'
            f'<circle cx="{cx}" cy="{top + 14}" r="3" fill="{OL}"/>'
            + shine(x0 + w * 0.22, top - h * 0.3, w * 0.12, h * 0.06, 0.45))
    return body


def wing(x, y, direction):
    """A white wing whose root is at (x, y), spreading toward `direction` (-1 left, 1 right)."""
    d = direction
    feathers = "".join(
        f'<path d="M{x} {y} Q{x + d * (18 + i * 9)} {y - 30 + i * 8} {x + d * (30 + i * 10)} {y - 14 + i * 10} '
        f'Q{x + d * (16 + i * 6)} {y - 4 + i * 5} {x} {y + 6} Z" fill="{"#ffffff" if i % 2 == 0 else "#e6eef8"}" '
        f'stroke="{OL}" stroke-width="3.5" stroke-linejoin="round"/>' for i in range(3))
    return feathers


def chests():
    defs = lin("wood", "#b87a3a", vertical=True) + lin("gold", GOLD, vertical=True) + glow("halo", "#fff27a")
    for name, tilt in (("chest_fly_left", 8), ("chest_fly_right", -8)):
        body = (f'<g transform="rotate({tilt} 65 60)">' + wing(30, 56, -1) + wing(100, 56, 1)
                + chest_body(65, 56, 74, 58) + "</g>")
        svg(f"ui/hud/{name}.svg", 130, 110, body, defs)
    rays = "".join(
        f'<path d="M75 62 L{75 + 80 * math.cos(math.radians(a)):.0f} {62 + 80 * math.sin(math.radians(a)):.0f} '
        f'L{75 + 80 * math.cos(math.radians(a + 12)):.0f} {62 + 80 * math.sin(math.radians(a + 12)):.0f} Z" '
        f'fill="#fff6b0" opacity="0.35"/>' for a in range(0, 360, 30))
    sparkles = "".join(f'<path d="{star_path(x, y, 7, 2.2, 4, 0)}" fill="#fff" opacity="0.95"/>'
                       for x, y in ((24, 30), (128, 22), (136, 92), (16, 96)))
    body = (f'<clipPath id="clip"><rect width="150" height="130"/></clipPath><g clip-path="url(#clip)">{rays}</g>'
            f'<circle cx="75" cy="66" r="56" fill="url(#halo)"/>' + shadow(75, 120, 48, 7)
            + chest_body(75, 66, 92, 72) + sparkles)
    svg("ui/hud/chest_box.svg", 150, 130, body, defs)


def offers():
    defs = (lin("f", GOLD, vertical=True)
            + '<radialGradient id="bg" cx="0.5" cy="0.45" r="0.6"><stop offset="0" stop-color="#b36cff"/>'
              '<stop offset="1" stop-color="#4a1f85"/></radialGradient>')
    rays = "".join(
        f'<path d="M100 86 L{100 + 150 * math.cos(math.radians(a)):.0f} {86 + 150 * math.sin(math.radians(a)):.0f} '
        f'L{100 + 150 * math.cos(math.radians(a + 11)):.0f} {86 + 150 * math.sin(math.radians(a + 11)):.0f} Z" '
        f'fill="#fff" opacity="0.13"/>' for a in range(0, 360, 24))
    body = (f'<rect x="8" y="20" width="184" height="166" rx="30" fill="{dark(GOLD, 0.5)}" stroke="{OL}" stroke-width="7"/>'
            f'<rect x="8" y="8" width="184" height="166" rx="30" fill="url(#f)" stroke="{OL}" stroke-width="7"/>'
            f'<clipPath id="in"><rect x="22" y="22" width="156" height="138" rx="20"/></clipPath>'
            f'<rect x="22" y="22" width="156" height="138" rx="20" fill="url(#bg)"/>'
            f'<g clip-path="url(#in)">{rays}</g>'
            f'<rect x="22" y="22" width="156" height="138" rx="20" fill="none" stroke="{OL}" stroke-width="5"/>'
            + shine(44, 20, 16, 5, 0.55))
    svg("ui/hud/offer_frame.svg", 200, 192, body, defs)
    svg("ui/hud/offer_ribbon.svg", 192, 60,
        f'<path d="M4 14 L28 14 L28 52 L16 44 L4 52 L12 33 Z M188 14 L164 14 L164 52 L176 44 L188 52 L180 33 Z" '
        f'fill="{dark("#3fbf3a", 0.35)}" stroke="{OL}" stroke-width="4" stroke-linejoin="round"/>'
        f'<rect x="18" y="4" width="156" height="44" rx="12" fill="url(#g)" stroke="{OL}" stroke-width="5"/>'
        f'<path d="M32 13 L160 13" stroke="#fff" stroke-width="4" opacity="0.4" stroke-linecap="round"/>',
        lin("g", "#3fbf3a", vertical=True))


def main():
    plates()
    buy_buttons()
    badge()
    round_buttons()
    notice_dot()
    chests()
    offers()
    print(f"make_hud: {len(WRITTEN)} pictures")


if __name__ == "__main__":
    main()
