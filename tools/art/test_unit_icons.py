#!/usr/bin/env python3
"""The unit icons: the committed pictures match the skeletons they are drawn from, the bone maths
puts parts where the engine does, and a broken skeleton is refused by name.

    python3 tools/art/test_unit_icons.py"""
import json
import pathlib
import re
import sys
import unittest

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import unit_icons  # noqa: E402


def skeleton(bones, slots, attachments, skin="normal"):
    return {"bones": bones, "slots": slots, "skins": [{"name": skin, "attachments": attachments}]}


def near(test, got, want):
    for g, w in zip(got, want):
        test.assertAlmostEqual(g, w, places=4)


class CommittedIcons(unittest.TestCase):
    def test_every_icon_is_drawn_from_the_current_skeleton(self):
        # a part or skeleton changed without rerunning the script leaves the buy buttons showing
        # another unit than the board
        stale = []
        for rel, text in unit_icons.icons():
            path = unit_icons.ROOT / "art" / rel
            if not path.is_file() or path.read_text() != text:
                stale.append(rel)
        self.assertEqual(stale, [], "rerun tools/art/make_fx_icons.py")

    def test_each_look_uses_its_own_skin_and_unique_ids(self):
        for rel, text in unit_icons.icons():
            with self.subTest(rel):
                ids = re.findall(r'\bid="([^"]+)"', text)
                # shared ids would let one part's gradient paint another
                self.assertEqual(len(ids), len(set(ids)))
                for ref in re.findall(r"url\(#([^)]+)\)", text):
                    self.assertIn(ref, ids)
                unit = rel.split("/")[-1].removesuffix(".svg")
                skin = {"_skin1": "noel", "_enemy": "alt"}.get(unit[unit.rfind("_"):], "normal")
                name = unit.removesuffix("_skin1").removesuffix("_enemy")
                doc = json.loads((unit_icons.ROOT / "skeletons" / f"{name}.json").read_text())
                drawn = {p for _, p, _, _ in unit_icons.draw_list(doc, skin, name)}
                self.assertTrue(drawn)
                self.assertTrue(all(p.startswith(f"art/units/{name}/") for p in drawn), drawn)

    def test_sprite_rows_list_standard_noel_then_enemy(self):
        table = json.loads((unit_icons.ROOT / "data" / "Managers" / "SpriteManager.json").read_text())
        rows = {r["ID"]: r for r in table["itemSprites"]}
        for kind in ("Danh_Gan", "Danh_Xa"):
            for tier in range(1, 11):
                name = f"{kind}_{tier}"
                base = f"art/icons/units/{name}"
                self.assertEqual(rows[name]["sprite"], base + ".svg")
                self.assertEqual(rows[name]["others"], [base + "_skin1.svg", base + "_enemy.svg"])


class BoneMaths(unittest.TestCase):
    def test_parts_follow_their_bones(self):
        cases = [
            # (bones, region, where the part's centre lands, where its (+0.5, +0.5) corner lands)
            ("a part at its bone", [{"name": "root"}], {"width": 10, "height": 20}, (0, 0), (5, 10)),
            ("a moved child", [{"name": "root"}, {"name": "b", "parent": "root", "x": 3, "y": 4}],
             {"width": 10, "height": 20}, (3, 4), (8, 14)),
            ("a turned parent carries the child round", [
                {"name": "root"}, {"name": "a", "parent": "root", "rotation": 90},
                {"name": "b", "parent": "a", "x": 10}], {"width": 2, "height": 2}, (0, 10), (-1, 11)),
            ("the attachment's own offset and turn", [{"name": "root"}],
             {"x": 5, "width": 4, "height": 2, "rotation": 90}, (5, 0), (4, 2)),
            ("a scaled child", [{"name": "root"}, {"name": "b", "parent": "root", "scaleX": 2, "scaleY": 3}],
             {"width": 2, "height": 2}, (0, 0), (2, 3)),
            ("the root's own scale is left to the framing", [{"name": "root", "scaleX": 1.4, "scaleY": 1.4}],
             {"width": 2, "height": 2}, (0, 0), (1, 1)),
        ]
        for label, bones, region, centre, corner in cases:
            with self.subTest(label):
                doc = skeleton(bones, [{"name": "s", "bone": bones[-1]["name"], "attachment": "p"}],
                               {"s": {"p": dict(region, path="art/units/x/p.svg")}})
                [(_, _, m, _)] = unit_icons.draw_list(doc, "normal", "fixture.json")
                near(self, unit_icons.apply(m, 0, 0), centre)
                near(self, unit_icons.apply(m, 0.5, 0.5), corner)

    def test_draw_order_tint_and_empty_slots(self):
        doc = skeleton([{"name": "root"}],
                       [{"name": "back", "bone": "root", "attachment": "p", "color": "d6ccc6ff"},
                        {"name": "hidden", "bone": "root", "attachment": "p", "color": "ffffff00"},
                        {"name": "unset", "bone": "root"},
                        {"name": "front", "bone": "root", "attachment": "p"}],
                       {s: {"p": {"path": f"art/units/x/{s}.svg"}} for s in ("back", "hidden", "unset", "front")})
        drawn = unit_icons.draw_list(doc, "normal", "fixture.json")
        self.assertEqual([name for name, _, _, _ in drawn], ["back", "front"])
        near(self, drawn[0][3], (0xd6 / 255, 0xcc / 255, 0xc6 / 255, 1))
        near(self, drawn[1][3], (1, 1, 1, 1))

    def test_broken_skeletons_are_refused_by_name(self):
        part = {"s": {"p": {"path": "art/units/x/p.svg"}}}
        slot = [{"name": "s", "bone": "root", "attachment": "p"}]
        cases = [
            ("no such skin", skeleton([{"name": "root"}], slot, part, skin="alt"), 'no skin "normal"'),
            ("parent after child", skeleton([{"name": "root"}, {"name": "b", "parent": "c"},
                                             {"name": "c", "parent": "root"}], slot, part),
             'bones[1] b: parent "c"'),
            ("slot on a missing bone", skeleton([{"name": "root"}], [dict(slot[0], bone="arm")], part),
             'no bone "arm"'),
            ("attachment without a picture", skeleton([{"name": "root"}], slot, {"s": {"p": {"x": 1}}}),
             "names no picture"),
            ("bad colour", skeleton([{"name": "root"}], [dict(slot[0], color="red")], part),
             'slot s: colour "red"'),
        ]
        for label, doc, message in cases:
            with self.subTest(label):
                with self.assertRaises(unit_icons.SkeletonError) as caught:
                    unit_icons.draw_list(doc, "normal", "skeletons/Broken.json")
                self.assertIn(message, str(caught.exception))
                self.assertIn("skeletons/Broken.json", str(caught.exception))


if __name__ == "__main__":
    unittest.main()
