#!/usr/bin/python3
"""PREVIEWBMP.bmp: the scene in small (154 x 116, 8 bits per pixel with a palette) for the
display settings' preview window: the lagoon with its birds. Run after
the scene, bird and gadget pictures exist."""
import os
import sys

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from assetlib.bmp import write_bmp8  # noqa: E402
from assetlib.palette import quantize  # noqa: E402
from composite import compose  # noqa: E402


def main(out_dir):
    screen = compose(out_dir, 0, logo=False, gadgets=False)
    small = Image.fromarray(screen).resize((154, 116), Image.Resampling.LANCZOS)
    indices, palette = quantize(np.asarray(small), colours=256, dither=True)
    os.makedirs(os.path.join(out_dir, "host"), exist_ok=True)
    write_bmp8(os.path.join(out_dir, "host", "PREVIEWBMP.bmp"), indices, palette)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "assets")
