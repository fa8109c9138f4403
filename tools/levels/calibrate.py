#!/usr/bin/env python3
"""Fits the level curve of level_tune.json against the battle simulator's campaign.

    tools/levels/calibrate.py --build build --runs 96 --battles 3 --jobs 6 --seed 1000

Level by level from the first, the modelled players of a campaign (simulate's runs, kept in a
scratch folder) stand at the level with whatever the levels before left them: their formation,
gold, prices and skills. A ladder of enemy strengths the level may take (from the level before up
to JUMP above it, a boss level up to BOSS_JUMP) is made into layouts by make_levels, and every
run's first try at each layout is fought (`simulate --level L --states`, --battles times with
other seeds); a second, finer ladder between the two rungs around the aim follows. The win rates
of both, made non-increasing in the strength by pooling neighbours that disagree, say where the
level meets its aim: the first ten levels won almost always, then a steady fall, boss levels a
notch under, and never more than STEP from the first-try rate the last normal level reached. The
level takes the layout whose own win rate is nearest that aim. Then the runs
play the level, as often as each needs to win it, and go on to the next. A level depends only on
the levels before it, so one pass fits them all; --from keeps the earlier levels (their campaign
is played again to reach the first one fitted).

--bonus fits the bonus levels instead: each takes, one step back, the largest share of the strength
of the unit its merge line makes that the line (and every weaker share) still beats BONUS_WIN of
the time. --table plays a campaign through the shipped levels and prints its Markdown table
(check it on a seed other than the fit's). --extend LAST continues the curve past LAST in a
straight line, for levels not fitted yet. The fit writes the shipped layouts when it ends
(make_levels.py writes them from level_tune.json).

Every simulate run is split by the runs it plays (--first-run, CHUNK runs a process, each run
playing as among all the others), so a ladder of layouts keeps every core busy. The runs go to a
pool of --jobs threads on this machine, or with --parallel to GNU parallel, which may hand them to
other hosts (--sshlogin, as parallel takes it; ':' is this machine): every host must have the build
and see the scratch folder (--scratch, e.g. a shared file system) at the same paths. Both give the
same figures for the same seeds."""
import argparse
import json
import math
import os
import pathlib
import shlex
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
EASY_WIN, EASY_BOSS_WIN = 0.99, 0.97
CURVE = [(10, 0.95), (30, 0.86), (60, 0.77), (109, 0.68)]   # aimed first-try win rate of a normal level
BOSS_NOTCH = 0.10         # a boss level aims this much lower
JUMP, BOSS_JUMP = 1.45, 1.6  # a level at most this much stronger than the normal level before
RUNGS = 9                 # strengths tried per level in each of two ladders
STEP = 0.12               # a level aims at most this far from the first-try rate its normal neighbour reached
STUCK_TRIES, STUCK_MARGIN = 4, 0.15  # layouts tried where runs get stuck, at most this far under the aim
BONUS_WIN = 0.9
BONUS_SHARES = [0.2 * 1.1 ** i for i in range(20)]
CHUNK = 12                # runs one simulate process plays


def default_scratch():
    """Memory when the machine offers it (/dev/shm): every battle saves its profile a few times
    over, and on a disk those writes cost more than the battles."""
    shm = pathlib.Path("/dev/shm")
    return shm if shm.is_dir() and os.access(shm, os.W_OK) else pathlib.Path(tempfile.gettempdir())


def aim(level):
    boss = make_levels.is_boss(level)
    if level < EASY:
        return EASY_BOSS_WIN if boss else EASY_WIN
    win = CURVE[-1][1]
    for (l0, w0), (l1, w1) in zip(CURVE, CURVE[1:]):
        if level <= l1:
            win = w0 + (w1 - w0) * (level - l0) / (l1 - l0)
            break
    return win - (BOSS_NOTCH if boss else 0.0)


COUNTS = ("runs", "battles", "wins", "firstWins", "draws", "stuck")
MEANS = {"seconds": "battles", "survivors": "battles", "enemies": "battles",
         "gold": "runs", "worth": "runs", "videos": "runs"}


def merge(parts):
    """The per-level figures of one simulate run over all its runs, from those of its parts (each
    a disjoint set of runs): counts add up, means are weighted by what they are means of."""
    merged = {}
    for part in parts:
        for level, entry in part.items():
            merged.setdefault(level, []).append(entry)
    out = {}
    for level, entries in merged.items():
        total = {"level": level}
        for key in COUNTS:
            total[key] = sum(e.get(key, 0) for e in entries)
        for key, over in MEANS.items():
            weight = sum(e.get(over, 0) for e in entries)
            total[key] = sum(e.get(key, 0) * e.get(over, 0) for e in entries) / weight if weight else 0
        out[level] = total
    return out


class Simulator:
    """simulate and content-check of a build folder, on content folders of their own. Runs of
    simulate go to a thread pool, or to GNU parallel (`parallel`: a list of --sshlogin values, empty
    for this machine alone)."""

    def __init__(self, build, seed, jobs=8, parallel=None, scratch=None, chunk=CHUNK):
        self.simulate, self.check, self.seed = build / "simulate", build / "content-check", seed
        self.jobs, self.parallel, self.chunk = jobs, parallel, chunk
        self.scratch = pathlib.Path(scratch) if scratch else default_scratch()

    def run(self, assets, *args, runs=None):
        """The per-level figures (simulate --json) of simulate on `assets` (its `runs` split over
        processes)."""
        return self.run_all([(assets, args, runs)])[0]

    def run_all(self, tasks):
        """run() of every (assets, args, runs) in `tasks`, all at once; a task may name a seed of its
        own as a fourth item."""
        pieces = []   # (task index, assets, args, seed)
        for t, (assets, args, runs, *seed) in enumerate(tasks):
            seed = seed[0] if seed else self.seed
            if runs is None:
                pieces.append((t, assets, list(args), seed))
            else:
                for first in range(0, runs, self.chunk):
                    pieces.append((t, assets, [*args, "--first-run", first, "--runs", min(self.chunk, runs - first)],
                                   seed))
        with tempfile.TemporaryDirectory(prefix="ml-levels-out-", dir=self.scratch) as out:
            outs = [pathlib.Path(out) / f"{i}.json" for i in range(len(pieces))]
            commands = [(assets, [str(self.simulate), *map(str, args), "--seed", str(seed), "--json", str(o)])
                        for (_, assets, args, seed), o in zip(pieces, outs)]
            if self.parallel is None:
                def one(command):
                    assets, argv = command
                    subprocess.run(argv, env=dict(os.environ, ML_ASSETS=str(assets), TMPDIR=str(self.scratch)),
                                   check=True, stdout=subprocess.DEVNULL)
                with ThreadPoolExecutor(self.jobs) as pool:
                    list(pool.map(one, commands))
            else:
                # One shell line a run, its words quoted: folder names reach no shell unquoted.
                lines = "".join(f"ML_ASSETS={shlex.quote(str(assets))} TMPDIR={shlex.quote(str(self.scratch))} " +
                                " ".join(map(shlex.quote, argv)) + " > /dev/null\n" for assets, argv in commands)
                hosts = [word for login in self.parallel for word in ("--sshlogin", login)]
                subprocess.run(["parallel", "--jobs", str(self.jobs), "--halt", "now,fail=1", *hosts],
                               input=lines, text=True, check=True)
            figures = [{e["level"]: e for e in json.loads(o.read_text())["levels"]} for o in outs]
        parts = [[] for _ in tasks]
        for (t, _, _, _), f in zip(pieces, figures):
            parts[t].append(f)
        return [merge(p) for p in parts]

    def write(self, assets, grid):
        path = assets / "data/Managers/GridCreator.json"
        path.write_text(json.dumps(grid, ensure_ascii=False, indent=1) + "\n")
        subprocess.run([str(self.check), "--write", "--assets", str(assets)], check=True,
                       stdout=subprocess.DEVNULL)

    def layouts(self, copies, grid, changes):
        """Each of `changes` (functions that change a copy of `grid`) written into a content folder
        of its own among `copies`; the folders."""
        assert len(changes) <= len(copies), "more layouts than content copies"

        def one(item):
            copy, change = item
            trial = json.loads(json.dumps(grid))
            change(trial)
            self.write(copy, trial)
            return copy
        with ThreadPoolExecutor(self.jobs) as pool:
            return list(pool.map(one, zip(copies, changes)))


def copies_of_assets(scratch, name, count):
    """`count` scratch copies of the content."""
    out = []
    for j in range(count):
        copy = scratch / f"{name}{j}"
        shutil.copytree(ROOT / "assets", copy)
        out.append(copy)
    return out


def first_try(figures):
    """The first-try win rate in one level's figures (simulate --json)."""
    return figures.get("firstWins", 0) / max(1, figures.get("runs", 0))


def non_increasing(points):
    """points (strength, wins, battles) sorted by strength -> the pooled win rate at each point,
    non-increasing in the strength (pool adjacent violators)."""
    blocks = []   # [wins, battles, count]
    for _, wins, battles in points:
        blocks.append([wins, battles, 1])
        while len(blocks) > 1 and blocks[-2][0] / blocks[-2][1] < blocks[-1][0] / blocks[-1][1]:
            w, b, c = blocks.pop()
            blocks[-1][0] += w
            blocks[-1][1] += b
            blocks[-1][2] += c
    rates = []
    for w, b, c in blocks:
        rates += [w / b] * c
    return rates


def crossing(points, goal):
    """The strength where the pooled win rate falls to `goal`, interpolated in log strength; the
    first point when even it is under the goal, the last when every point is over it."""
    rates = non_increasing(points)
    if rates[0] <= goal:
        return points[0][0]
    for (s0, _, _), (s1, _, _), r0, r1 in zip(points, points[1:], rates, rates[1:]):
        if r1 <= goal < r0:
            t = (r0 - goal) / (r0 - r1)
            return math.exp(math.log(s0) + t * (math.log(s1) - math.log(s0)))
    return points[-1][0]


def ladder(level, previous_units, low, high, rungs, known=()):
    """The layouts the level takes at `rungs` strengths from low to high (geometric), as (target,
    units), one per layout and none of `known` (json of units)."""
    layouts = {}
    for i in range(rungs):
        target = low * (high / low) ** (i / max(1, rungs - 1))
        units = make_levels.level_units(level, target, previous_units)
        key = json.dumps(units)
        if key not in known:
            layouts.setdefault(key, (target, units))
    return list(layouts.values())


def fit_levels(sim, args, strengths, shares, scratch):
    first, last = args.first, min(args.last, make_levels.LEVELS - 1)
    strengths = (strengths + [strengths[-1]] * make_levels.LEVELS)[:make_levels.LEVELS]
    copies = copies_of_assets(scratch, "assets", RUNGS)
    live = scratch / "live"
    shutil.copytree(ROOT / "assets", live)
    make_levels.write(live, strengths, shares, sim.check, quiet=True)
    states = scratch / "states"
    reached = {}   # first-try win rate of the normal levels as fitted (or kept)
    if first > 0:
        kept = sim.run(live, "--to", first - 1, "--states", states, runs=args.runs)
        reached = {lv: first_try(r) for lv, r in kept.items() if not make_levels.is_boss(lv)}
    grid = json.loads((live / "data/Managers/GridCreator.json").read_text())
    previous_units = None
    for level in range(first):
        units = make_levels.level_units(level, strengths[level], previous_units)
        if not make_levels.is_boss(level):
            previous_units = units

    def probe(level, layouts):
        """Every run's first tries at each of `layouts` (units): their figures at the level."""
        def change(units):
            def put(trial):
                trial["levelDatas"][level]["doiHinh"] = make_levels.place(units)
            return put
        folders = sim.layouts(copies, grid, [change(units) for units in layouts])
        return [r[level] for r in sim.run_all([(folder, ("--level", level, "--states", states, "--battles",
                                                          args.battles), args.runs) for folder in folders])]

    for level in range(first, last + 1):
        goal = aim(level)
        # Where the layouts of the window lie far apart in difficulty, the nearest to the aim can be
        # far from the level before: the aim stays within STEP of what the last normal level reached
        # (a notch under it on a boss level), so that the curve moves on in steps a player feels.
        earlier = [lv for lv in reached if lv < level]
        if level >= EASY and earlier:
            near = reached[max(earlier)] - (BOSS_NOTCH if make_levels.is_boss(level) else 0.0)
            goal = min(max(goal, near - STEP), near + STEP)
        if level == 0:
            steps, rates, order = [(1.0, make_levels.level_units(0, 1.0, None))], [1.0], [0]
            note = "the tutorial's battle"
        else:
            # a coarse ladder over the whole window, then a fine one between the rungs around the aim
            previous = make_levels.strength(previous_units)
            top = max(previous * (BOSS_JUMP if make_levels.is_boss(level) else JUMP),
                      previous + make_levels.MELEE[0])
            steps, points = [], []
            for stage in range(2):
                if stage == 0:
                    new = ladder(level, previous_units, previous, top, RUNGS)
                else:
                    below = max((p[0] for p in points if p[0] <= want), default=points[0][0])
                    above = min((p[0] for p in points if p[0] > want), default=points[-1][0])
                    new = ladder(level, previous_units, below, above, RUNGS,
                                 {json.dumps(u) for _, u in steps})
                results = probe(level, [units for _, units in new])
                steps += new
                points += [(make_levels.strength(u), r["firstWins"], max(1, r["runs"])) for (_, u), r in
                           zip(new, results)]
                by_strength = sorted(range(len(steps)), key=lambda i: points[i][0])
                steps, points = [steps[i] for i in by_strength], [points[i] for i in by_strength]
                want = crossing(points, goal)
            # the layout whose own win rate is nearest the aim (layouts of one strength differ in
            # shape, and so in difficulty), a miss on the hard side counting half again: it raises the
            # floor of every later level
            rates = [wins / battles for _, wins, battles in points]
            order = sorted(range(len(steps)), key=lambda i: (abs(rates[i] - goal) * (1.5 if rates[i] < goal else 1),
                                                              abs(math.log(points[i][0] / want))))
            note = " ".join(f"{p[1] / p[2]:.0%}" for p in points)
        # A layout that some run cannot beat in --max-tries is a dead end, whatever its first tries
        # say: the runs fight the next layout in order of preference instead (none much harder than
        # the aim), from where they stood, and where every one leaves a run stuck, the one that
        # leaves the fewest.
        before = scratch / "states-before"
        shutil.rmtree(before, ignore_errors=True)
        if states.exists():
            shutil.copytree(states, before)

        def play(i):
            grid["levelDatas"][level]["doiHinh"] = make_levels.place(steps[i][1])
            sim.write(live, grid)
            return sim.run(live, "--to", level, "--states", states, runs=args.runs).get(level, {})

        candidates = [i for i in order if rates[i] >= goal - STUCK_MARGIN][:STUCK_TRIES] or order[:1]
        fewest = None
        for i in candidates:
            r = play(i)
            if fewest is None or r.get("stuck", 0) < fewest[0]:
                fewest = (r.get("stuck", 0), i)
            if r.get("stuck", 0) == 0:
                break
            print(f"{level:4} strength {make_levels.strength(steps[i][1]):7.1f}: {r['stuck']} runs stuck", flush=True)
            shutil.rmtree(states, ignore_errors=True)
            if before.exists():
                shutil.copytree(before, states)
        else:
            i = fewest[1]
            r = play(i)
        target, units = steps[i]
        strengths[level] = target
        battles = max(1, r.get("battles", 0))
        print(f"{level:4} aim {goal:4.0%} first {first_try(r):4.0%} "
              f"all {r.get('wins', 0) / battles:4.0%} {r.get('seconds', 0):5.1f}s "
              f"strength {make_levels.strength(units):7.1f} worth {r.get('worth', 0):6.1f} "
              f"stuck {r.get('stuck', 0)} ({note})", flush=True)
        if not make_levels.is_boss(level):
            previous_units = units
            reached[level] = first_try(r)
        make_levels.save_tune(strengths, shares)
    return strengths


def fit_bonus(sim, args, strengths, shares, scratch):
    copies = copies_of_assets(scratch, "bonus", len(BONUS_SHARES))
    base = scratch / "bonus-base"
    shutil.copytree(ROOT / "assets", base)
    make_levels.write(base, strengths, shares, sim.check, quiet=True)
    grid = json.loads((base / "data/Managers/GridCreator.json").read_text())

    def fight(level, shares):
        """The bonus level's battles at each of `shares`: their figures."""
        def change(share):
            def put(trial):
                trial["levelBonusDatas"] = [make_levels.bonus_level(lv, share) if lv == level else entry
                                            for lv, entry in zip(make_levels.bonus_levels(), grid["levelBonusDatas"])]
            return put
        folders = sim.layouts(copies, grid, [change(share) for share in shares])
        return [r[level] for r in sim.run_all([(folder, ("--bonus", level, "--battles", args.battles), None)
                                               for folder in folders])]

    for level in make_levels.bonus_levels():
        if not args.first <= level <= args.last:
            continue
        results = fight(level, BONUS_SHARES)
        rates = [r["wins"] / max(1, r["battles"]) for r in results]
        # the last share before the first that the line fails, one step back for the luck of a battle
        passed = next((i for i, rate in enumerate(rates) if rate < BONUS_WIN), len(rates))
        shares[level] = BONUS_SHARES[max(0, passed - 2)]
        print(f"bonus {level:4} share {shares[level]:.2f} (" + " ".join(f"{r:.0%}" for r in rates) + ")", flush=True)
        make_levels.save_tune(strengths, shares)
    return shares


def shipped_units(level):
    """The enemy units (kind, tier) of shipped normal level `level`."""
    grid = json.loads((ROOT / "assets/data/Managers/GridCreator.json").read_text())
    entry = next(e for e in grid["levelDatas"] if e["level"] == level)
    return [["m" if name.startswith("Danh_Gan_") else "r", int(name.rsplit("_", 1)[1]) - 1]
            for name in entry["doiHinh"]["quanIDs"]]


def table(sim, args):
    seeds = [int(seed) for seed in args.seeds.split(",")] if args.seeds else [args.seed]

    def pooled(*extra):
        """simulate's figures over every seed of the check, their runs pooled."""
        return merge(sim.run_all([(ROOT / "assets", ("--to", args.last, *extra), args.runs, seed) for seed in seeds]))
    played = pooled()
    low = pooled("--merge-up-to", args.low_tier) if args.low_tier else {}
    command = f"simulate --to {args.last} --runs {args.runs} --seed {','.join(map(str, seeds))}"
    print(f"`{command}`" + (f" and `{command} --merge-up-to {args.low_tier}`" if low else "") +
          (f", the {len(seeds)} seeds' runs pooled" if len(seeds) > 1 else "") +
          " on the shipped layouts; level counted from 0 (the game shows level + 1); enemy strength in "
          "tier-one melee units; win rate of all battles fought at the level (a lost level is fought "
          "again) and of the first tries; jump: the first-try change from the level before, in points; "
          "under: a boss level's first try under the level before and the level after\n")
    low_head = f" first try, merging to tier {args.low_tier} |" if low else ""
    print("| level | shown | boss | enemy units | top tier | enemy strength | win rate | first try | jump | under |" +
          low_head + " mean length (s) | stuck |")
    print("|---:|---:|:---:|---:|---:|---:|---:|---:|---:|---:|" + ("---:|" if low else "") + "---:|---:|")
    rate = {level: 100 * first_try(r) for level, r in played.items()}
    for level, r in sorted(played.items()):
        if level < args.dense or level % args.every in (0, args.every - 1):
            boss = "boss" if make_levels.is_boss(level) else ""
            units = shipped_units(level)
            jump = f"{rate[level] - rate[level - 1]:+.0f}" if level - 1 in rate else ""
            under = " / ".join(f"{rate[n] - rate[level]:.0f}" for n in (level - 1, level + 1) if n in rate) if boss else ""
            cell = ""
            if low:
                lr = low.get(level)
                cell = f" {first_try(lr):.0%} ({lr['runs']}) |" if lr else " (none left) |"
            print(f"| {level} | {level + 1} | {boss} | {len(units)} | {max(u[1] for u in units) + 1} | "
                  f"{make_levels.strength(units):.1f} | {r['wins'] / max(1, r['battles']):.0%} | "
                  f"{first_try(r):.0%} | {jump} | {under} |{cell} {r['seconds']:.1f} | {r['stuck']} |")
    jumps = [(abs(rate[lv] - rate[lv - 1]), lv) for lv in rate if lv - 1 in rate]
    # Shown levels 1-14 are won almost always, their bosses too: the boss notch is measured past them.
    unders = [(rate[n] - rate[lv], lv) for lv in rate if make_levels.is_boss(lv) and lv >= 14
              for n in (lv - 1, lv + 1) if n in rate] or [(0, 0)]
    print(f"\nlargest jump {max(jumps)[0]:.0f} points (level {max(jumps)[1]}); boss levels from shown 15 "
          f"{min(unders)[0]:.0f} (level {min(unders)[1]}) to {max(unders)[0]:.0f} (level {max(unders)[1]}) points "
          f"under their neighbours; {sum(r['stuck'] for r in played.values())} runs stuck; shown levels 1-14 "
          f"won at least {min(rate[lv] for lv in range(14) if lv in rate):.0f}% on the first try")


def extend(strengths, last):
    """Levels past `last` (not fitted yet) continue the fitted curve in a straight line: each level
    ten before it plus the mean rise over ten levels of the last twenty fitted; boss levels follow
    boss levels, as they lie ten apart too."""
    strengths = (strengths + [strengths[-1]] * make_levels.LEVELS)[:make_levels.LEVELS]
    rise = (sum(strengths[last - 9:last + 1]) - sum(strengths[last - 19:last - 9])) / 100
    for level in range(last + 1, make_levels.LEVELS):
        strengths[level] = strengths[level - 10] + 10 * max(0.0, rise)
    return strengths


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build", help="build folder with simulate and content-check")
    parser.add_argument("--runs", type=int, default=48, help="modelled players of the campaign")
    parser.add_argument("--battles", type=int, default=3, help="first tries per run and layout")
    parser.add_argument("--seed", type=int, default=1000)
    parser.add_argument("--jobs", type=int, default=8, help="simulate runs at a time (per host with --parallel)")
    parser.add_argument("--parallel", action="store_true", help="hand the simulate runs to GNU parallel")
    parser.add_argument("--sshlogin", action="append", default=[],
                        help="with --parallel, a host to run on (as parallel takes it; ':' is this machine)")
    parser.add_argument("--scratch", help="scratch folder, by default /dev/shm where there is one (with "
                        "--sshlogin, one every host sees at this path)")
    parser.add_argument("--from", dest="first", type=int, default=0)
    parser.add_argument("--to", dest="last", type=int, default=make_levels.LEVELS - 1)
    parser.add_argument("--bonus", action="store_true", help="fit the bonus levels --from .. --to")
    parser.add_argument("--table", action="store_true",
                        help="play a campaign through --to on the shipped levels and print a Markdown table")
    parser.add_argument("--seeds", help="with --table, seeds to pool (e.g. 7,8,9,10), instead of --seed")
    parser.add_argument("--every", type=int, default=1, help="with --table, past --dense only levels n k and n k - 1")
    parser.add_argument("--dense", type=int, default=60, help="with --table, levels below it all shown")
    parser.add_argument("--low-tier", type=int, default=0,
                        help="with --table, also the first tries of players who merge no higher than this tier")
    parser.add_argument("--extend", type=int, metavar="LAST",
                        help="write the levels past LAST as a straight continuation of the fitted curve")
    args = parser.parse_args()
    sim = Simulator((ROOT / args.build).resolve(), args.seed, args.jobs,
                    (args.sshlogin or [":"]) if args.parallel else None, args.scratch)
    if args.table:
        table(sim, args)
        return
    strengths, shares = make_levels.load_tune()
    if args.extend is not None:
        strengths = extend(strengths, args.extend)
        make_levels.save_tune(strengths, shares)
        make_levels.write(make_levels.ASSETS, strengths, shares, sim.check, quiet=True)
        return
    with tempfile.TemporaryDirectory(prefix="ml-levels-", dir=sim.scratch) as scratch:
        if args.bonus:
            shares = fit_bonus(sim, args, strengths, shares, pathlib.Path(scratch))
        else:
            strengths = fit_levels(sim, args, strengths, shares, pathlib.Path(scratch))
    make_levels.write(make_levels.ASSETS, strengths, shares, sim.check, quiet=True)


if __name__ == "__main__":
    main()
