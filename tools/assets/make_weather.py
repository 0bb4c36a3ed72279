#!/usr/bin/python3
"""VMV3Weather: the 49 weather pictures, 52 x 52 each, stacked into an 8-bit run-length coded
bitmap. The top-left pixel of every picture is (254, 254, 254), the card's colour."""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from assetlib.bmp import write_bmp8  # noqa: E402
from assetlib.canvas import to_uint8  # noqa: E402
from assetlib.palette import keyed_sheet  # noqa: E402
from assetlib.weather import ICONS, render_icon  # noqa: E402

KEY = (254, 254, 254)


def main(out_dir):
    gadgets = os.path.join(out_dir, "gadgets")
    os.makedirs(gadgets, exist_ok=True)
    sheet = to_uint8(np.concatenate([render_icon(code) for code in range(len(ICONS))], axis=0))
    shown = np.any(sheet != np.array(KEY, np.uint8), axis=-1)
    indices, palette = keyed_sheet(sheet, shown, key=KEY, shadow_floor=2)
    write_bmp8(os.path.join(gadgets, "VMV3Weather.bmp"), indices, palette, rle=True)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "assets")
