#!/usr/bin/env python3
"""Writes the level layouts of "Managers/GridCreator" (assets/data/Managers/GridCreator.json).

Strength of a formation = sum over its units of sqrt(baseHP x baseAtk), read from
CharacterDataManager.json, in tier-one melee units: it doubles per tier, so two units of tier k
weigh as much as one of tier k+1 (which beats them, see the balance notes). The level curve is the
list of strengths in level_tune.json, one per normal level (counted from 0), which
tools/levels/calibrate.py fits against the campaign of the battle simulator; this script only turns
each strength into a layout. Level 0 is one tier-one melee unit. A normal level never gets weaker
than the one before. Every fifth level (level + 1 a multiple of 5) carries a boss, one melee unit a
tier above the rest, which the game enlarges; from MILD_BOSS_FROM the boss stands just one tier over
its escorts and has BOSS_FEWER units fewer. A boss level is always stronger than the level before.
Bonus levels give the player a chain of equal units for the merge line (never more than the tiers
left above them) against a formation of a share of the strength of the unit the line makes (the
unit of the chain's length as its tier, whatever the tier of the chained units); the shares are in
level_tune.json too.

Only the authored lists are written here; the derived lists (merge orders, boss levels, goldMerge)
come from `content-check --write`, which this script runs when the tool is built."""
import json
import math
import os
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
# ML_ASSETS writes another copy of the content (the calibration works on scratch copies)
ASSETS = pathlib.Path(os.environ.get("ML_ASSETS") or ROOT / "assets")
DATA = ASSETS / "data" / "Managers"
TUNE_FILE = pathlib.Path(__file__).resolve().parent / "level_tune.json"

LEVELS = 110          # normal levels authored (0 .. LEVELS - 1)
MILD_BOSS_FROM = 10   # from this level a boss stands one tier over its escorts ...
BOSS_FEWER = 2        # ... with this many units fewer than a normal level of its strength
BONUS_FIRST, BONUS_STEP = 3, 7   # bonus levels 3, 10, 17, ... (the authoring tool steps by 7)
BONUS_SHARE = 0.5     # a bonus level's enemies, as a share of the merged unit, until fitted
BONUS_ENEMIES = 2

FRONT = [(2, 3), (1, 3), (3, 3), (0, 3), (4, 3)]   # nearest the player first, centre out
MIDDLE = [(2, 4), (1, 4), (3, 4), (0, 4), (4, 4)]
BACK = [(2, 5), (1, 5), (3, 5), (0, 5), (4, 5)]


def load_tune():
    """The curve: strength per normal level, and the bonus levels' shares (keyed by level)."""
    if not TUNE_FILE.exists():
        return [], {}
    tune = json.loads(TUNE_FILE.read_text())
    return [float(x) for x in tune.get("strength", [])], \
        {int(k): float(v) for k, v in tune.get("bonusShare", {}).items()}


def save_tune(strengths, shares):
    TUNE_FILE.write_text(json.dumps({
        "about": "the level curve: enemy strength per normal level (counted from 0) in tier-one melee "
                 "units, and the bonus levels' enemies as a share of the unit their merge line makes; "
                 "fitted by calibrate.py against the simulator's campaign",
        "strength": [round(s, 3) for s in strengths],
        "bonusShare": {str(k): round(v, 3) for k, v in sorted(shares.items())}}, indent=1) + "\n")


def load_strengths():
    config = json.loads((DATA / "CharacterDataManager.json").read_text())
    melee = [math.sqrt(e["baseHP"] * e["baseAtk"]) for e in config["meelesMergerOrder"]]
    ranged = [math.sqrt(e["baseHP"] * e["baseAtk"]) for e in config["rangesMergerOrder"]]
    unit = melee[0]
    return [m / unit for m in melee], [r / unit for r in ranged]


MELEE, RANGED = load_strengths()


def is_boss(level):
    return (level + 1) % 5 == 0


def unit_name(kind, tier):
    return f"Danh_Gan_{tier + 1}" if kind == "m" else f"Danh_Xa_{tier + 1}"


def strength(units):
    return sum((MELEE if u[0] == "m" else RANGED)[u[1]] for u in units)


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


def weight(unit):
    return (MELEE if unit[0] == "m" else RANGED)[unit[1]]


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
            if strength(crowd) + weight([k, t + 1]) - weight([k, t]) <= target:
                crowd[i][1] += 1
                break
        else:
            break
    return units + refine(crowd, target, cap)


def refine(crowd, target, cap):
    """Whole tiers of an even crowd leave up to one unit's tier short of the target; raising one
    unit while lowering another (or two) closes that gap in finer steps, down to a tier-one unit,
    so that neighbouring levels can differ by less than a tier of one unit."""
    crowd = [list(u) for u in crowd]
    total = strength(crowd)
    while crowd:
        best, best_total = None, total
        for up in range(len(crowd)):
            k, t = crowd[up]
            if t >= cap:
                continue
            raise_by = weight([k, t + 1]) - weight([k, t])
            drops = {d: weight(crowd[d]) - weight([crowd[d][0], crowd[d][1] - 1])
                     for d in range(len(crowd)) if d != up and crowd[d][1] > 0}
            options = [((), 0.0)] + [((d,), drop) for d, drop in drops.items()]
            options += [((d, e), drops[d] + drops[e]) for d in drops for e in drops if d < e]
            for downs, lower_by in options:
                after = total + raise_by - lower_by
                if best_total + 1e-9 < after <= target + 1e-9:
                    best, best_total = (up, downs), after
        if best is None:
            return crowd
        up, downs = best
        crowd[up][1] += 1
        for d in downs:
            crowd[d][1] -= 1
        total = best_total
    return crowd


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


def build(level, target, low):
    """The formation nearest target of the usual unit count, one fewer or up to two more, whose
    strength is at least low (above it on a boss level); None when whole tiers leave none."""
    boss = is_boss(level)
    usual = unit_count(level, target)
    mild = boss and level >= MILD_BOSS_FROM
    if mild:
        usual = max(2, usual - BOSS_FEWER)
    ranged_share = 0.0 if level < 2 else min(0.45, 0.2 + level * 0.004)
    aims = [target * 1.01 ** i for i in range(-4, 30)]
    best, best_score = None, None
    for count in range(max(2, usual - 1), min(15, usual + 2) + 1):
        for aim in aims:
            units = formation(aim, count, ranged_share, boss, mild)
            s = strength(units)
            if s <= low + 1e-9 if boss else s < low - 1e-9:
                continue
            score = abs(s - target) + 0.05 * target * abs(count - usual)
            if best is None or score < best_score - 1e-9:
                best, best_score = units, score
    return best


def level_units(level, target, previous_units):
    """Level `level` at strength `target`, after the normal level `previous_units` (None before the
    first): never weaker than it, and a boss level always stronger; the same layout again where
    whole tiers leave nothing nearer."""
    if level == 0:
        return [["m", 0]]
    previous = strength(previous_units) if previous_units else 0.0
    units = build(level, max(target, previous), previous)
    return units or [list(u) for u in previous_units]


def normal_levels(strengths):
    """(entry, units) of every normal level; levels past the curve keep its last strength."""
    out, previous_units = [], None
    for level in range(LEVELS):
        target = strengths[level] if level < len(strengths) else strengths[-1] if strengths else 1.0
        units = level_units(level, target, previous_units)
        if not is_boss(level):
            previous_units = units
        out.append(({"level": level, "doiHinh": place(units)}, units))
    return out


def bonus_chain(level):
    """The player's chain on bonus level `level`: (kind, tier, length); merged it makes the unit of
    tier `length` (counted from 1), whatever `tier` is."""
    index = (level - BONUS_FIRST) // BONUS_STEP
    kind = "m" if index % 2 == 0 else "r"
    chain = min(3 + index // 2, 6)
    tier = min(index // 3, chain - 2)  # the merge still lifts them a tier or more
    return kind, tier, chain


def bonus_level(level, share):
    kind, tier, chain = bonus_chain(level)
    player = [(kind, tier)] * chain
    merged = (MELEE if kind == "m" else RANGED)[chain - 1]
    # few enemies: every hit a unit takes restarts its hit reaction, so a crowd would hold the one
    # merged unit in it however strong it is
    enemy = formation(max(merged * share, MELEE[0]), BONUS_ENEMIES, 0.3, False)
    ids, slots = [], []
    row0 = [(x, 1) for x in (0, 1, 2, 3, 4)] + [(x, 0) for x in (0, 1, 2, 3, 4)]
    for (k, t), (x, y) in zip(player, row0):
        ids.append(unit_name(k, t))
        slots.append({"x": x, "y": y})
    enemy_side = place(enemy)
    ids += enemy_side["quanIDs"]
    slots += enemy_side["quanSlots"]
    return {"level": level, "isLevelBoss": is_boss(level),
            "levelBonusDoiHinh": {"quanIDs": ids, "quanSlots": slots}}


def bonus_levels():
    return list(range(BONUS_FIRST, LEVELS, BONUS_STEP))


def write(assets, strengths, shares, tool=None, quiet=False):
    """Writes the layouts into the content folder `assets`, then the derived lists with `tool`
    (content-check) when given."""
    path = assets / "data" / "Managers" / "GridCreator.json"
    registry = json.loads(path.read_text()) if path.exists() else {}
    levels, curve = [], []
    for level, (data, units) in enumerate(normal_levels(strengths)):
        levels.append(data)
        curve.append((level, len(units), max(u[1] for u in units) + 1, strength(units)))
    bonus = [bonus_level(level, shares.get(level, BONUS_SHARE)) for level in bonus_levels()]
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
    strengths, shares = load_tune()
    write(ASSETS, strengths, shares, tool)
    if not tool:
        print("make_levels: run `content-check --write` to fill the derived lists", file=sys.stderr)


if __name__ == "__main__":
    main()
