#!/usr/bin/python3
"""The small pictures that the picture readers' tests decode (tests/data/images/).

All share one pattern: a 7 x 10 grid of palette indices, runs of three in the top five rows
and no runs in the bottom five, over a ten-colour palette; the tests compute the same
pattern. Broken variants are cut or damaged copies of the good ones."""
import io
import os
import sys

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from assetlib.bmp import write_bmp8, write_bmp24  # noqa: E402

W, H = 7, 10
PALETTE = [(i * 25, 255 - i * 20, (i * 70) % 256) for i in range(10)]


def index(x, y):
    return (x // 3 + y) % 10 if y < 5 else (x * 3 + y) % 10


def gif_index_beyond_palette():
    """A 4 x 1 GIF with a two-colour palette whose picture data uses index 5. The LZW stream
    sends a clear code before every pixel, so every code is 4 bits wide."""
    header = b"GIF89a" + bytes((4, 0, 1, 0, 0x80, 0, 0)) + bytes((0, 0, 0, 255, 255, 255))
    descriptor = b"," + bytes((0, 0, 0, 0, 4, 0, 1, 0, 0))
    clear, end = 8, 9
    codes = []
    for pixel in (0, 1, 5, 1):
        codes += [clear, pixel]
    codes.append(end)
    bits = 0
    count = 0
    data = bytearray()
    for code in codes:
        bits |= code << count
        count += 4
        while count >= 8:
            data.append(bits & 0xFF)
            bits >>= 8
            count -= 8
    if count:
        data.append(bits & 0xFF)
    return header + descriptor + bytes((3, len(data))) + bytes(data) + b"\0;"


def main(out):
    os.makedirs(out, exist_ok=True)
    grid = np.array([[index(x, y) for x in range(W)] for y in range(H)], np.uint8)
    rgb = np.array([[PALETTE[v] for v in row] for row in grid], np.uint8)

    write_bmp8(os.path.join(out, "pattern_8bit.bmp"), grid, PALETTE, rle=False)
    write_bmp8(os.path.join(out, "pattern_rle8.bmp"), grid, PALETTE, rle=True)
    write_bmp24(os.path.join(out, "pattern_24bit.bmp"), rgb)

    p = Image.fromarray(grid, "P")
    flat = [c for colour in PALETTE for c in colour] + [0] * (3 * (256 - len(PALETTE)))
    p.putpalette(flat)
    p.save(os.path.join(out, "pattern.gif"), optimize=False)
    # Pillow interlaces only pictures of 16 rows and columns or more: the pattern tiled.
    tall = Image.fromarray(np.tile(grid, (2, 3)), "P")
    tall.putpalette(flat)
    tall.save(os.path.join(out, "pattern_interlaced.gif"), optimize=False, interlace=True)
    gif = open(os.path.join(out, "pattern.gif"), "rb").read()
    open(os.path.join(out, "truncated.gif"), "wb").write(gif[: len(gif) * 2 // 3])

    open(os.path.join(out, "index_beyond_palette.gif"), "wb").write(gif_index_beyond_palette())

    # JPEG: a red left half and a blue right half, and a grey picture of one channel.
    halves = np.zeros((16, 32, 3), np.uint8)
    halves[:, :16] = (230, 20, 20)
    halves[:, 16:] = (20, 20, 230)
    Image.fromarray(halves, "RGB").save(os.path.join(out, "halves.jpg"), quality=95)
    Image.fromarray(halves, "RGB").save(os.path.join(out, "halves_progressive.jpg"), quality=95,
                                        progressive=True)
    Image.fromarray(np.full((8, 8), 128, np.uint8), "L").save(os.path.join(out, "grey.jpg"),
                                                               quality=95)
    noisy = np.random.default_rng(7).integers(0, 256, (64, 64, 3), dtype=np.uint8)
    buffer = io.BytesIO()
    Image.fromarray(noisy, "RGB").save(buffer, "JPEG", quality=90)
    jpeg = buffer.getvalue()
    open(os.path.join(out, "truncated.jpg"), "wb").write(jpeg[: len(jpeg) // 2])


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "tests/data/images")
