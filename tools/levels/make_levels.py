#!/usr/bin/env python3
# Simulated curve (simulate --battles 50 --seed 1000, --spend 0.8 --unmerged 1):
#  level win seconds survivors
#  1 100% 7.2 3.00
#  2 100% 10.6 4.00
#  3 100% 12.9 5.04
#  4 100% 13.3 4.00
#  5 100% 15.7 5.62
#  6 100% 15.5 7.30
#  7 100% 14.8 3.00
#  8 100% 16.2 5.62
#  9 100% 16.8 5.88
#  10 100% 20.8 4.02
#  11 100% 17.5 6.28
#  12 100% 18.2 7.54
#  13 100% 19.9 5.92
#  14 100% 21.0 3.84
#  15 86% 25.5 2.88
#  16 86% 24.5 3.92
#  17 100% 21.8 3.78
#  18 92% 24.2 4.24
#  19 100% 21.3 7.20
#  20 78% 27.3 2.16
#  21 78% 27.3 2.78
#  22 98% 24.6 5.42
#  23 76% 27.7 2.48
#  24 94% 25.3 5.08
#  25 64% 34.2 3.34
#  26 94% 27.0 1.48
#  27 94% 25.2 2.74
#  28 88% 30.2 2.26
#  29 80% 29.8 2.76
#  30 74% 29.6 2.86
#  35 68% 31.5 4.18
#  40 86% 29.9 3.14
#  45 28% 34.5 0.92
#  50 64% 33.0 3.48
#  60 100% 24.6 4.70
#  80 4% 26.9 0.16
#  100 44% 33.5 1.22
# Level 1 against the new profile's Danh_Gan_1@2,0 Danh_Xa_1@4,0 alone: 100% of 200 battles.
# Levels past 62 are not yet calibrated one by one and swing (80: 4%, 100: 44%).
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
import os
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
DATA = ROOT / "assets" / "data" / "Managers"

LEVELS = 110          # normal levels authored (0 .. LEVELS - 1)
BOSS_BONUS = 1.06     # a boss level aims this much above the curve through its neighbours
BONUS_FIRST, BONUS_STEP = 3, 7   # bonus levels 3, 10, 17, ... (the authoring tool steps by 7)

# The player the curve is measured against (the same model as tools/simulate): the rewards of every
# level won so far, SPEND of them on tier-one units at the rising price of each kind, the cheaper
# kind first. What is not spent on units goes on heroes and skills, the margin a player who merges
# well and upgrades has over this one.
START_GOLD, BASE_GOLD, GOLD_INC = 512, 288, 128
SPEND = 0.8

# Enemy strength as a share of that player's, by level (counted from 0), linear in between. Below
# about 0.75 the modelled player wins almost always; near 1 it is a coin flip.
RATIO = [(1, 0.5), (9, 0.72), (19, 0.88), (29, 0.92), (49, 0.98), (79, 1.05), (109, 1.12)]

TUNE = [  # levels 0 .. 61; later levels keep the last
    1.18, 1.18, 1.18, 1.18, 1.18, 1.18, 1.18, 1.18, 1.18, 1.18,
    1.18, 1.18, 1.1, 1.04, 1.04, 1.1, 1.04, 1.04, 0.98, 0.98,
    1.18, 1.1, 1.1, 1.04, 1.1, 1.04, 1.04, 0.92, 0.98, 0.8,
    0.98, 0.98, 1.04, 0.98, 0.98, 1.04, 0.98, 0.98, 1.04, 0.86,
    0.98, 1.04, 0.92, 0.98, 0.98, 0.98, 0.98, 0.92, 0.98, 0.98,
    0.92, 0.92, 0.92, 0.86, 0.86, 0.92, 0.86, 0.86, 0.86, 0.86,
    0.86, 0.86,
]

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


def gold_before(level):
    return START_GOLD + sum(n * 500 + 800 for n in range(1, level + 1))


def player_strength(level):
    """Merging keeps the strength (it doubles per tier), so only the count of each kind matters."""
    gold = int(SPEND * gold_before(level))
    price = {"m": BASE_GOLD, "r": BASE_GOLD}
    count = {"m": 1, "r": 1}   # the new profile's two units
    while True:
        kind = "r" if price["r"] < price["m"] else "m"
        if gold < price[kind]:
            break
        gold -= price[kind]
        price[kind] += GOLD_INC
        count[kind] += 1
    return count["m"] * MELEE[0] + count["r"] * RANGED[0]


def scale(level):
    """The fine tuning of a level against the simulator: whole tiers make the win rate jump, so
    each level got the multiplier of the curve whose simulated win rate came nearest its aim.
    ML_LEVEL_SCALE overrides it for every level while calibrating."""
    if "ML_LEVEL_SCALE" in os.environ:
        return float(os.environ["ML_LEVEL_SCALE"])
    return TUNE[level] if level < len(TUNE) else TUNE[-1] if TUNE else 1.0


def ratio(level):
    for (l0, r0), (l1, r1) in zip(RATIO, RATIO[1:]):
        if level <= l1:
            return r0 + (r1 - r0) * max(0, level - l0) / (l1 - l0)
    return RATIO[-1][1]


def formation(target, count, ranged_share, boss):
    """count units (kind, tier) whose strength comes as close to target as whole tiers allow
    without passing it; tiers are raised one unit at a time, so the mix stays even. On a boss level
    one melee unit stands a tier above all the others, so it has the highest attack and the game
    enlarges it; of the boss tiers that fit, the one that brings the whole nearest the target."""
    top = len(MELEE) - 1
    if not boss:
        return fit(target, count, ranged_share, top - 1, [])
    best = None
    for tier in range(1, top + 1):
        if MELEE[tier] > target:
            break
        units = fit(target - MELEE[tier], count - 1, ranged_share, tier - 1, [["m", tier, "boss"]])
        if best is None or strength(units) > strength(best) + 1e-9:
            best = units
    return best or [["m", 0, "boss"]]


def fit(target, count, ranged_share, cap, units):
    n_ranged = round(count * ranged_share)
    crowd = [["m", 0] for _ in range(count - n_ranged)] + [["r", 0] for _ in range(n_ranged)]
    while strength(crowd) > target and crowd:
        crowd.pop()
    while True:
        # raise the weakest unit whose next tier still fits
        order = sorted(range(len(crowd)), key=lambda i: (crowd[i][1], crowd[i][0] == "r", i))
        for i in order:
            k, t = crowd[i]
            if t >= cap:
                continue
            gain = (MELEE if k == "m" else RANGED)[t + 1] - (MELEE if k == "m" else RANGED)[t]
            if strength(crowd) + gain <= target:
                crowd[i][1] += 1
                break
        else:
            break
    return units + crowd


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
    if level == 0:
        # the first battle is the tutorial's: one tier-one melee unit the two starting units beat
        units = [["m", 0]]
        return {"level": level, "doiHinh": place(units)}, units
    boss = (level + 1) % 5 == 0
    target = ratio(level) * scale(level) * player_strength(level) * (BOSS_BONUS if boss else 1.0)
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
        if level % 5 == 4 or level < 3 or level < 31:
            print(f"{level + 1:5} {n:5} {top:8} {s:8.1f}")
    tool = next((ROOT / b / "content-check" for b in ("build-tune", "build-content")
                 if (ROOT / b / "content-check").exists()), None)
    if tool:
        subprocess.run([str(tool), "--write", "--assets", str(ROOT / "assets")], check=False)
    else:
        print("make_levels: run `content-check --write` to fill the derived lists", file=sys.stderr)


if __name__ == "__main__":
    main()
