#!/usr/bin/python3
"""The scene pictures: VIM1 (background), VMV1 (the lagoon's water, 36 frames), VMV2 (the surf on
the left shore, 36 frames) and VIM2logo (the title panel).

Both sheets are cut from whole-screen renders of the same scene, blended into the still
background toward their edges, so they sit on the background without a seam."""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from assetlib.canvas import save_jpeg, smoothstep  # noqa: E402
from assetlib.logo import render_logo  # noqa: E402
from assetlib.scene import FRAMES, H, W, Scene  # noqa: E402

SEA_Y, SEA_ROWS = 465, 303           # VMV1 at (0, 465)
SHORE_X, SHORE_Y = 0, 355            # VMV2 at (0, 355)
SHORE_W, SHORE_ROWS = 520, 110
QUALITY = 88


def sea_weight():
    """0 on the sheet's top row (where it meets the still background), 1 further down."""
    rows = np.arange(SEA_ROWS, dtype=np.float32)
    return smoothstep(0.0, 36.0, rows)[:, None, None]


def shore_weight(scene):
    """1 on the beach and in the surf, fading out over the open water in front of it (which
    stays still, like the water right of the sheet) and toward the sheet's edges."""
    y, x = np.mgrid[0:SHORE_ROWS, 0:SHORE_W].astype(np.float32)
    shore = scene.shore[SHORE_X:SHORE_X + SHORE_W][None, :] - SHORE_Y
    surf = 1 - smoothstep(12, 28, y - shore)
    w = surf * smoothstep(0, 6, y) * smoothstep(0, 6, SHORE_ROWS - 1 - y) \
        * smoothstep(0, 14, SHORE_W - 1 - x)
    return w[..., None]


def main(out_dir):
    scene_dir = os.path.join(out_dir, "scene")
    os.makedirs(scene_dir, exist_ok=True)
    scene = Scene()
    still = scene.render(0)
    save_jpeg(os.path.join(scene_dir, "VIM1.jpg"), still, QUALITY)

    sea = np.zeros((SEA_ROWS * FRAMES, W, 3), np.float32)
    shore = np.zeros((SHORE_ROWS * FRAMES, SHORE_W, 3), np.float32)
    sea_still = still[SEA_Y:SEA_Y + SEA_ROWS]
    shore_still = still[SHORE_Y:SHORE_Y + SHORE_ROWS, SHORE_X:SHORE_X + SHORE_W]
    ws, wh = sea_weight(), shore_weight(scene)
    for frame in range(FRAMES):
        img = scene.render(frame)
        moving = img[SEA_Y:SEA_Y + SEA_ROWS]
        sea[frame * SEA_ROWS:(frame + 1) * SEA_ROWS] = sea_still + (moving - sea_still) * ws
        moving = img[SHORE_Y:SHORE_Y + SHORE_ROWS, SHORE_X:SHORE_X + SHORE_W]
        shore[frame * SHORE_ROWS:(frame + 1) * SHORE_ROWS] = shore_still + (moving - shore_still) * wh
    save_jpeg(os.path.join(scene_dir, "VMV1.jpg"), sea, QUALITY)
    save_jpeg(os.path.join(scene_dir, "VMV2.jpg"), shore, QUALITY)

    save_jpeg(os.path.join(scene_dir, "VIM2logo.jpg"), render_logo(), 90)
    return still


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "assets")
