#!/usr/bin/env python3
"""Writes the unit icons (assets/art/icons/units/) from the battle skeletons themselves.

Each icon is the unit's setup pose put together from the very part pictures the board draws, so a
buy button, an offer or a card shows the unit the player gets. The skeleton says which skin, part,
bone, place and tint; this script only repeats the bone maths (y up, as the engine does) and writes
one self-contained SVG, since a picture loaded from memory cannot refer to other files.

  <unit>.svg        the standard look ("normal" skin), on every screen in the normal theme
  <unit>_skin1.svg  the winter look ("noel" skin, the Noel hat), shown in the Noel theme
  <unit>_enemy.svg  the enemy colourway ("alt" skin), for the boss notes that show enemy units

Run make_units.py first when the parts change; make_fx_icons.py calls this too."""
import json
import math
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2] / "assets"
SIZE = 128
OL = "#2b1a10"
# (file suffix, skeleton skin, plate colours: top, bottom) - the plate tells the looks apart at a glance
LOOKS = (("", "normal", None), ("_skin1", "noel", ("#3f7fc0", "#1d3f6e")), ("_enemy", "alt", ("#a0434a", "#4e1c22")))
PLATES = {"Danh_Gan": ("#5f9a44", "#2f5a22"), "Danh_Xa": ("#4f7fb0", "#24425f")}
# slots that glow round the unit: drawn, but the framing ignores them so the unit stays large
LOOSE = {"shadow", "aura", "glow"}


class SkeletonError(Exception):
    pass


def mul(a, b):
    """Affine matrices as (a, b, c, d, tx, ty): x' = a x + c y + tx, y' = b x + d y + ty."""
    return (a[0] * b[0] + a[2] * b[1], a[1] * b[0] + a[3] * b[1],
            a[0] * b[2] + a[2] * b[3], a[1] * b[2] + a[3] * b[3],
            a[0] * b[4] + a[2] * b[5] + a[4], a[1] * b[4] + a[3] * b[5] + a[5])


def trs(x, y, rotation, sx, sy, shear_x=0.0, shear_y=0.0):
    rx, ry = math.radians(rotation + shear_x), math.radians(rotation + shear_y)
    return (math.cos(rx) * sx, math.sin(rx) * sx, -math.sin(ry) * sy, math.cos(ry) * sy, x, y)


def apply(m, x, y):
    return m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]


def world_bones(doc, where):
    """Setup-pose world matrices. The root's own scale (bigger tiers stand taller on the board) is
    left out: the icon is framed to its box anyway."""
    world = {}
    for i, bone in enumerate(doc.get("bones", [])):
        name = bone.get("name")
        parent = bone.get("parent")
        if parent is None:
            base, sx, sy = (1, 0, 0, 1, 0, 0), 1.0, 1.0
        elif parent in world:
            base, sx, sy = world[parent], bone.get("scaleX", 1.0), bone.get("scaleY", 1.0)
        else:
            raise SkeletonError(f"{where}: bones[{i}] {name}: parent \"{parent}\" is not listed before it")
        world[name] = mul(base, trs(bone.get("x", 0.0), bone.get("y", 0.0), bone.get("rotation", 0.0), sx, sy,
                                    bone.get("shearX", 0.0), bone.get("shearY", 0.0)))
    return world


def tint(text):
    """A slot or attachment colour "rrggbbaa" as four 0..1 factors (white when absent)."""
    if not text:
        return (1.0, 1.0, 1.0, 1.0)
    if not re.fullmatch(r"[0-9a-fA-F]{6}([0-9a-fA-F]{2})?", text):
        raise SkeletonError(f"colour \"{text}\" is not rrggbb or rrggbbaa")
    text = text + "ff" if len(text) == 6 else text
    return tuple(int(text[i:i + 2], 16) / 255 for i in (0, 2, 4, 6))


def draw_list(doc, skin, where):
    """[(slot, picture, matrix from the part's centred unit square to world, tint)] in draw order."""
    world = world_bones(doc, where)
    skins = {s.get("name"): s.get("attachments", {}) for s in doc.get("skins", [])}
    if skin not in skins:
        raise SkeletonError(f"{where}: no skin \"{skin}\" (has {', '.join(skins) or 'none'})")
    out = []
    for slot in doc.get("slots", []):
        name, attachment = slot.get("name"), slot.get("attachment")
        if not attachment:
            continue
        region = skins[skin].get(name, {}).get(attachment)
        if region is None:
            continue  # the skin leaves this slot empty
        if slot.get("bone") not in world:
            raise SkeletonError(f"{where}: slot {name}: no bone \"{slot.get('bone')}\"")
        if "path" not in region:
            raise SkeletonError(f"{where}: skin {skin} slot {name}: the attachment names no picture")
        local = trs(region.get("x", 0.0), region.get("y", 0.0), region.get("rotation", 0.0),
                    region.get("scaleX", 1.0) * region.get("width", 32.0),
                    region.get("scaleY", 1.0) * region.get("height", 32.0))
        try:
            colour = [a * b for a, b in zip(tint(slot.get("color")), tint(region.get("color")))]
        except SkeletonError as e:
            raise SkeletonError(f"{where}: slot {name}: {e}") from e
        if colour[3] <= 0:
            continue
        out.append((name, region["path"], mul(world[slot["bone"]], local), colour))
    return out


def part_body(path, prefix):
    """A part picture's viewBox and content, its ids made unique so parts cannot share gradients."""
    text = (ROOT / path).read_text()
    head = re.match(r'\s*<svg\b[^>]*\bviewBox="([^"]+)"[^>]*>', text)
    if not head:
        raise SkeletonError(f"{path}: not an SVG picture with a viewBox")
    inner = text[head.end():text.rindex("</svg>")]
    inner = re.sub(r'id="([^"]+)"', lambda m: f'id="{prefix}{m.group(1)}"', inner)
    inner = re.sub(r"url\(#([^)]+)\)", lambda m: f"url(#{prefix}{m.group(1)})", inner)
    inner = re.sub(r'href="#([^"]+)"', lambda m: f'href="#{prefix}{m.group(1)}"', inner)
    return head.group(1), inner


def bounds(parts):
    xs, ys = [], []
    for name, _, m, _ in parts:
        if name in LOOSE:
            continue
        for u, v in ((-0.5, -0.5), (0.5, -0.5), (0.5, 0.5), (-0.5, 0.5)):
            x, y = apply(m, u, v)
            xs.append(x)
            ys.append(y)
    if not xs:
        raise SkeletonError("no parts to draw")
    return min(xs), min(ys), max(xs), max(ys)


def compose(doc, skin, where, plate, tier):
    """The icon's SVG text: a plate, the unit fitted into it feet down, the tier number."""
    parts = draw_list(doc, skin, where)
    x0, y0, x1, y1 = bounds(parts)
    # the whole unit, as on the board; the head leans out of the top edge a little less than the
    # weapon may, so fit to the box and sit the feet near the bottom
    room = SIZE - 20
    scale = min(room / (x1 - x0), room / (y1 - y0))
    cx = (x0 + x1) / 2
    # world (y up) to icon pixels (y down)
    view = (scale, 0, 0, -scale, SIZE / 2 - cx * scale, SIZE - 10 + y0 * scale)
    top, bottom = plate
    defs = [f'<linearGradient id="plate" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
            f'<stop offset="1" stop-color="{bottom}"/></linearGradient>',
            '<clipPath id="frame"><rect x="6" y="6" width="116" height="116" rx="20"/></clipPath>']
    body = [f'<rect x="4" y="4" width="120" height="120" rx="22" fill="url(#plate)"/>',
            '<ellipse cx="64" cy="40" rx="50" ry="34" fill="#fff" opacity="0.14"/>', '<g clip-path="url(#frame)">']
    for i, (name, path, m, colour) in enumerate(parts):
        box, inner = part_body(path, f"p{i}_")
        vx, vy, vw, vh = (float(v) for v in box.replace(",", " ").split())
        # the unit square (centred, y up) to the part picture's own pixels (y down)
        to_square = (1 / vw, 0, 0, -1 / vh, -0.5 - vx / vw, 0.5 + vy / vh)
        full = mul(view, mul(m, to_square))
        r, g, b, a = colour
        attrs = ""
        if (r, g, b) != (1.0, 1.0, 1.0):
            fid = f"t{i}"
            defs.append(f'<filter id="{fid}" x="-10%" y="-10%" width="120%" height="120%"><feColorMatrix type="matrix" '
                        f'values="{r:.3f} 0 0 0 0 0 {g:.3f} 0 0 0 0 0 {b:.3f} 0 0 0 0 0 1 0"/></filter>')
            attrs += f' filter="url(#{fid})"'
        if a < 1.0:
            attrs += f' opacity="{a:.3f}"'
        matrix = " ".join(f"{v:.4f}" for v in full)
        body.append(f'<g transform="matrix({matrix})"{attrs}>{inner}</g>')
    body.append("</g>")
    body.append(f'<rect x="4" y="4" width="120" height="120" rx="22" fill="none" stroke="{OL}" stroke-width="6"/>')
    body.append(f'<rect x="8" y="8" width="34" height="26" rx="9" fill="{OL}" opacity="0.85"/>'
                f'<text x="25" y="28" font-family="DejaVu Sans, sans-serif" font-weight="bold" font-size="20" '
                f'fill="#fff" text-anchor="middle">{tier}</text>')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {SIZE} {SIZE}" width="{SIZE}" height="{SIZE}">\n'
            f'<defs>{"".join(defs)}</defs>\n' + "".join(body) + "\n</svg>\n")


def icons():
    """(path under assets/art, SVG text) of every unit icon."""
    for kind in ("Danh_Gan", "Danh_Xa"):
        for tier in range(1, 11):
            name = f"{kind}_{tier}"
            where = f"skeletons/{name}.json"
            try:
                doc = json.loads((ROOT / where).read_text())
            except ValueError as e:
                raise SkeletonError(f"{where}: {e}") from e
            for suffix, skin, plate in LOOKS:
                yield f"icons/units/{name}{suffix}.svg", compose(doc, skin, where, plate or PLATES[kind], tier)


def write_all(written=None):
    for rel, text in icons():
        out = ROOT / "art" / rel
        out.parent.mkdir(parents=True, exist_ok=True)
        out.write_text(text)
        if written is not None:
            written.append(rel)


def main():
    try:
        written = []
        write_all(written)
    except (SkeletonError, OSError, ValueError) as e:
        sys.exit(f"unit_icons: {e}")
    print(f"unit_icons: {len(written)} icons")


if __name__ == "__main__":
    main()
