#!/usr/bin/env python3
"""Writes the level layouts of "Managers/GridCreator" (assets/data/Managers/GridCreator.json).

Strength of a formation = sum over its units of sqrt(baseHP x baseAtk), read from
CharacterDataManager.json: it doubles per tier, so two units of tier k weigh as much as one of tier
k+1 (which beats them, see the balance notes). Level 0 is one tier-one melee unit. Normal level L
aims at a share of the strength the modelled player has then (the economy of tools/simulate), times
the level's factor in level_tune.json, which tools/levels/calibrate.py fits against the simulator.
Normal levels never get weaker than the one before and grow at most by JUMP, or by one tier-one unit
while that is more. Every fifth level (level + 1 a multiple of 5) carries a boss, one unit a tier
above the rest, aims BOSS_BONUS higher and is always stronger than the level before it; from
MILD_BOSS_FROM the boss stands just one tier over its escorts and has BOSS_FEWER units fewer. Bonus levels
give the player a chain of equal units for the merge line (never more than the tiers left above
them) against a formation the merged unit can just beat.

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
# ML_ASSETS writes another copy of the content (the calibration works on a scratch copy)
ASSETS = pathlib.Path(os.environ.get("ML_ASSETS") or ROOT / "assets")
DATA = ASSETS / "data" / "Managers"
TUNE_FILE = pathlib.Path(__file__).resolve().parent / "level_tune.json"

LEVELS = 110          # normal levels authored (0 .. LEVELS - 1)
BOSS_BONUS = 1.06     # a boss level aims this much above the curve through its neighbours
JUMP = 1.3            # a normal level is at most this much stronger than the one before ...
MILD_BOSS_FROM = 10   # from this level a boss stands one tier over its escorts ...
BOSS_FEWER = 2        # ... with this many units fewer than a normal level of its strength
BOSS_JUMP = 1.7       # ... and aims at most this much above the level before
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



def load_tune():
    """Per-level factors on the curve (levels past the list keep the last one)."""
    if not TUNE_FILE.exists():
        return []
    return [float(x) for x in json.loads(TUNE_FILE.read_text())["scale"]]


TUNE = load_tune()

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


def scale(level, tune):
    """The fine tuning of a level against the simulator: whole tiers make the win rate jump, so
    each level got the factor whose simulated win rate came nearest its aim."""
    return tune[level] if level < len(tune) else tune[-1] if tune else 1.0


def ratio(level):
    for (l0, r0), (l1, r1) in zip(RATIO, RATIO[1:]):
        if level <= l1:
            return r0 + (r1 - r0) * max(0, level - l0) / (l1 - l0)
    return RATIO[-1][1]


def formation(target, count, ranged_share, boss, mild_boss=False):
    """count units (kind, tier) whose strength comes as close to target as whole tiers allow
    without passing it; tiers are raised one unit at a time, so the mix stays even. On a boss level
    one melee unit stands a tier above all the others, so it has the highest attack and the game
    enlarges it; of the boss tiers that fit, the one that brings the whole nearest the target."""
    top = len(MELEE) - 1
    if not boss:
        return fit(target, count, ranged_share, top - 1, [])
    best, mild = None, None
    for tier in range(1, top + 1):
        if MELEE[tier] > target:
            break
        units = fit(target - MELEE[tier], count - 1, ranged_share, tier - 1, [["m", tier, "boss"]])
        if best is None or strength(units) > strength(best) + 1e-9:
            best = units
        # a boss just one tier over its escorts: a single huge unit outlasts the player's merged line
        if max((u[1] for u in units[1:]), default=-1) == tier - 1 and \
                (mild is None or strength(units) > strength(mild) + 1e-9):
            mild = units
    return (mild if mild_boss else None) or best or [["m", 0, "boss"]]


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


def unit_count(level, target):
    count = min(15, 2 + (level * 13 + 50) // 100 + level // 12)
    return max(2, min(count, int(target // 1)))  # never more units than tier-one weight allows


def build(level, target, boss, low, high):
    """The formation nearest target whose strength lies in [low, high] (above low on a boss level),
    of the usual unit count, one fewer or up to two more; None when whole tiers leave none."""
    usual = unit_count(level, target)
    mild = boss and level >= MILD_BOSS_FROM
    if mild:
        usual = max(2, usual - BOSS_FEWER)
    ranged_share = 0.0 if level < 2 else min(0.45, 0.2 + level * 0.004)
    aims = [target] + [low + (high - low) * i / 16 for i in range(17)] if math.isfinite(high) else \
        [target * 1.02 ** i for i in range(40)]
    best, best_score = None, None
    for count in range(max(2, usual - 1), min(15, usual + 2) + 1):
        for aim in aims:
            units = formation(aim, count, ranged_share, boss, mild)
            s = strength(units)
            if s > high + 1e-9 or (s <= low + 1e-9 if boss else s < low - 1e-9):
                continue
            score = abs(s - target) + 0.05 * target * abs(count - usual)
            if best is None or score < best_score - 1e-9:
                best, best_score = units, score
    return best


def normal_levels(tune):
    """Level 0 is the tutorial's battle: one tier-one melee unit the two starting units beat. Every
    later level aims at its point on the curve, held between the level before and the largest step
    allowed (JUMP, or one tier-one unit while that is more); a boss level aims BOSS_BONUS above that
    and is always stronger than the level before. A normal level whose aim is not above the level
    before, or for which whole tiers leave nothing in the window, repeats the one before."""
    out, previous, previous_units = [], 0.0, None
    for level in range(LEVELS):
        units = level_units(level, scale(level, tune), previous, previous_units)
        if (level + 1) % 5 != 0:
            previous, previous_units = strength(units), units
        out.append(({"level": level, "doiHinh": place(units)}, units))
    return out


def level_units(level, factor, previous, previous_units):
    """Level `level` with the curve's factor `factor`, after a normal level of strength `previous`."""
    if level == 0:
        return [["m", 0]]
    boss = (level + 1) % 5 == 0
    aim = ratio(level) * factor * player_strength(level)
    top = max(previous * JUMP, previous + MELEE[0])
    if boss:
        if level >= MILD_BOSS_FROM:
            # the milder boss layouts may reach further, or an early boss stays as easy as its neighbours
            top = max(previous * BOSS_JUMP, previous + 2 * MELEE[0])
        units = build(level, max(min(aim, top) * BOSS_BONUS, previous), boss, previous, math.inf)
    elif aim > previous:
        units = build(level, min(aim, top), boss, previous, top)
    else:
        units = None  # the curve is at or under the level before: the same layout again
    return units or [list(u) for u in previous_units]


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


def write(assets, tune, tool=None, quiet=False):
    """Writes the layouts into the content folder `assets`, then the derived lists with `tool`
    (content-check) when given."""
    path = assets / "data" / "Managers" / "GridCreator.json"
    registry = json.loads(path.read_text()) if path.exists() else {}
    levels, curve = [], []
    for level, (data, units) in enumerate(normal_levels(tune)):
        levels.append(data)
        curve.append((level, len(units), max(u[1] for u in units) + 1, strength(units)))
    bonus = [bonus_level(level) for level in range(BONUS_FIRST, LEVELS, BONUS_STEP)]
    out = {"levelDatas": levels, "levelBonusDatas": bonus}
    for key in ("newListLevelBoss", "meelesMergeOrder", "rangesMergeOrder", "goldMerge"):
        out[key] = registry.get(key, [])
    out["level"] = registry.get("level", 0)
    out["bonusLevel"] = registry.get("bonusLevel", BONUS_FIRST)
    path.write_text(json.dumps(out, ensure_ascii=False, indent=1) + "\n")
    if not quiet:
        print("level units top-tier strength")
        for level, n, top, s in curve:
            if level % 5 == 4 or level < 31:
                print(f"{level + 1:5} {n:5} {top:8} {s:8.1f}")
    if tool:
        subprocess.run([str(tool), "--write", "--assets", str(assets)], check=True,
                       stdout=subprocess.DEVNULL if quiet else None)
    return curve


def main():
    # ML_CONTENT_CHECK names the tool; otherwise the first build folder that has it
    tool = os.environ.get("ML_CONTENT_CHECK") or next(
        (str(p) for p in sorted(ROOT.glob("build*/content-check")) if p.is_file()), None)
    write(ASSETS, TUNE, tool)
    if not tool:
        print("make_levels: run `content-check --write` to fill the derived lists", file=sys.stderr)


if __name__ == "__main__":
    main()
