#!/usr/bin/python3
"""Puts the generated pictures together as the program shows them, into one PNG: background,
sea and shore frames, birds, the crossing parrot, the gadget row and (optionally) the logo.

  composite.py OUT.png [--assets DIR] [--frame N] [--logo] [--no-gadgets]

A way to look at the whole scene without building the program."""
import argparse
import os

import numpy as np
from PIL import Image


def load(assets, name):
    for folder in ("scene", "gadgets", "host", "dialog"):
        for ext in ("jpg", "bmp", "gif"):
            path = os.path.join(assets, folder, f"{name}.{ext}")
            if os.path.exists(path):
                return np.asarray(Image.open(path).convert("RGB")).copy()
    raise FileNotFoundError(name)


def frame_of(sheet, height, index):
    return sheet[index * height:(index + 1) * height]


def exists(assets, name):
    try:
        load(assets, name)
        return True
    except FileNotFoundError:
        return False


def blit(screen, picture, x, y, key=None, size=None):
    if size is not None:
        picture_img = Image.fromarray(picture)
        keyed = None
        if key is not None:
            keyed = np.all(picture == key, axis=-1)
        picture = np.asarray(picture_img.resize(size, Image.Resampling.NEAREST))
        if keyed is not None:
            keyed = np.asarray(Image.fromarray(keyed).resize(size, Image.Resampling.NEAREST))
    else:
        keyed = np.all(picture == key, axis=-1) if key is not None else None
    h, w = picture.shape[:2]
    x0, y0 = max(0, x), max(0, y)
    x1, y1 = min(screen.shape[1], x + w), min(screen.shape[0], y + h)
    if x0 >= x1 or y0 >= y1:
        return
    src = picture[y0 - y:y1 - y, x0 - x:x1 - x]
    dst = screen[y0:y1, x0:x1]
    if keyed is None:
        dst[:] = src
    else:
        mask = ~keyed[y0 - y:y1 - y, x0 - x:x1 - x]
        dst[mask] = src[mask]


def compose(a, f=0, logo=False, gadgets=True):
    """The screen as the program draws it at animation frame f (uint8, 768 x 1024 x 3)."""
    screen = load(a, "VIM1")
    blit(screen, frame_of(load(a, "VMV1"), 303, f % 36), 0, 465)
    blit(screen, frame_of(load(a, "VMV2"), 110, f % 36), 0, 355)
    if exists(a, "VMV3SGsmall"):
        small = load(a, "VMV3SGsmall")
        for x, y, heading, size in ((640, 150, 10, (14, 9)), (420, 90, 100, (24, 16)),
                                    (880, 250, 50, (24, 16))):
            tile = frame_of(small, 24, heading)
            blit(screen, tile, x, y, key=tile[0, 0], size=size)
    if exists(a, "VMV3SG"):
        parrot = frame_of(load(a, "VMV3SG"), 64, 15)
        blit(screen, parrot, 560, 120, key=parrot[0, 0])
    if exists(a, "VMV3PL"):
        big = frame_of(load(a, "VMV3PL"), 110, f % 119)
        blit(screen, big, 330, 60, key=big[0, 0])
    if gadgets and exists(a, "VGR1"):
        panel = load(a, "VIM2GadgetPanel")
        blit(screen, panel, 0, 698, key=(0, 0, 0))
        blit(screen, load(a, "VGC1"), 907, 698, key=(0, 0, 0))
        blit(screen, load(a, "VGW1"), 571, 698, key=(0, 0, 0))
        icons = load(a, "VMV3Weather")
        blit(screen, frame_of(icons, 52, 30), 571 + 94, 698 + 8)
        blit(screen, frame_of(icons, 52, 11), 571 + 206, 698 + 8)
        blit(screen, load(a, "VGR1"), 0, 698, key=(0, 0, 0))
    if logo:
        blit(screen, load(a, "VIM2logo"), 236, 200)
    return screen


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--assets", default=os.path.join(os.path.dirname(__file__), "..", "..",
                                                         "assets"))
    parser.add_argument("--frame", type=int, default=0)
    parser.add_argument("--logo", action="store_true")
    parser.add_argument("--no-gadgets", action="store_true")
    args = parser.parse_args()
    screen = compose(args.assets, args.frame, args.logo, not args.no_gadgets)
    Image.fromarray(screen).save(args.out)


if __name__ == "__main__":
    main()
