"""Turning RGB pictures into palette indices for the 8-bit bitmaps."""
import numpy as np
from PIL import Image


def quantize(rgb, colours=256, dither=False):
    """rgb: uint8 (h, w, 3). Returns (indices uint8 (h, w), palette list of (r, g, b))."""
    image = Image.fromarray(np.ascontiguousarray(rgb, dtype=np.uint8), "RGB")
    method = Image.Quantize.MEDIANCUT
    quantized = image.quantize(colors=colours, method=method,
                               dither=Image.Dither.FLOYDSTEINBERG if dither else Image.Dither.NONE)
    flat = quantized.getpalette()[: 3 * colours]
    palette = [tuple(flat[i:i + 3]) for i in range(0, len(flat), 3)]
    indices = np.asarray(quantized, dtype=np.uint8)
    used = int(indices.max()) + 1
    return indices, palette[:used]


def keyed_sheet(rgb, mask, key=(0, 0, 0), shadow_floor=8, colours=255):
    """A sheet whose masked-out pixels are the key colour at index 0 and whose shown pixels use
    the other 255 entries, none equal to the key (dark parts are lifted to shadow_floor, since
    the key is cut out by the program).

    rgb: uint8 (h, w, 3); mask: bool (h, w), true where the figure shows."""
    shown = rgb[mask]
    if shown.size == 0:
        return np.zeros(mask.shape, np.uint8), [key]
    strip = shown.reshape(1, -1, 3)
    indices, palette = quantize(strip, colours=colours)
    fixed = []
    for colour in palette:
        c = tuple(int(v) for v in colour)
        if max(abs(c[i] - key[i]) for i in range(3)) < shadow_floor:
            if key == (0, 0, 0):
                c = (shadow_floor, shadow_floor, shadow_floor)
            else:
                c = tuple(max(0, k - shadow_floor) for k in key)
        fixed.append(c)
    out = np.zeros(mask.shape, np.uint8)
    out[mask] = indices.reshape(-1) + 1
    return out, [key] + fixed
