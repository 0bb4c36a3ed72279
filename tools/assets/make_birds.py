#!/usr/bin/python3
"""The bird sheets (8-bit, run-length coded bitmaps, black keyed out):
VMV3SG      the macaw from above, 120 headings (frame k heads 3k degrees clockwise from right)
VMV3SGsmall the gull from above, 121 headings (frame 120 repeats frame 0)
VMV3PL      the macaw in side view flying right, 119 frames of one wing beat
VMV3PLRL    the same bird flying left"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from assetlib import birds  # noqa: E402
from assetlib.bmp import write_bmp8  # noqa: E402
from assetlib.canvas import to_uint8  # noqa: E402
from assetlib.palette import keyed_sheet  # noqa: E402


# The crossing macaw's 119 frames are one wing-beat cycle (the scene steps one frame per tick,
# so one beat lasts about 4.8 s, a slow, gliding stroke). More beats per loop would flap faster.
WING_BEATS = 1


def write_sheet(path, frames):
    rgb, mask = birds.sheet(frames)
    indices, palette = keyed_sheet(to_uint8(rgb), mask)
    write_bmp8(path, indices, palette, rle=True)


def main(out_dir):
    scene = os.path.join(out_dir, "scene")
    os.makedirs(scene, exist_ok=True)
    write_sheet(os.path.join(scene, "VMV3SG.bmp"), [birds.macaw_top(3 * k) for k in range(120)])
    gulls = [birds.gull_top(3 * k) for k in range(120)]
    write_sheet(os.path.join(scene, "VMV3SGsmall.bmp"), gulls + [gulls[0]])
    beat = [(k * WING_BEATS / 119) % 1.0 for k in range(119)]
    write_sheet(os.path.join(scene, "VMV3PL.bmp"), [birds.macaw_side(p) for p in beat])
    write_sheet(os.path.join(scene, "VMV3PLRL.bmp"),
                [birds.macaw_side(p, mirrored=True) for p in beat])


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "assets")
