#!/usr/bin/python3
"""A first preview picture: a simple lagoon, until the scene is rendered."""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from assetlib.bmp import write_bmp8  # noqa: E402
from assetlib.palette import quantize  # noqa: E402

W, H = 154, 116
y, x = np.mgrid[0:H, 0:W].astype(float)
img = np.zeros((H, W, 3))
sky = np.stack([120 + 80 * y / 60, 170 + 50 * y / 60, 235 + 10 * y / 60], -1)
sea = np.stack([20 + 30 * (y - 60) / 56, 140 + 40 * (y - 60) / 56, 170 - 20 * (y - 60) / 56], -1)
img = np.where((y < 60)[..., None], sky, sea)
island = (y > 48) & (y < 62) & (((x - 40) / 38) ** 2 + ((y - 62) / 13) ** 2 < 1)
img[island] = (40, 110, 50)
sand = (y >= 58) & (y < 63) & (np.abs(x - 40) < 40)
img[sand] = (230, 210, 160)
out = os.path.join(sys.argv[1] if len(sys.argv) > 1 else "assets/host", "PREVIEWBMP.bmp")
indices, palette = quantize(np.clip(img, 0, 255).astype(np.uint8))
write_bmp8(out, indices, palette)
