#!/usr/bin/env python3
"""Fits the per-level factors of level_tune.json against the battle simulator.

    tools/levels/calibrate.py --build build-levels --battles 50

Level by level from the first: every distinct layout the level can take (factors from LOWEST to
HIGHEST, after the levels already fitted) is fought by `simulate` against the formation the economy
affords the modelled player (--spend 0.8 --unmerged 1), and the level keeps the factor of the layout
whose win rate comes nearest its aim (a miss on the hard side counting double, up to BAND on the
easy side not at all): the first ten levels won almost always, then a steady fall, boss levels a
notch under their neighbours. A level only depends on the levels before it, so one pass fits them
all; where even the weakest layout a normal level may take is far too hard (the modelled player's
lines have just merged into a few big units), the last levels are held at an earlier layout that
level still wins and fitted again. --from keeps the factors of the earlier levels. Whole tiers
leave the neighbours of a boss level off the curve, so a second pass with --bosses fits each boss
level again against the win rates of the two levels around it (a boss level changes no later
level). Run make_levels.py afterwards for the shipped layouts."""
import argparse
import json
import math
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[1]
sys.path.insert(0, str(HERE))
import make_levels  # noqa: E402

EASY = 10                 # levels 0 .. EASY - 1 are won almost always
EASY_WIN = 0.99
CURVE = [(10, 0.95), (30, 0.86), (60, 0.76), (109, 0.65)]   # aimed win rate of a normal level
BOSS_NOTCH = 0.11         # a boss level aims this much lower
BAND = 0.05
BACK_OFF = 0.15           # a normal level this far too hard at its floor makes the earlier ones weaker
WINDOW = 12               # ... among the last this many levels
BOSS_UNDER = 0.13         # with --bosses, a boss level aims this much under its neighbours' win rate
BOSS_FLOOR = 0.45         # ... but no lower than this
LOWEST, HIGHEST, RATIO = 0.5, 2.2, 1.025   # the factors tried


def aim(level):
    if level < EASY:
        return EASY_WIN
    win = CURVE[-1][1]
    for (l0, w0), (l1, w1) in zip(CURVE, CURVE[1:]):
        if level <= l1:
            win = w0 + (w1 - w0) * (level - l0) / (l1 - l0)
            break
    return win - (BOSS_NOTCH if (level + 1) % 5 == 0 else 0.0)


def simulate(tool, assets, level, battles, seed):
    """(win rate, seconds, survivors) of one level."""
    env = dict(os.environ, ML_ASSETS=str(assets))
    run = subprocess.run([str(tool), "--level", str(level), "--battles", str(battles), "--seed", str(seed),
                          "--spend", "0.8", "--unmerged", "1"], env=env, check=True, capture_output=True,
                         text=True)
    cells = run.stdout.splitlines()[1].split()
    return float(cells[1].rstrip("%")) / 100, float(cells[3]), float(cells[4])


def table(build, args):
    levels = [lv for lv in range(args.first, args.last + 1)
              if lv < args.dense or lv % args.every in (0, args.every - 1)]
    with ThreadPoolExecutor(args.jobs) as pool:
        rows = list(pool.map(lambda lv: simulate(build / "simulate", ROOT / "assets", lv, args.battles,
                                                 args.seed), levels))
    print(f"simulate --level L --battles {args.battles} --seed {args.seed} --spend 0.8 --unmerged 1, "
          "shipped layouts; level counted from 0 (shown in the game as level + 1)\n")
    print("| level | shown | boss | win rate | mean length (s) | survivors |")
    print("|---:|---:|:---:|---:|---:|---:|")
    for lv, (win, seconds, survivors) in zip(levels, rows):
        boss = "boss" if (lv + 1) % 5 == 0 else ""
        print(f"| {lv} | {lv + 1} | {boss} | {win:.1%} | {seconds:.1f} | {survivors:.2f} |")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build-levels", help="build folder with simulate and content-check")
    parser.add_argument("--battles", type=int, default=50)
    parser.add_argument("--seed", type=int, default=1000)
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--from", dest="first", type=int, default=1)
    parser.add_argument("--to", dest="last", type=int, default=make_levels.LEVELS - 1)
    parser.add_argument("--bosses", action="store_true",
                        help="fit only the boss levels --from .. --to, each a notch under its neighbours as shipped")
    parser.add_argument("--table", action="store_true",
                        help="only fight the shipped levels --from .. --to and print a Markdown table")
    parser.add_argument("--every", type=int, default=1, help="with --table, past --dense only levels n k and n k - 1")
    parser.add_argument("--dense", type=int, default=60, help="with --table, levels below it all shown")
    args = parser.parse_args()
    build = (ROOT / args.build).resolve()
    if args.table:
        table(build, args)
        return
    tune = json.loads(make_levels.TUNE_FILE.read_text())
    scale = (tune["scale"] + [tune["scale"][-1]] * make_levels.LEVELS)[:make_levels.LEVELS]
    factors = []
    f = LOWEST
    while f <= HIGHEST:
        factors.append(f)
        f *= RATIO
    with tempfile.TemporaryDirectory(prefix="ml-levels-") as scratch:
        copies = []
        for j in range(args.jobs):
            copy = pathlib.Path(scratch) / f"assets{j}"
            shutil.copytree(ROOT / "assets", copy)
            make_levels.write(copy, scale, build / "content-check", quiet=True)
            copies.append(copy)
        base = json.loads((copies[0] / "data/Managers/GridCreator.json").read_text())

        def fight(level, keys, more=()):
            """Simulated (win rate, seconds, survivors) of each layout (json of units) at `level`, then
            of each (level, layout) of `more`."""
            def one(j_key):
                j, (level, key) = j_key
                copy = copies[j]
                grid = json.loads(json.dumps(base))
                grid["levelDatas"][level]["doiHinh"] = make_levels.place(json.loads(key))
                path = copy / "data/Managers/GridCreator.json"
                path.write_text(json.dumps(grid, ensure_ascii=False, indent=1) + "\n")
                subprocess.run([str(build / "content-check"), "--write", "--assets", str(copy)], check=True,
                               stdout=subprocess.DEVNULL)
                return simulate(build / "simulate", copy, level, args.battles, args.seed)

            pairs = [(level, key) for key in keys] + list(more)
            results = []
            for start in range(0, len(pairs), args.jobs):
                with ThreadPoolExecutor(args.jobs) as pool:
                    results += list(pool.map(one, enumerate(pairs[start:start + args.jobs])))
            return results

        chosen = {}       # level -> its units
        ceiling = {}      # level -> the most strength it may have (set when a later level backs off)
        backed = set()    # levels that already made the earlier ones weaker
        level = 0
        previous, previous_units = 0.0, None
        while level < make_levels.LEVELS:
            boss = (level + 1) % 5 == 0
            if level < args.first or level > args.last or (args.bosses and not boss):
                units = make_levels.level_units(level, scale[level], previous, previous_units)
            else:
                layouts = {}   # layout -> the factors that give it
                for f in factors:
                    units = make_levels.level_units(level, f, previous, previous_units)
                    if boss or make_levels.strength(units) <= ceiling.get(level, math.inf) + 1e-9:
                        layouts.setdefault(json.dumps(units), []).append(f)
                keys = list(layouts)
                goal = aim(level)
                if args.bosses:
                    # the boss against its neighbours as they are: a notch under both
                    more = [(level - 1, json.dumps(chosen[level - 1]))]
                    if level + 1 < make_levels.LEVELS:
                        more.append((level + 1, json.dumps(make_levels.level_units(
                            level + 1, scale[level + 1], previous, previous_units))))
                    results = fight(level, keys, more)
                    around = [r[0] for r in results[len(keys):]]
                    results = results[:len(keys)]
                    goal = max(BOSS_FLOOR, sum(around) / len(around) - BOSS_UNDER)
                else:
                    results = fight(level, keys)

                def score(i):
                    # up to BAND easier than the aim is as good as the aim; too hard counts double, as
                    # a strong level raises the floor of every later one
                    fs = layouts[keys[i]]
                    miss = results[i][0] - goal
                    return round(max(miss - BAND, -2 * miss, 0), 6), abs(fs[len(fs) // 2] - 1.0)

                best = min(range(len(keys)), key=score)
                win = results[best][0]
                if not boss and win < goal - BACK_OFF and level not in backed:
                    # Even the weakest layout the floor allows is too hard (the modelled player's
                    # lines have just merged into a few big units): the earlier levels stop at the
                    # strongest of their layouts this level still wins often enough.
                    backed.add(level)
                    earlier = [lv for lv in range(max(args.first, level - WINDOW), level)
                               if (lv + 1) % 5 != 0 and make_levels.strength(chosen[lv]) < previous - 1e-9]
                    olds = list(dict.fromkeys(json.dumps(chosen[lv]) for lv in earlier))
                    if olds:
                        old_results = fight(level, olds)
                        fits = [i for i, r in enumerate(old_results) if r[0] >= goal]
                        pick = max(fits, key=lambda i: make_levels.strength(json.loads(olds[i]))) if fits else \
                            max(range(len(olds)), key=lambda i: old_results[i][0])
                        cap = make_levels.strength(json.loads(olds[pick]))
                        restart = min(lv for lv in earlier if json.dumps(chosen[lv]) == olds[pick]) + 1
                        for lv in range(restart, level + 1):
                            ceiling[lv] = min(ceiling.get(lv, math.inf), cap)
                        print(f"{level:4} too hard ({win:.0%}) at the floor: levels {restart} .. {level} "
                              f"at most {cap:.1f}", flush=True)
                        level = restart
                        previous, previous_units = 0.0, None
                        for lv in range(level):
                            u = chosen[lv]
                            if (lv + 1) % 5 != 0:
                                previous, previous_units = make_levels.strength(u), u
                        continue
                fs = layouts[keys[best]]
                scale[level] = fs[len(fs) // 2]
                units = json.loads(keys[best])
                win, seconds, survivors = results[best]
                print(f"{level:4} aim {goal:4.0%} win {win:4.0%} {seconds:5.1f}s {survivors:5.2f} "
                      f"strength {make_levels.strength(units):7.1f} factor {scale[level]:.3f} "
                      f"({len(keys)} layouts: " + " ".join(f"{r[0]:.0%}" for r in results) + ")", flush=True)
                tune["scale"] = [round(x, 4) for x in scale]
                make_levels.TUNE_FILE.write_text(json.dumps(tune, indent=1) + "\n")
            chosen[level] = units
            base["levelDatas"][level]["doiHinh"] = make_levels.place(units)
            if not boss:
                previous, previous_units = make_levels.strength(units), units
            level += 1


if __name__ == "__main__":
    main()
