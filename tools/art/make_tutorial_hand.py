#!/usr/bin/env python3
"""Writes assets/skeletons/tutorial_hand.json: the tutorial's pointing hand with "click" (tap),
"meger" (drag a unit onto a slot) and "meger2" (drag a merge line). The bone origin is the
fingertip, so the tutorial places the skeleton where the finger should touch."""
import json
import pathlib

OUT = pathlib.Path(__file__).resolve().parents[2] / "assets" / "skeletons" / "tutorial_hand.json"
HOVER = 26  # how far above the touch point the finger rests between presses


def key(t, **v):
    return dict(time=round(t, 3), **v)


def press_ring(start):
    """The ring that flashes where the finger lands."""
    return ({"scale": [key(0, x=0.3, y=0.3), key(start, x=0.3, y=0.3), key(start + 0.45, x=1.3, y=1.3)]},
            {"rgba": [key(0, color="ffffff00"), key(start, color="ffffff00", curve="stepped"),
                      key(start + 0.02, color="ffffffff"), key(start + 0.45, color="ffffff00")]})


def click():
    ring_bone, ring_slot = press_ring(0.35)
    return {"bones": {"hand": {"translate": [key(0, x=0, y=HOVER), key(0.35, x=0, y=0), key(0.55, x=0, y=0),
                                             key(0.9, x=0, y=HOVER), key(1.0, x=0, y=HOVER)],
                               "scale": [key(0, x=1, y=1), key(0.35, x=0.9, y=0.9), key(0.55, x=0.9, y=0.9),
                                         key(0.9, x=1, y=1)]},
                      "ring": ring_bone},
            "slots": {"ring": ring_slot}}


def drag(path, duration):
    """Press at the first point, slide through the others, lift, fade and come back."""
    ring_bone, ring_slot = press_ring(0.3)
    moves = [key(0, x=path[0][0], y=path[0][1] + HOVER), key(0.3, x=path[0][0], y=path[0][1])]
    slide = duration - 1.0
    for i, (x, y) in enumerate(path[1:], start=1):
        moves.append(key(0.3 + slide * i / (len(path) - 1), x=x, y=y))
    end = 0.3 + slide
    moves += [key(end + 0.2, x=path[-1][0], y=path[-1][1] + HOVER), key(duration, x=path[-1][0], y=path[-1][1] + HOVER)]
    fade = [key(0, color="ffffffff"), key(end + 0.25, color="ffffffff"), key(end + 0.55, color="ffffff00"),
            key(duration - 0.05, color="ffffff00"), key(duration, color="ffffffff")]
    return {"bones": {"hand": {"translate": moves,
                               "scale": [key(0, x=1, y=1), key(0.3, x=0.9, y=0.9), key(end, x=0.9, y=0.9),
                                         key(end + 0.2, x=1, y=1)]},
                      "ring": ring_bone},
            "slots": {"hand": {"rgba": fade}, "ring": ring_slot}}


def main():
    skeleton = {
        "skeleton": {"spine": "4.1.00", "images": "art/ui/"},
        "bones": [{"name": "root"}, {"name": "hand", "parent": "root"}, {"name": "ring", "parent": "root"}],
        "slots": [{"name": "ring", "bone": "ring", "attachment": "ring"},
                  {"name": "hand", "bone": "hand", "attachment": "hand"}],
        "skins": [{"name": "default", "attachments": {
            "ring": {"ring": {"width": 90, "height": 90, "path": "art/ui/tutorial_ring.svg"}},
            # The fingertip of the picture (54, 4 of 120 x 150) sits on the bone.
            "hand": {"hand": {"x": 6, "y": -71, "width": 120, "height": 150, "path": "art/ui/tutorial_hand.svg"}}}}],
        "animations": {
            "click": click(),
            "meger": drag([(0, 0), (150, 0)], 1.8),
            "meger2": drag([(0, 0), (150, 0), (300, 0)], 2.4),
        },
    }
    OUT.write_text(json.dumps(skeleton, indent=1) + "\n")


if __name__ == "__main__":
    main()
