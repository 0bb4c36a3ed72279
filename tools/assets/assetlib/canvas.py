"""Drawing helpers shared by the generators: cairo layers as numpy arrays, compositing,
smooth noise, and writers with fixed settings (so the same inputs give the same bytes)."""
import math

import cairo
import numpy as np
from PIL import Image

FONT_DIR = "/usr/share/fonts/opentype/urw-base35"
SANS_BOLD = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"


def new_layer(width, height):
    """A transparent cairo surface and its context."""
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
    ctx = cairo.Context(surface)
    ctx.set_antialias(cairo.ANTIALIAS_BEST)
    return surface, ctx


def layer_arrays(surface):
    """(premultiplied rgb float 0..1 (h, w, 3), alpha float 0..1 (h, w)) of a cairo surface."""
    surface.flush()
    h, w = surface.get_height(), surface.get_width()
    stride = surface.get_stride()
    raw = np.frombuffer(surface.get_data(), np.uint8).reshape(h, stride)[:, : w * 4]
    bgra = raw.reshape(h, w, 4).astype(np.float32) / 255.0
    return bgra[..., 2::-1].copy(), bgra[..., 3].copy()


def over(dst, surface, offset=(0, 0)):
    """Composites a cairo layer over dst (float rgb 0..1), in place."""
    rgb, alpha = layer_arrays(surface)
    y0, x0 = offset[1], offset[0]
    h, w = alpha.shape
    region = dst[y0:y0 + h, x0:x0 + w]
    region *= 1.0 - alpha[..., None]
    region += rgb
    return dst


def smoothstep(e0, e1, x):
    t = np.clip((x - e0) / (e1 - e0), 0.0, 1.0)
    return t * t * (3 - 2 * t)


def mix(a, b, t):
    """a + (b - a) t; a scalar field t blends colour arrays (its last axis is added)."""
    t = np.asarray(t, dtype=np.float32)
    colours = np.shape(a)[-1:] == (3,) or np.shape(b)[-1:] == (3,)
    if t.ndim and colours and max(np.ndim(a), np.ndim(b)) != t.ndim:
        t = t[..., None]
    return a * (1 - t) + b * t


def colour(hex_or_tuple):
    if isinstance(hex_or_tuple, str):
        v = hex_or_tuple.lstrip("#")
        return np.array([int(v[i:i + 2], 16) for i in (0, 2, 4)], np.float32) / 255.0
    return np.array(hex_or_tuple, np.float32) / 255.0


def value_noise(height, width, cell, rng):
    """Smooth random values in -1..1, one random value per `cell` pixels, bicubic between."""
    gh = int(math.ceil(height / cell)) + 3
    gw = int(math.ceil(width / cell)) + 3
    grid = rng.uniform(-1, 1, (gh, gw)).astype(np.float32)
    image = Image.fromarray(grid, "F").resize((gw * cell, gh * cell), Image.Resampling.BICUBIC)
    arr = np.asarray(image)
    return arr[cell:cell + height, cell:cell + width]


def fbm(height, width, base_cell, octaves, rng, gain=0.5):
    total = np.zeros((height, width), np.float32)
    amplitude = 1.0
    norm = 0.0
    cell = base_cell
    for _ in range(octaves):
        total += amplitude * value_noise(height, width, max(2, int(cell)), rng)
        norm += amplitude
        amplitude *= gain
        cell /= 2
    return total / norm


def to_uint8(rgb):
    return np.clip(np.round(np.asarray(rgb) * 255.0), 0, 255).astype(np.uint8)


def save_jpeg(path, rgb, quality=88):
    Image.fromarray(to_uint8(rgb), "RGB").save(path, "JPEG", quality=quality, optimize=True,
                                               subsampling=0 if quality >= 90 else 2)


def save_png(path, rgb):
    Image.fromarray(to_uint8(rgb), "RGB").save(path, "PNG")
