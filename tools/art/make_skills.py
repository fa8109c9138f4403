#!/usr/bin/env python3
"""Writes the battle skills' pictures (assets/art/skills/) and skeletons (assets/skeletons/):

- CAB.json, the armoured truck: "animation" (wheels turning, the body bouncing, the roof light
  flashing, exhaust puffs), looped while it rolls in, sounds its horn and races off.
- GUN.json, the field gun: "1" (driving: the wheel turns, the barrel at rest) and "2" (firing:
  the barrel swings up, recoils at 0.725 s with a muzzle flash and smoke). The game times the
  drive by the length of "1" and the shot by the length of "2".
- ICE.json, the ice block on a frozen unit: "Freeze_Start" (it grows up round the unit and
  glitters) and "Freeze_End" (it cracks and bursts into shards, 0.8 s).
- Skill_ICE_Hit.json, the frost strike: "Hit_skill", a cold gust over the enemy half with a frost
  crystal on every enemy slot. Its origin is where the battle screen emits it, left of the board
  between the enemy rows 4 and 5; the crystals stand on the slot centres from there.
- BALL_ball.svg and BALL_shadow.svg, the rolling ball and its shadow (a physics body, no skeleton).

Same look as the units (make_units.py, whose drawing helpers this borrows): bold dark outlines,
light from the top left; 1 skeleton unit = 1/100 world unit, origin on the ground, facing +x.

Pictures are rasterised at the size they are drawn, so the big ones (the ice block, the gun, the
frost's mist and gusts) never change scale: they fade and move instead. Only small pieces (puffs,
sparkles, crystals) grow, and the game rasterises their sizes before the battle."""
import json
import math
import pathlib
import random

from make_units import INK, OL, Anim, Part, shade

ROOT = pathlib.Path(__file__).resolve().parents[2]
ASSETS = ROOT / "assets"
ART = "art/skills"
SLOT = 156  # a board slot in skeleton units


def write_part(name, part):
    """Writes the picture; returns its placement as a region attachment."""
    text, place = part.svg()
    (ASSETS / ART).mkdir(parents=True, exist_ok=True)
    (ASSETS / ART / f"{name}.svg").write_text(text)
    return dict(place, path=f"{ART}/{name}.svg")


def skeleton(bones, slots, attachments, animations):
    return {"skeleton": {"spine": "4.1.00", "images": f"{ART}/"}, "bones": bones, "slots": slots,
            "skins": [{"name": "default", "attachments": attachments}], "animations": animations}


def save(name, doc):
    (ASSETS / "skeletons" / f"{name}.json").write_text(json.dumps(doc, separators=(",", ":")) + "\n")


def slot(name, bone, color=None):
    s = {"name": name, "bone": bone, "attachment": name}
    if color:
        s["color"] = color
    return s


def lin_keys(keys):
    return keys, "linear"


def wheel(r, tyre="#3a3030", hub="#c9ced6", spokes=5, wood=False):
    p = Part()
    p.ellipse(0, 0, r, r, p.grad(tyre if not wood else "#8b5a2b"))
    if wood:
        p.ellipse(0, 0, r - 6, r - 6, "none")
    for i in range(spokes):
        a = math.radians(i * 360 / spokes + 18)
        p.line([(0, 0), ((r - 4) * math.cos(a), (r - 4) * math.sin(a))], INK if wood else shade(tyre, 0.4), 3.2)
    p.ellipse(0, 0, r * 0.36, r * 0.36, p.grad(hub))
    p.ellipse(r * 0.55, -r * 0.2, 2.4, 2.4, hub, stroke=False)
    p.shine(-r * 0.35, -r * 0.45, r * 0.28, r * 0.14, 0.3)
    return p


def shadow(rx, ry):
    p = Part()
    p.ellipse(0, 0, rx, ry, "#000", stroke=False, extra=' opacity="0.26"')
    return p


def puff(c="#d9dde3", r=16):
    p = Part()
    for dx, dy, rr in ((-r * 0.5, r * 0.1, r * 0.7), (r * 0.45, 0, r * 0.75), (0, -r * 0.35, r * 0.8)):
        p.ellipse(dx, dy, rr, rr, p.grad(c, 0.4, -0.15), stroke=False)
    p.shine(-r * 0.3, -r * 0.55, r * 0.35, r * 0.18, 0.5)
    return p


def glow(c, r):
    p = Part()
    p.ellipse(0, 0, r, r, p.radial(c, 0.85), stroke=False)
    return p


def star(c, r_out, r_in, n=4, rot=-90, stroke=True):
    p = Part()
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((r * math.cos(a), r * math.sin(a)))
    p.poly(pts, c, stroke=stroke)
    return p


# ---------------------------------------------------------------- CAB

def cab():
    parts = {}
    parts["cab_shadow"] = write_part("CAB_shadow", shadow(96, 11))
    body = Part()
    red, cream = "#e04b3a", "#ffe7b0"
    # cargo box at the back, cab with its windscreen at the front (drawn facing +x, bone at the axles)
    body.path("M-92 -66 L18 -66 Q24 -66 24 -60 L24 4 L-92 4 Q-98 4 -98 -2 L-98 -60 Q-98 -66 -92 -66 Z",
              body.grad(red), [(-98, -66), (24, 4)])
    body.rect(-90, -40, 106, 14, 4, body.grad("#ffd23a"))
    for x in range(-84, 12, 16):
        body.path(f"M{x} -40 L{x + 8} -40 L{x + 2} -26 L{x - 6} -26 Z", INK, [(x - 6, -40), (x + 8, -26)], stroke=False)
    body.shine(-70, -58, 20, 4, 0.45)
    body.path("M24 -46 L56 -46 Q66 -46 72 -36 L86 -20 Q94 -18 96 -8 L96 4 L24 4 Z", body.grad(shade(red, -0.08)),
              [(24, -46), (96, 4)])
    body.path("M32 -40 L54 -40 Q61 -40 65 -33 L75 -20 L32 -20 Z", body.grad("#9fdcff", 0.5), [(32, -40), (75, -20)])
    body.shine(44, -33, 8, 3, 0.7)
    body.rect(88, -14, 10, 9, 3, "#fff27a")                      # headlight
    body.rect(-100, -8, 8, 8, 2, "#ff4d3a")                      # tail light
    body.rect(-98, 0, 196, 10, 4, body.grad("#4a4f58"))           # chassis and bumpers
    parts["cab_body"] = write_part("CAB_body", body)
    parts["cab_wheel_b"] = parts["cab_wheel_f"] = write_part("CAB_wheel", wheel(19))
    light = Part()
    light.rect(-9, -4, 18, 6, 2, body.grad("#4a4f58"))
    light.path("M-7 -4 Q-7 -16 0 -16 Q7 -16 7 -4 Z", light.grad("#ff8a2a", 0.5), [(-7, -16), (7, -4)])
    light.shine(-2, -12, 2.5, 1.6, 0.8)
    parts["cab_light"] = write_part("CAB_light", light)
    parts["cab_flash"] = write_part("CAB_flash", glow("#ffb03a", 30))
    parts["cab_smoke"] = write_part("CAB_smoke", puff("#c9ced6", 13))
    bones = [{"name": "root"},
             {"name": "body", "parent": "root", "y": 22},
             {"name": "wheel_b", "parent": "root", "x": -58, "y": 20},
             {"name": "wheel_f", "parent": "root", "x": 60, "y": 20},
             {"name": "light", "parent": "body", "x": 48, "y": 46},
             {"name": "smoke", "parent": "root", "x": -108, "y": 20}]
    slots = [slot("cab_shadow", "root"), slot("cab_smoke", "smoke", "ffffff00"), slot("cab_body", "body"),
             slot("cab_wheel_b", "wheel_b"), slot("cab_wheel_f", "wheel_f"), slot("cab_light", "light"),
             slot("cab_flash", "light", "ffffff00")]
    att = {name: {name: place} for name, place in parts.items()}
    a, d = Anim(), 0.48
    for w in ("wheel_b", "wheel_f"):
        a.rot(w, [(0, 0), (d / 2, -180), (d, -360)], "linear")
    a.move("body", [(0, (0, 0)), (d / 4, (0, 2.2)), (d / 2, (0, 0)), (3 * d / 4, (0, 1.6)), (d, (0, 0))])
    a.rot("body", [(0, 0), (d / 4, 0.8), (d / 2, 0), (3 * d / 4, -0.6), (d, 0)])
    a.rgba("cab_flash", [(0, "ffffffff"), (d * 0.25, "ffffff00"), (d * 0.5, "ffffffff"), (d * 0.75, "ffffff00"),
                         (d, "ffffffff")])
    a.move("smoke", [(0, (0, 0)), (d, (-34, 16))], "out")
    a.scale("smoke", [(0, (0.4, 0.4)), (d, (1.5, 1.5))], "out")
    a.rgba("cab_smoke", [(0, "ffffffe0"), (d * 0.6, "ffffff80"), (d, "ffffff00")])
    save("CAB", skeleton(bones, slots, att, {"animation": a.json()}))


# ---------------------------------------------------------------- GUN

GUN_REST = 22     # barrel angle while driving
GUN_FIRE = 90     # straight up the column
SHOT = 0.725      # the moment the shell leaves (SkillGUN::kShotMoment)


def gun():
    parts = {}
    parts["gun_shadow"] = write_part("GUN_shadow", shadow(82, 10))
    trail = Part()
    olive = "#6d7b4a"
    trail.path("M8 -10 L-78 18 Q-84 20 -82 12 L-4 -22 Z", trail.grad("#8b5a2b"), [(-84, -22), (8, 20)])
    trail.rect(-86, 8, 14, 14, 4, trail.grad("#4a4f58"))
    trail.path("M-26 -32 Q-24 -52 6 -54 L30 -54 Q40 -52 40 -40 L40 -14 L-20 -14 Q-28 -18 -26 -32 Z",
               trail.grad(olive), [(-28, -54), (40, -14)])
    trail.shine(-6, -46, 14, 3.5, 0.45)
    for x in (-14, 2, 18, 32):
        trail.ellipse(x, -20, 2.6, 2.6, shade(olive, -0.4), stroke=False)
    parts["gun_carriage"] = write_part("GUN_carriage", trail)
    parts["gun_wheel"] = write_part("GUN_wheel", wheel(26, hub="#c9ced6", spokes=8, wood=True))
    barrel = Part()
    steel = "#4a4f58"
    barrel.path("M-16 -13 L84 -10 Q88 -10 88 -6 L88 6 Q88 10 84 10 L-16 13 Q-24 13 -24 0 Q-24 -13 -16 -13 Z",
                barrel.grad(steel, 0.45, -0.3, (0, 0, 0, 1)), [(-24, -13), (88, 13)])
    barrel.rect(82, -14, 16, 28, 5, barrel.grad("#3a3030", 0.3, -0.2, (0, 0, 0, 1)))
    barrel.rect(20, -13, 8, 26, 3, barrel.grad("#c9a24a", 0.4, -0.2, (0, 0, 0, 1)))
    barrel.line([(-10, -6), (78, -5)], "#ffffff", 3, ' opacity="0.45"')
    barrel.ellipse(-16, 0, 12, 12, barrel.grad(olive))
    parts["gun_barrel"] = write_part("GUN_barrel", barrel)
    flash = Part()
    for r, c in ((38, "#ffb03a"), (24, "#ffe98a")):
        pts = []
        for i in range(16):
            rr = r if i % 2 == 0 else r * 0.45
            a = math.radians(i * 22.5)
            pts.append((rr * math.cos(a) + r * 0.6, rr * math.sin(a) * 0.75))
        flash.poly(pts, c, stroke=c == "#ffb03a")
    flash.ellipse(14, 0, 12, 9, "#ffffff", stroke=False)
    parts["gun_flash"] = write_part("GUN_flash", flash)
    parts["gun_smoke"] = write_part("GUN_smoke", puff("#b8bcc4", 20))
    bones = [{"name": "root"},
             {"name": "carriage", "parent": "root", "y": 26},
             {"name": "wheel", "parent": "root", "x": 6, "y": 26},
             {"name": "barrel", "parent": "carriage", "x": 14, "y": 30, "rotation": GUN_REST},
             {"name": "recoil", "parent": "barrel"},
             {"name": "muzzle", "parent": "recoil", "x": 98},
             {"name": "smoke", "parent": "muzzle", "x": 20}]
    slots = [slot("gun_shadow", "root"), slot("gun_carriage", "carriage"), slot("gun_barrel", "recoil"),
             slot("gun_wheel", "wheel"), slot("gun_flash", "muzzle", "ffffff00"), slot("gun_smoke", "smoke", "ffffff00")]
    att = {name: {name: place} for name, place in parts.items()}
    drive = Anim()
    d = 1.0
    drive.rot("wheel", [(0, 0), (d / 2, -180), (d, -360)], "linear")
    bob = [(i * d / 4, (0, 2.0 if i % 2 else 0)) for i in range(5)]
    drive.move("carriage", bob)
    drive.rot("carriage", [(0, 0), (d / 4, 1.2), (d / 2, 0), (3 * d / 4, -1.0), (d, 0)])
    drive.rot("barrel", [(0, 0), (d / 2, 2.5), (d, 0)])
    fire = Anim()
    b = 1.2
    up = GUN_FIRE - GUN_REST
    fire.rot("barrel", [(0, 0), (0.45, up + 4), (0.6, up), (1.0, up), (b, up)])
    fire.move("recoil", [(0, (0, 0)), (SHOT - 0.005, (0, 0)), (SHOT + 0.035, (-18, 0)), (1.05, (0, 0)), (b, (0, 0))],
              ["linear", "out", "inout", "linear"])
    fire.move("carriage", [(0, (0, 0)), (SHOT, (0, 0)), (SHOT + 0.05, (-7, -4)), (1.0, (0, 0)), (b, (0, 0))])
    fire.rot("wheel", [(0, 0), (SHOT, 0), (SHOT + 0.06, 14), (1.0, 0), (b, 0)])
    fire.rgba("gun_flash", [(0, "ffffff00"), (SHOT - 0.005, "ffffff00"), (SHOT, "ffffffff"), (SHOT + 0.09, "ffffffff"),
                            (SHOT + 0.14, "ffffff00")])
    fire.move("smoke", [(0, (0, 0)), (SHOT, (0, 0)), (b, (46, 10))], ["linear", "out"])
    fire.scale("smoke", [(0, (0.5, 0.5)), (SHOT, (0.5, 0.5)), (b, (1.8, 1.8))], ["linear", "out"])
    fire.rgba("gun_smoke", [(0, "ffffff00"), (SHOT, "ffffff00"), (SHOT + 0.04, "ffffffe8"), (b, "ffffff00")])
    save("GUN", skeleton(bones, slots, att, {"1": drive.json(), "2": fire.json()}))


# ---------------------------------------------------------------- ICE block on a frozen unit

def ice_block():
    parts = {}
    ground = Part()
    ground.ellipse(0, 0, 64, 15, ground.grad("#cfefff", 0.4, -0.1), stroke=False, extra=' opacity="0.85"')
    for x, y in ((-40, 2), (-12, -6), (22, 4), (44, -3)):
        ground.poly([(x - 7, y), (x, y - 4), (x + 8, y), (x, y + 3)], "#ffffff", stroke=False)
    parts["ice_ground"] = write_part("ICE_ground", ground)
    block = Part()
    ice = "#9fdcff"
    # a chunky block round a unit, drawn from its base (y down): translucent so the unit shows
    block.path("M-50 0 L-54 -96 L-30 -122 L34 -126 L56 -100 L52 0 Q0 10 -50 0 Z", block.grad(ice, 0.55, -0.2),
               [(-54, -126), (56, 10)], extra=' fill-opacity="0.62"')
    block.path("M-54 -96 L-30 -122 L34 -126 L56 -100 L20 -92 L-26 -94 Z", "#eaf9ff", [(-54, -126), (56, -92)],
               stroke=False, extra=' opacity="0.75"')
    block.line([(-26, -94), (-24, -4)], "#ffffff", 2.4, ' opacity="0.6"')
    block.line([(20, -92), (24, -2)], "#ffffff", 2.4, ' opacity="0.5"')
    parts["ice_block"] = write_part("ICE_block", block)
    shine = Part()
    shine.path("M-40 -80 L-30 -86 L-14 -30 L-24 -26 Z", "#ffffff", [(-40, -86), (-14, -26)], stroke=False,
               extra=' opacity="0.7"')
    shine.path("M-8 -86 L-2 -88 L8 -56 L2 -54 Z", "#ffffff", [(-8, -88), (8, -54)], stroke=False, extra=' opacity="0.55"')
    parts["ice_shine"] = write_part("ICE_shine", shine)
    cracks = Part()
    for pts in (((-6, -120), (-12, -84), (2, -60), (-8, -30)), ((30, -110), (16, -76), (34, -48)),
                ((-44, -60), (-20, -52), (-30, -18)), ((44, -30), (20, -20))):
        cracks.line(list(pts), "#ffffff", 3.4)
        cracks.line(list(pts), "#3a7fc4", 1.4)
    cracks.box(-50, -124, 50, -10)
    parts["ice_cracks"] = write_part("ICE_cracks", cracks)
    rnd = random.Random(7)
    shard_at = [(-34, -96), (24, -104), (-40, -40), (38, -50), (0, -70), (-10, -16), (30, -10)]
    shards = []
    for i, _ in enumerate(shard_at):
        p = Part()
        n = 5
        pts = []
        for k in range(n):
            a = math.radians(k * 360 / n + rnd.uniform(-18, 18))
            r = rnd.uniform(9, 17)
            pts.append((r * math.cos(a), r * math.sin(a) * 1.2))
        p.poly(pts, p.grad(ice, 0.6, -0.2))
        p.shine(-3, -5, 4, 2, 0.7)
        shards.append(write_part(f"ICE_shard{i + 1}", p))
    parts["ice_sparkle"] = write_part("ICE_sparkle", star("#ffffff", 14, 3.5, stroke=False))
    parts["ice_mist"] = write_part("ICE_mist", puff("#e6f6ff", 30))
    bones = [{"name": "root"}, {"name": "ground", "parent": "root"}, {"name": "block", "parent": "root"},
             {"name": "shine", "parent": "block"}, {"name": "cracks", "parent": "block"},
             {"name": "mist", "parent": "root", "y": 40},
             {"name": "sparkle1", "parent": "block", "x": -30, "y": 100},
             {"name": "sparkle2", "parent": "block", "x": 36, "y": 60}]
    for i, (x, y) in enumerate(shard_at):
        bones.append({"name": f"shard{i + 1}", "parent": "root", "x": x, "y": -y})
    slots = [slot("ice_ground", "ground"), slot("ice_block", "block"), slot("ice_shine", "shine"),
             slot("ice_cracks", "cracks", "ffffff00")]
    slots += [slot(f"ice_shard{i + 1}", f"shard{i + 1}", "ffffff00") for i in range(len(shard_at))]
    slots += [slot("ice_sparkle1", "sparkle1"), slot("ice_sparkle2", "sparkle2"), slot("ice_mist", "mist", "ffffff00")]
    att = {name: {name: place} for name, place in parts.items() if name not in ("ice_sparkle",)}
    att["ice_sparkle1"] = {"ice_sparkle1": parts["ice_sparkle"]}
    att["ice_sparkle2"] = {"ice_sparkle2": parts["ice_sparkle"]}
    for i, place in enumerate(shards):
        att[f"ice_shard{i + 1}"] = {f"ice_shard{i + 1}": place}

    start, d = Anim(), 2.2
    start.move("block", [(0, (0, 26)), (0.18, (0, -3)), (0.28, (0, 2)), (0.36, (0, 0)), (d, (0, 0))],
               ["in", "out", "inout", "linear"])
    start.rgba("ice_block", [(0, "ffffff00"), (0.18, "ffffffff"), (d, "ffffffff")])
    start.rgba("ice_ground", [(0, "ffffff00"), (0.25, "ffffffff"), (d, "ffffffff")])
    start.move("shine", [(0, (-14, 0)), (1.1, (14, 0)), (d, (-14, 0))])
    start.rgba("ice_shine", [(0, "ffffff00"), (0.3, "ffffffff"), (1.1, "ffffff90"), (d, "ffffffff")])
    start.scale("mist", [(0, (0.6, 0.5)), (0.7, (1.8, 1.4))], "out")
    start.rgba("ice_mist", [(0, "ffffffe0"), (0.7, "ffffff00")])
    for name, times in (("sparkle1", (0.35, 1.25)), ("sparkle2", (0.8, 1.75))):
        keys, rots = [(0, (0, 0))], [(0, 0)]
        for t in times:
            keys += [(t, (0, 0)), (t + 0.15, (1.1, 1.1)), (t + 0.35, (0, 0))]
            rots += [(t, 0), (t + 0.35, 90)]
        keys.append((d, (0, 0)))
        rots.append((d, 90))
        start.scale(name, keys)
        start.rot(name, rots)
    for i in range(len(shard_at)):
        start.rgba(f"ice_shard{i + 1}", [(0, "ffffff00")])
    start.rgba("ice_cracks", [(0, "ffffff00")])

    end, e = Anim(), 0.8
    burst = 0.26
    end.rgba("ice_cracks", [(0, "ffffff00"), (0.1, "ffffffff"), (burst, "ffffffff"), (burst + 0.08, "ffffff00")])
    end.move("block", [(0, (0, 0)), (0.05, (-3, 0)), (0.1, (3, 0)), (0.15, (-3, 0)), (0.2, (2, 0)), (burst, (0, 0))],
             "linear")
    end.rgba("ice_block", [(0, "ffffffff"), (burst, "ffffffff"), (burst + 0.08, "ffffff00")])
    end.rgba("ice_shine", [(0, "ffffffff"), (burst, "ffffff00")])
    end.rgba("ice_ground", [(0, "ffffffff"), (0.4, "ffffffff"), (e, "ffffff00")])
    end.scale("mist", [(0, (0.5, 0.5)), (burst, (0.7, 0.6)), (e, (1.9, 1.5))], "out")
    end.rgba("ice_mist", [(0, "ffffff00"), (burst, "ffffffd0"), (e, "ffffff00")])
    for name in ("sparkle1", "sparkle2"):
        end.scale(name, [(0, (0, 0))])
    for i, (x, y) in enumerate(shard_at):
        bone, slot_name = f"shard{i + 1}", f"ice_shard{i + 1}"
        out = 1.0 + rnd.uniform(0.3, 0.8)
        dx, dy = x * out, (-y) * 0.25 + 40
        end.move(bone, [(0, (0, 0)), (burst, (0, 0)), (burst + 0.2, (dx * 0.7, dy)), (e, (dx, dy - 90))],
                 ["linear", "out", "in"])
        spin = rnd.choice((-1, 1)) * rnd.uniform(160, 320)
        end.rot(bone, [(0, 0), (burst, 0), (e, spin)], ["linear", "out"])
        end.rgba(slot_name, [(0, "ffffff00"), (burst - 0.01, "ffffff00"), (burst, "ffffffff"), (0.6, "ffffffff"),
                             (e, "ffffff00")])
    save("ICE", skeleton(bones, slots, att, {"Freeze_Start": start.json(), "Freeze_End": end.json()}))


# ---------------------------------------------------------------- frost strike over the enemy half

def frost_strike():
    parts = {}
    mist = Part()
    mist.ellipse(0, 0, 470, 250, mist.radial("#bfe9ff", 0.55), stroke=False)
    parts["gust_mist"] = write_part("ICE_HIT_mist", mist)
    streak = Part()
    streak.gid += 1
    streak.defs.append('<linearGradient id="s1" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#ffffff" '
                       'stop-opacity="0"/><stop offset="0.7" stop-color="#e6f6ff" stop-opacity="0.85"/>'
                       '<stop offset="1" stop-color="#ffffff" stop-opacity="0.95"/></linearGradient>')
    streak.path("M-180 0 Q-60 -16 120 -10 Q150 -8 150 0 Q150 8 120 10 Q-60 16 -180 0 Z", "url(#s1)",
                [(-180, -16), (150, 16)], stroke=False)
    parts["gust_streak"] = write_part("ICE_HIT_streak", streak)
    flake = Part()
    for k in range(3):
        a = math.radians(k * 60)
        c, s = math.cos(a) * 11, math.sin(a) * 11
        flake.line([(-c, -s), (c, s)], "#ffffff", 3.2)
    flake.box(-11, -11, 11, 11)
    flake.ellipse(0, 0, 3, 3, "#ffffff", stroke=False)
    parts["gust_flake"] = write_part("ICE_HIT_flake", flake)
    crystal = Part()
    ice = "#9fdcff"
    # Ice spikes round a unit's feet: low enough to leave the unit in sight.
    for ang, h, w in ((-90, 40, 9), (-58, 30, 7), (-122, 31, 7), (-26, 21, 6), (-154, 21, 6)):
        a = math.radians(ang)
        tip = (h * math.cos(a), h * math.sin(a))
        n = (math.cos(a + math.pi / 2) * w, math.sin(a + math.pi / 2) * w)
        crystal.poly([(n[0], n[1] + 4), (tip[0] * 0.7 + n[0], tip[1] * 0.7 + n[1]), tip,
                      (tip[0] * 0.7 - n[0], tip[1] * 0.7 - n[1]), (-n[0], -n[1] + 4)], crystal.grad(ice, 0.6, -0.15))
    crystal.ellipse(0, 4, 30, 8, "#eaf9ff", stroke=False, extra=' opacity="0.8"')
    crystal.shine(-4, -26, 2.4, 6, 0.8)
    parts["gust_crystal"] = write_part("ICE_HIT_crystal", crystal)
    parts["gust_sparkle"] = write_part("ICE_HIT_sparkle", star("#ffffff", 18, 4, stroke=False))

    # Where the enemy slots stand from the origin: columns 0..4 three slots right of it onwards,
    # rows 3..5 with the origin 6.5 slot-units... (board units: column c at 1.56 c, row r at 1.56 r).
    origin = (-3.0, 6.5)
    cells = [(round((1.56 * c - origin[0]) * 100, 1), round((1.56 * r - origin[1]) * 100, 1))
             for r in (5, 4, 3) for c in range(5)]
    bones = [{"name": "root"}, {"name": "mist", "parent": "root", "x": 610, "y": -20}]
    slots = [slot("gust_mist", "mist", "ffffff00")]
    att = {"gust_mist": {"gust_mist": parts["gust_mist"]}}
    a, d = Anim(), 1.5
    a.rgba("gust_mist", [(0, "ffffff00"), (0.25, "ffffffd8"), (0.8, "ffffffa0"), (d, "ffffff00")])
    a.move("mist", [(0, (-60, 0)), (0.4, (0, 0)), (d, (40, 0))], "out")
    rnd = random.Random(11)
    for i, y in enumerate((-215, -120, -40, 60, 140, 215)):
        name = f"streak{i + 1}"
        bones.append({"name": name, "parent": "root", "x": 0, "y": y})
        slots.append(slot(name, name, "ffffff00"))
        att[name] = {name: parts["gust_streak"]}
        t0 = 0.03 * i + rnd.uniform(0, 0.05)
        a.move(name, [(0, (-100, 0)), (t0, (-100, 0)), (t0 + 0.55, (1350, rnd.uniform(-20, 20)))], ["linear", "in"])
        a.rgba(name, [(0, "ffffff00"), (t0, "ffffff00"), (t0 + 0.12, "ffffffff"), (t0 + 0.42, "ffffffd0"),
                      (t0 + 0.55, "ffffff00")])
    for i in range(12):
        name = f"flake{i + 1}"
        y = rnd.uniform(-230, 230)
        bones.append({"name": name, "parent": "root", "x": 0, "y": round(y, 1)})
        slots.append(slot(name, name, "ffffff00"))
        att[name] = {name: parts["gust_flake"]}
        t0 = rnd.uniform(0, 0.3)
        run = rnd.uniform(0.6, 0.9)
        a.move(name, [(0, (-60, 0)), (t0, (-60, 0)), (t0 + run, (rnd.uniform(900, 1250), rnd.uniform(-60, 30)))],
               ["linear", "out"])
        a.rot(name, [(0, 0), (t0, 0), (t0 + run, rnd.choice((-1, 1)) * 360)], "linear")
        s = rnd.uniform(0.6, 1.3)
        a.scale(name, [(0, (s, s))])
        a.rgba(name, [(0, "ffffff00"), (t0, "ffffff00"), (t0 + 0.08, "ffffffff"), (t0 + run * 0.75, "ffffffe0"),
                      (t0 + run, "ffffff00")])
    for i, (x, y) in enumerate(cells):
        name = f"crystal{i + 1}"
        bones.append({"name": name, "parent": "root", "x": x, "y": y - 8})
        slots.append(slot(name, name, "ffffff00"))
        att[name] = {name: parts["gust_crystal"]}
        t0 = 0.16 + x / 1300 * 0.14  # the frost lands as the gust passes
        a.scale(name, [(0, (0, 0)), (t0, (0.2, 0.1)), (t0 + 0.1, (1.15, 1.2)), (t0 + 0.2, (0.95, 0.95)),
                       (t0 + 0.3, (1, 1)), (1.1, (1, 1)), (d, (1.1, 0.2))], ["linear", "out", "inout", "inout",
                                                                             "linear", "in"])
        a.rgba(name, [(0, "ffffff00"), (t0, "ffffff00"), (t0 + 0.05, "ffffffe8"), (1.1, "ffffffe8"),
                      (d, "ffffff00")])
        sp = f"sparkle{i + 1}"
        bones.append({"name": sp, "parent": name, "x": rnd.uniform(-16, 16), "y": rnd.uniform(34, 60)})
        slots.append(slot(sp, sp))
        att[sp] = {sp: parts["gust_sparkle"]}
        ts = t0 + rnd.uniform(0.2, 0.5)
        a.scale(sp, [(0, (0, 0)), (ts, (0, 0)), (ts + 0.12, (1, 1)), (ts + 0.3, (0, 0)), (d, (0, 0))])
        a.rot(sp, [(0, 0), (ts, 0), (ts + 0.3, 80), (d, 80)])
    save("Skill_ICE_Hit", skeleton(bones, slots, att, {"Hit_skill": a.json()}))


# ---------------------------------------------------------------- BALL

def ball():
    p = Part()
    r = 40
    for i in range(8):
        a = math.radians(i * 45)
        base_l, base_r = a - 0.26, a + 0.26
        p.poly([(36 * math.cos(base_l), 36 * math.sin(base_l)), (54 * math.cos(a), 54 * math.sin(a)),
                (36 * math.cos(base_r), 36 * math.sin(base_r))], p.grad("#c9ced6", 0.5, -0.25))
    p.ellipse(0, 0, r, r, p.grad("#6a7384", 0.45, -0.35))
    p.line([(-26, 6), (-8, -4), (14, -2), (28, 8)], "#2b2f38", 3)
    p.line([(-8, -4), (-4, -26)], "#2b2f38", 3)
    p.shine(-15, -18, 12, 7, 0.65)
    write_part("BALL_ball", p)
    write_part("BALL_shadow", shadow(40, 12))


def main():
    (ASSETS / "skeletons").mkdir(parents=True, exist_ok=True)
    cab()
    gun()
    ice_block()
    frost_strike()
    ball()


if __name__ == "__main__":
    main()
