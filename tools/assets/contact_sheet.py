#!/usr/bin/python3
"""Renders the frames of a sprite sheet side by side into one PNG, to look at them at once.

  contact_sheet.py SHEET FRAME_HEIGHT OUT.png [--columns N] [--scale S] [--key]
                   [--frames a:b] [--background R,G,B]

--key shows each frame's key colour (its top-left pixel) as a checkerboard or as the given
background, the way the program cuts it out. Frame numbers are written under each frame."""
import argparse

import numpy as np
from PIL import Image, ImageDraw, ImageFont

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def checkerboard(height, width, cell=6):
    y, x = np.mgrid[0:height, 0:width]
    light = ((y // cell + x // cell) % 2).astype(bool)
    out = np.empty((height, width, 3), np.uint8)
    out[light] = (205, 205, 205)
    out[~light] = (160, 160, 160)
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("sheet")
    parser.add_argument("frame_height", type=int)
    parser.add_argument("out")
    parser.add_argument("--columns", type=int, default=12)
    parser.add_argument("--scale", type=float, default=1.0)
    parser.add_argument("--key", action="store_true")
    parser.add_argument("--frames", default=None, help="first:last (inclusive)")
    parser.add_argument("--background", default=None, help="R,G,B under keyed pixels")
    args = parser.parse_args()

    sheet = np.asarray(Image.open(args.sheet).convert("RGB"))
    height, width, _ = sheet.shape
    count = height // args.frame_height
    first, last = 0, count - 1
    if args.frames:
        a, b = args.frames.split(":")
        first, last = int(a), int(b)
    indices = list(range(first, last + 1))
    fw = max(1, int(round(width * args.scale)))
    fh = max(1, int(round(args.frame_height * args.scale)))
    label_h = 14
    pad = 4
    columns = min(args.columns, len(indices))
    rows = (len(indices) + columns - 1) // columns
    out = Image.new("RGB", (columns * (fw + pad) + pad, rows * (fh + label_h + pad) + pad),
                    (60, 60, 70))
    draw = ImageDraw.Draw(out)
    font = ImageFont.truetype(FONT, 10)
    for n, frame in enumerate(indices):
        tile = sheet[frame * args.frame_height:(frame + 1) * args.frame_height].copy()
        if args.key:
            keyed = np.all(tile == tile[0, 0], axis=-1)
            if args.background:
                under = np.broadcast_to(np.array([int(v) for v in args.background.split(",")],
                                                 np.uint8), tile.shape)
            else:
                under = checkerboard(*tile.shape[:2])
            tile[keyed] = under[keyed]
        image = Image.fromarray(tile).resize((fw, fh), Image.Resampling.NEAREST
                                             if args.scale >= 1 else Image.Resampling.BOX)
        x = pad + (n % columns) * (fw + pad)
        y = pad + (n // columns) * (fh + label_h + pad)
        out.paste(image, (x, y))
        draw.text((x, y + fh + 1), str(frame), fill=(230, 230, 230), font=font)
    out.save(args.out)


if __name__ == "__main__":
    main()
