#!/usr/bin/env python3
"""Writes the popups' pictures (assets/art/ui/popup): the panel frame, the settings rows, switches
and icons, the notice and coming-soon icons, the loading spinner and the winter dress.

They share the look of the other interface art (make_fx_icons.py, whose helpers they use): bold
dark outlines, light from the top left, a darker base under every raised shape. The panel frame is
drawn for slicing: its corners (60 units) keep their size and its edges stretch, so one picture
serves every panel. Run it again after changing a recipe; the output is committed with it."""
from make_fx_icons import OL, WRITTEN, dark, light, lin, rad, shine, svg

FONT = 'font-family="DejaVu Sans, sans-serif" font-weight="bold"'
WOOD, CREAM, CREAM_LOW, EDGE = "#9a6233", "#fff6e2", "#f2ddb0", "#d8b67a"


def frame():
    defs = (f'<linearGradient id="w" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{light(WOOD, 0.25)}"/>'
            f'<stop offset="1" stop-color="{dark(WOOD, 0.2)}"/></linearGradient>'
            f'<linearGradient id="p" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{CREAM}"/>'
            f'<stop offset="1" stop-color="{CREAM_LOW}"/></linearGradient>')
    body = (f'<rect x="8" y="14" width="224" height="222" rx="36" fill="#000" opacity="0.3"/>'
            f'<rect x="5" y="5" width="230" height="222" rx="36" fill="url(#w)" stroke="{OL}" stroke-width="7"/>'
            f'<path d="M36 13 L204 13" stroke="#fff" stroke-width="5" opacity="0.3" stroke-linecap="round"/>'
            f'<rect x="21" y="22" width="198" height="188" rx="24" fill="{dark(WOOD, 0.45)}"/>'
            f'<rect x="21" y="19" width="198" height="188" rx="24" fill="url(#p)" stroke="{OL}" stroke-width="4"/>'
            f'<rect x="31" y="29" width="178" height="168" rx="17" fill="none" stroke="{EDGE}" stroke-width="3"/>')
    # Brass studs on the wood, inside the corners (which keep their shape when the panel stretches).
    for x, y in ((19, 18), (221, 18), (19, 212), (221, 212)):
        body += f'<circle cx="{x}" cy="{y}" r="4" fill="#ffd23a" stroke="{OL}" stroke-width="2.5"/>'
    svg("ui/popup/frame.svg", 240, 240, body, defs)


def row():
    svg("ui/popup/row.svg", 160, 92,
        f'<rect x="3" y="5" width="154" height="84" rx="24" fill="{EDGE}"/>'
        f'<rect x="3" y="3" width="154" height="82" rx="24" fill="#f8e9c8" stroke="{EDGE}" stroke-width="4"/>'
        f'<path d="M24 12 L136 12" stroke="#fff" stroke-width="4" opacity="0.6" stroke-linecap="round"/>')


def toggles():
    # "ON" / "OFF" is the settings popup's label beside the knob, in the player's language.
    for name, on in (("on", True), ("off", False)):
        c = "#4cc23a" if on else "#8c96a6"
        knob = 82 if on else 30
        body = (f'<rect x="4" y="8" width="104" height="46" rx="23" fill="{dark(c, 0.45)}" stroke="{OL}" stroke-width="5"/>'
                f'<rect x="4" y="4" width="104" height="46" rx="23" fill="url(#t)" stroke="{OL}" stroke-width="5"/>'
                f'<rect x="16" y="9" width="80" height="10" rx="5" fill="#fff" opacity="0.3"/>'
                f'<circle cx="{knob}" cy="29" r="19" fill="{dark("#ffffff", 0.2)}" stroke="{OL}" stroke-width="4"/>'
                f'<circle cx="{knob}" cy="27" r="19" fill="url(#k)" stroke="{OL}" stroke-width="4"/>'
                + shine(knob - 6, 20, 6, 3, 0.8))
        svg(f"ui/popup/toggle_{name}.svg", 112, 58, body, lin("t", c, vertical=True) + rad("k", "#ffffff", "#e6e0d4"))


GLYPH = {
    "music": (f'<path d="M33 52 L33 24 L58 18 L58 46" fill="none" stroke="{OL}" stroke-width="10" stroke-linejoin="round"/>'
              f'<path d="M33 52 L33 24 L58 18 L58 46" fill="none" stroke="#fff" stroke-width="4" stroke-linejoin="round"/>'
              f'<ellipse cx="27" cy="53" rx="9" ry="7" fill="#fff" stroke="{OL}" stroke-width="4"/>'
              f'<ellipse cx="52" cy="47" rx="9" ry="7" fill="#fff" stroke="{OL}" stroke-width="4"/>'),
    "sound": (f'<path d="M18 31 L28 31 L42 19 L42 57 L28 45 L18 45 Z" fill="#fff" stroke="{OL}" stroke-width="4" stroke-linejoin="round"/>'
              f'<path d="M49 29 Q55 38 49 47 M55 23 Q65 38 55 53" fill="none" stroke="{OL}" stroke-width="8" stroke-linecap="round"/>'
              f'<path d="M49 29 Q55 38 49 47 M55 23 Q65 38 55 53" fill="none" stroke="#fff" stroke-width="3.5" stroke-linecap="round"/>'),
    "vibrate": (f'<rect x="27" y="16" width="22" height="40" rx="5" fill="#fff" stroke="{OL}" stroke-width="4"/>'
                f'<rect x="31" y="22" width="14" height="24" rx="2" fill="#cfd6e2"/>'
                f'<path d="M19 26 L15 31 L19 36 L15 41 L19 46 M57 26 L61 31 L57 36 L61 41 L57 46" fill="none" '
                f'stroke="{OL}" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>'
                f'<path d="M19 26 L15 31 L19 36 L15 41 L19 46 M57 26 L61 31 L57 36 L61 41 L57 46" fill="none" '
                f'stroke="#fff" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>'),
}
COLOUR = {"music": "#7b3fc4", "sound": "#ff9a2a", "vibrate": "#3a9bff"}


def setting_icons():
    for name, glyph in GLYPH.items():
        for state in ("on", "off"):
            c = COLOUR[name] if state == "on" else "#8c96a6"
            body = (f'<circle cx="38" cy="41" r="33" fill="{dark(c, 0.45)}" stroke="{OL}" stroke-width="5"/>'
                    f'<circle cx="38" cy="37" r="33" fill="url(#b)" stroke="{OL}" stroke-width="5"/>'
                    + shine(26, 20, 10, 5, 0.5) + glyph)
            if state == "off":
                body += (f'<path d="M17 60 L59 16" stroke="{OL}" stroke-width="12" stroke-linecap="round"/>'
                         f'<path d="M17 60 L59 16" stroke="#e8344a" stroke-width="6" stroke-linecap="round"/>')
            svg(f"ui/popup/{name}_{state}.svg", 76, 78, body, rad("b", light(c, 0.4), c))


def notice_icons():
    c = "#ffc21e"
    svg("ui/popup/icon_notice.svg", 84, 88,
        f'<circle cx="42" cy="46" r="37" fill="{dark(c, 0.45)}" stroke="{OL}" stroke-width="5"/>'
        f'<circle cx="42" cy="42" r="37" fill="url(#b)" stroke="{OL}" stroke-width="5"/>' + shine(28, 24, 11, 5, 0.55) +
        f'<path d="M42 20 L42 46" stroke="{OL}" stroke-width="15" stroke-linecap="round"/>'
        f'<path d="M42 20 L42 46" stroke="#fff" stroke-width="8" stroke-linecap="round"/>'
        f'<circle cx="42" cy="62" r="7" fill="#fff" stroke="{OL}" stroke-width="4"/>', rad("b", light(c, 0.4), c))
    c = "#3a9bff"
    sand = "#ffd23a"
    svg("ui/popup/icon_soon.svg", 110, 114,
        f'<circle cx="55" cy="60" r="49" fill="{dark(c, 0.45)}" stroke="{OL}" stroke-width="6"/>'
        f'<circle cx="55" cy="55" r="49" fill="url(#b)" stroke="{OL}" stroke-width="6"/>' + shine(36, 30, 14, 6, 0.5) +
        f'<path d="M36 26 L74 26 L74 32 Q74 46 60 55 Q74 64 74 78 L74 84 L36 84 L36 78 Q36 64 50 55 Q36 46 36 32 Z" '
        f'fill="#e8f4ff" stroke="{OL}" stroke-width="5" stroke-linejoin="round"/>'
        f'<path d="M42 34 L68 34 Q66 44 55 51 Q44 44 42 34 Z" fill="{sand}"/>'
        f'<path d="M41 80 Q44 68 55 64 Q66 68 69 80 Z" fill="{sand}"/>'
        f'<rect x="30" y="20" width="50" height="9" rx="4" fill="{WOOD}" stroke="{OL}" stroke-width="4"/>'
        f'<rect x="30" y="81" width="50" height="9" rx="4" fill="{WOOD}" stroke="{OL}" stroke-width="4"/>',
        rad("b", light(c, 0.4), c))


def loading():
    import math

    svg("ui/popup/loading_badge.svg", 128, 128,
        f'<circle cx="64" cy="68" r="58" fill="#000" opacity="0.3"/>'
        f'<circle cx="64" cy="64" r="58" fill="#2b1a3d" fill-opacity="0.9" stroke="#fff" stroke-opacity="0.35" stroke-width="4"/>')
    # A comet of dots: the bright head leads the turn.
    dots = ""
    for i in range(10):
        a = math.radians(-90 + i * 33)
        r = 4 + i * 0.75
        op = 0.2 + i * 0.08
        dots += (f'<circle cx="{50 + 38 * math.cos(a):.1f}" cy="{50 + 38 * math.sin(a):.1f}" r="{r:.1f}" '
                 f'fill="#ffd23a" stroke="{OL}" stroke-width="2" opacity="{min(op, 1):.2f}"/>')
    svg("ui/popup/loading_ring.svg", 100, 100, dots)


def winter():
    # A thin drift along the frame's top edge, with a few icicles.
    lumps = "".join(f'<ellipse cx="{x}" cy="{y}" rx="{r * 1.6:.0f}" ry="{r}" fill="#fff"/>' for x, y, r in
                    ((20, 14, 8), (62, 12, 10), (108, 14, 8), (150, 11, 10), (196, 13, 9), (244, 12, 10),
                     (290, 14, 8), (334, 11, 10), (378, 13, 9), (420, 14, 8)))
    drips = "".join(f'<path d="M{x - 4} 18 Q{x} {18 + h} {x + 4} 18 Z" fill="#eaf6ff" stroke="#9cc4e4" stroke-width="1.5"/>'
                    for x, h in ((44, 9), (130, 7), (226, 10), (312, 7), (398, 9)))
    svg("ui/popup/snow_cap.svg", 440, 30,
        f'<rect x="4" y="10" width="432" height="9" rx="4.5" fill="#fff"/>{lumps}{drips}'
        f'<path d="M8 20 Q220 26 432 20" fill="none" stroke="#9cc4e4" stroke-width="2" opacity="0.8"/>')
    leaf = "#2f9e44"
    svg("ui/popup/holly.svg", 58, 50,
        f'<path d="M28 30 Q14 8 2 14 Q8 20 6 26 Q14 26 14 34 Q22 30 28 30 Z" fill="url(#l)" stroke="{OL}" stroke-width="3" stroke-linejoin="round"/>'
        f'<path d="M30 30 Q44 8 56 14 Q50 20 52 26 Q44 26 44 34 Q36 30 30 30 Z" fill="url(#l)" stroke="{OL}" stroke-width="3" stroke-linejoin="round"/>'
        f'<circle cx="24" cy="36" r="7" fill="#e8344a" stroke="{OL}" stroke-width="3"/>'
        f'<circle cx="35" cy="38" r="7" fill="#e8344a" stroke="{OL}" stroke-width="3"/>'
        f'<circle cx="29" cy="28" r="7" fill="#e8344a" stroke="{OL}" stroke-width="3"/>'
        + shine(27, 25, 2.5, 1.5, 0.8), lin("l", leaf))


def main():
    frame()
    row()
    toggles()
    setting_icons()
    notice_icons()
    loading()
    winter()
    print(f"make_popups: {len(WRITTEN)} pictures")


if __name__ == "__main__":
    main()
