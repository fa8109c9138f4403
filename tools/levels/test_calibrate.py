#!/usr/bin/env python3
"""The level fit's runs of simulate: split over processes, through its thread pool or through GNU
parallel on this machine (--sshlogin :), the figures are those of one process.

    python3 tools/levels/test_calibrate.py BUILD"""
import pathlib
import shutil
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import calibrate  # noqa: E402

BUILD = pathlib.Path(sys.argv.pop(1) if len(sys.argv) > 1 else HERE.parents[1] / "build").resolve()
ASSETS = calibrate.ROOT / "assets"


class SplitRuns(unittest.TestCase):
    def setUp(self):
        self.scratch = pathlib.Path(tempfile.mkdtemp(prefix="ml-levels-test-"))

    def tearDown(self):
        shutil.rmtree(self.scratch, ignore_errors=True)

    def campaign_and_probe(self, sim, name):
        states = self.scratch / name
        played = sim.run(ASSETS, "--to", 3, "--states", states, runs=5)
        probed = sim.run_all([(ASSETS, ("--level", 4, "--states", states, "--battles", 2), 5)] * 2)
        return played, probed

    def test_pool_and_parallel_give_the_figures_of_one_process(self):
        if not shutil.which("parallel"):
            self.skipTest("GNU parallel is not installed (scripts/install-deps)")
        whole = calibrate.Simulator(BUILD, 5, jobs=2, chunk=100)
        pool = calibrate.Simulator(BUILD, 5, jobs=3, chunk=2)
        parallel = calibrate.Simulator(BUILD, 5, jobs=3, parallel=[":"], scratch=self.scratch, chunk=2)
        one = self.campaign_and_probe(whole, "whole")
        by_pool = self.campaign_and_probe(pool, "pool")
        by_parallel = self.campaign_and_probe(parallel, "parallel")
        self.assertEqual(by_pool, by_parallel)
        self.assertEqual(sorted(one[0]), [0, 1, 2, 3])
        for split in (by_pool, by_parallel):
            for ours, theirs in ((split[0], one[0]), (split[1][0], one[1][0]), (split[1][1], one[1][1])):
                self.assertEqual(sorted(ours), sorted(theirs))
                for level in ours:
                    for key in calibrate.COUNTS:
                        self.assertEqual(ours[level][key], theirs[level][key], (level, key))
                    for key in calibrate.MEANS:
                        self.assertAlmostEqual(ours[level][key], theirs[level][key], places=9, msg=(level, key))
        self.assertEqual(by_pool[1][0][4]["battles"], 10, "five runs, two first tries each")

    def test_a_failing_run_fails_the_fit(self):
        for sim in (calibrate.Simulator(BUILD, 5, jobs=2), calibrate.Simulator(BUILD, 5, jobs=2, parallel=[":"])):
            with self.assertRaises(Exception):
                sim.run(ASSETS, "--level", 4, "--states", self.scratch / "none", runs=2)


if __name__ == "__main__":
    unittest.main()
