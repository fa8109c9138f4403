#!/usr/bin/env python3
"""Writes the level layouts of "Managers/GridCreator" (assets/data/Managers/GridCreator.json).

Strength of a formation = sum over its units of sqrt(baseHP x baseAtk), read from
CharacterDataManager.json: it doubles per tier, so two units of tier k weigh as much as one of tier
k+1 (which beats them, see the balance notes). Normal level L aims at START x GROWTH^L, with more
units and higher tiers as it grows; every fifth level (level + 1 a multiple of 5) carries a boss, one
unit a tier above the rest, and aims BOSS_BONUS higher. Bonus levels give the player a chain of
equal units for the merge line (never more than the tiers left above them) against a formation the
merged unit can just beat.

Only the authored lists are written here; the derived lists (merge orders, boss levels, goldMerge)
come from `content-check --write`, which this script runs when the tool is built. Retune the
constants and run it again."""
import json
import math
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
DATA = ROOT / "assets" / "data" / "Managers"

LEVELS = 110          # normal levels authored (0 .. LEVELS - 1)
START = 2.0           # level 0: two tier-one melee units
GROWTH = 1.058        # per level: about x1.76 every ten levels, x270 over a hundred
BOSS_BONUS = 1.3
BONUS_FIRST, BONUS_STEP = 3, 7   # bonus levels 3, 10, 17, ... (the authoring tool steps by 7)

FRONT = [(2, 3), (1, 3), (3, 3), (0, 3), (4, 3)]   # nearest the player first, centre out
MIDDLE = [(2, 4), (1, 4), (3, 4), (0, 4), (4, 4)]
BACK = [(2, 5), (1, 5), (3, 5), (0, 5), (4, 5)]


def load_strengths():
    config = json.loads((DATA / "CharacterDataManager.json").read_text())
    melee = [math.sqrt(e["baseHP"] * e["baseAtk"]) for e in config["meelesMergerOrder"]]
    ranged = [math.sqrt(e["baseHP"] * e["baseAtk"]) for e in config["rangesMergerOrder"]]
    unit = melee[0]
    return [m / unit for m in melee], [r / unit for r in ranged]


MELEE, RANGED = load_strengths()


def unit_name(kind, tier):
    return f"Danh_Gan_{tier + 1}" if kind == "m" else f"Danh_Xa_{tier + 1}"


def strength(units):
    return sum((MELEE if u[0] == "m" else RANGED)[u[1]] for u in units)


def formation(target, count, ranged_share, boss):
    """count units (kind, tier) whose strength comes as close to target as whole tiers allow
    without passing it; tiers are raised one unit at a time, so the mix stays even."""
    n_ranged = round(count * ranged_share)
    units = [["m", 0] for _ in range(count - n_ranged)] + [["r", 0] for _ in range(n_ranged)]
    top = len(MELEE) - 1
    while True:
        # raise the weakest unit whose next tier still fits
        order = sorted(range(len(units)), key=lambda i: (units[i][1], units[i][0] == "r", i))
        for i in order:
            k, t = units[i]
            if t >= top - 1:
                continue
            gain = (MELEE if k == "m" else RANGED)[t + 1] - (MELEE if k == "m" else RANGED)[t]
            if strength(units) + gain <= target:
                units[i][1] += 1
                break
        else:
            break
    if boss:
        # the boss stands a tier above the strongest: the highest attack of the formation
        best = max(range(len(units)), key=lambda i: (units[i][1], units[i][0] == "r"))
        units[best][1] = min(top, units[best][1] + 1)
        units[best].append("boss")
    return units


def place(units):
    melee = sorted((u for u in units if u[0] == "m"), key=lambda u: -u[1])
    ranged = sorted((u for u in units if u[0] == "r"), key=lambda u: -u[1])
    boss = [u for u in units if len(u) > 2]
    free_front, free_mid, free_back = list(FRONT), list(MIDDLE), list(BACK)
    placed = []
    if boss:
        placed.append((boss[0], free_mid.pop(0)))
        (melee if boss[0][0] == "m" else ranged).remove(boss[0])
    for u in melee:
        slot = (free_front or free_mid or free_back).pop(0)
        placed.append((u, slot))
    for u in ranged:
        slot = (free_back or free_mid or free_front).pop(0)
        placed.append((u, slot))
    # column by column, as the board saves a formation
    placed.sort(key=lambda p: (p[1][0], p[1][1]))
    return {"quanIDs": [unit_name(u[0], u[1]) for u, _ in placed],
            "quanSlots": [{"x": x, "y": y} for _, (x, y) in placed]}


def normal_level(level):
    boss = (level + 1) % 5 == 0
    target = START * GROWTH ** level * (BOSS_BONUS if boss else 1.0)
    count = min(15, 2 + (level * 13 + 50) // 100 + level // 12)
    count = max(2, min(count, int(target // 1)))  # never more units than tier-one weight allows
    ranged_share = 0.0 if level < 2 else min(0.45, 0.2 + level * 0.004)
    units = formation(target, count, ranged_share, boss)
    return {"level": level, "doiHinh": place(units)}, units


def bonus_level(level):
    """The player's chain: `chain` equal units of one tier; merged they make tier + chain - 1."""
    index = (level - BONUS_FIRST) // BONUS_STEP
    kind = "m" if index % 2 == 0 else "r"
    tier = min(5, index // 3)
    chain = min(3 + index // 2, 6, len(MELEE) - tier)
    player = [(kind, tier)] * chain
    merged = tier + chain - 1
    table = MELEE if kind == "m" else RANGED
    target = table[merged] * 0.8
    enemy = formation(target, max(2, min(8, chain + 1)), 0.3, False)
    ids, slots = [], []
    row0 = [(x, 1) for x in (0, 1, 2, 3, 4)] + [(x, 0) for x in (0, 1, 2, 3, 4)]
    for (k, t), (x, y) in zip(player, row0):
        ids.append(unit_name(k, t))
        slots.append({"x": x, "y": y})
    enemy_side = place(enemy)
    ids += enemy_side["quanIDs"]
    slots += enemy_side["quanSlots"]
    return {"level": level, "isLevelBoss": (level + 1) % 5 == 0,
            "levelBonusDoiHinh": {"quanIDs": ids, "quanSlots": slots}}


def main():
    path = DATA / "GridCreator.json"
    registry = json.loads(path.read_text()) if path.exists() else {}
    levels, curve = [], []
    for level in range(LEVELS):
        data, units = normal_level(level)
        levels.append(data)
        curve.append((level, len(units), max(u[1] for u in units) + 1, strength(units)))
    bonus = [bonus_level(level) for level in range(BONUS_FIRST, LEVELS, BONUS_STEP)]
    out = {"levelDatas": levels, "levelBonusDatas": bonus}
    for key in ("newListLevelBoss", "meelesMergeOrder", "rangesMergeOrder", "goldMerge"):
        out[key] = registry.get(key, [])
    out["level"] = registry.get("level", 0)
    out["bonusLevel"] = registry.get("bonusLevel", BONUS_FIRST)
    path.write_text(json.dumps(out, ensure_ascii=False, indent=1) + "\n")
    print("level units top-tier strength")
    for level, n, top, s in curve:
        if level % 5 == 4 or level < 3:
            print(f"{level + 1:5} {n:5} {top:8} {s:8.1f}")
    tool = ROOT / "build-content" / "content-check"
    if tool.exists():
        subprocess.run([str(tool), "--write", "--assets", str(ROOT / "assets")], check=False)
    else:
        print("make_levels: run `content-check --write` to fill the derived lists", file=sys.stderr)


if __name__ == "__main__":
    main()
