"""The birds: a macaw and a gull seen from above (drawn facing right and turned to any
heading), and a macaw in side view at any phase of its wing beat.

Each bird is drawn with cairo at SUPER times the size and reduced with a box filter; the
pixels that end up at least half covered form the figure, in their own unblended colours, so
the keyed-out background leaves no dark fringe."""
import math

import cairo
import numpy as np
from PIL import Image

from .canvas import layer_arrays, new_layer

SUPER = 4

RED = (0.80, 0.11, 0.13)
RED_DARK = (0.60, 0.07, 0.09)
YELLOW = (0.98, 0.80, 0.16)
GREEN = (0.24, 0.60, 0.28)
BLUE = (0.14, 0.34, 0.82)
BLUE_DARK = (0.09, 0.19, 0.55)
CREAM = (0.95, 0.92, 0.85)
HORN = (0.90, 0.86, 0.78)
NEAR_BLACK = (0.045, 0.045, 0.05)


def _finish(surface, width, height):
    """Box-filters the supersampled layer to width x height; returns (rgb 0..1, mask)."""
    rgb, alpha = layer_arrays(surface)
    rgb = rgb.reshape(height, SUPER, width, SUPER, 3).mean(axis=(1, 3))
    alpha = alpha.reshape(height, SUPER, width, SUPER).mean(axis=(1, 3))
    mask = alpha >= 0.5
    colour = np.where(mask[..., None], rgb / np.maximum(alpha, 1e-6)[..., None], 0.0)
    mask[0, 0] = False  # the key pixel of every frame
    return np.clip(colour, 0, 1), mask


def _canvas(width, height):
    surface, ctx = new_layer(width * SUPER, height * SUPER)
    ctx.scale(SUPER, SUPER)
    ctx.translate(width / 2, height / 2)
    return surface, ctx


def _ellipse(ctx, cx, cy, rx, ry, colour):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(rx, ry)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    ctx.set_source_rgb(*colour)
    ctx.fill()


def _poly(ctx, points, colour, close=True):
    ctx.move_to(*points[0])
    for p in points[1:]:
        ctx.line_to(*p)
    if close:
        ctx.close_path()
    ctx.set_source_rgb(*colour)
    ctx.fill()


# --- the macaw from above -----------------------------------------------------------------

def _top_wing(ctx, side):
    """One spread wing of the macaw seen from above; side +1 is the right wing (screen y+)."""
    s = side

    def pt(x, y):
        return (x, y * s)
    # Outline: leading edge from the shoulder out to the tip, primaries as fingers, trailing
    # edge back to the body.
    outline = [pt(5, 3), pt(7, 9), pt(6.5, 16), pt(4.5, 23), pt(1.5, 28.5), pt(-1.5, 30),
               pt(-3.5, 28.5), pt(-3, 27.5), pt(-5, 27), pt(-4.6, 25.2), pt(-6.8, 24.4),
               pt(-6.2, 22.4), pt(-8.4, 21.0), pt(-7.6, 19.0), pt(-9.6, 16.8), pt(-8.8, 14.5),
               pt(-10.6, 12), pt(-9.5, 9), pt(-9.8, 5.5), pt(-7.5, 3)]
    _poly(ctx, outline, BLUE)
    ctx.save()
    ctx.move_to(*outline[0])
    for p in outline[1:]:
        ctx.line_to(*p)
    ctx.close_path()
    ctx.clip()
    # Bands of coverts from the leading edge backward: red, yellow, green, then blue feathers.
    _poly(ctx, [pt(8, 2), pt(8, 22), pt(2, 24), pt(-4, 14), pt(-6, 3)], GREEN)
    _poly(ctx, [pt(8, 2), pt(8, 20), pt(3, 21), pt(-2, 13), pt(-4, 3)], YELLOW)
    _poly(ctx, [pt(8, 2), pt(8, 16), pt(4, 15), pt(0, 9), pt(-1, 3)], RED)
    # Dark tips and the feather lines of the primaries and secondaries.
    ctx.set_source_rgb(*BLUE_DARK)
    ctx.set_line_width(0.55)
    for k in range(7):
        y = 13 + k * 2.5
        ctx.move_to(*pt(-1 - 0.3 * k, y - 1))
        ctx.line_to(*pt(-6.5 + 0.8 * k, y + 1.8))
        ctx.stroke()
    ctx.restore()


def draw_macaw_top(ctx):
    # Tail: blue outer feathers under a longer red middle pair.
    _poly(ctx, [(-8, -3.2), (-24, -3.4), (-27, 0), (-24, 3.4), (-8, 3.2)], BLUE)
    _poly(ctx, [(-8, -2.0), (-29, -1.4), (-31, 0), (-29, 1.4), (-8, 2.0)], RED)
    ctx.set_source_rgb(*RED_DARK)
    ctx.set_line_width(0.5)
    ctx.move_to(-10, 0)
    ctx.line_to(-30, 0)
    ctx.stroke()
    _top_wing(ctx, 1)
    _top_wing(ctx, -1)
    _ellipse(ctx, 2, 0, 12, 4.8, RED)
    _ellipse(ctx, 4, -1.4, 7, 1.6, (0.88, 0.2, 0.2))  # light on the back
    _ellipse(ctx, 13, 0, 5.2, 4.4, RED)
    # Pale face patches, the eyes, and the big pale beak.
    _ellipse(ctx, 15.2, -2.6, 2.2, 1.2, CREAM)
    _ellipse(ctx, 15.2, 2.6, 2.2, 1.2, CREAM)
    _ellipse(ctx, 15.6, -2.8, 0.6, 0.6, NEAR_BLACK)
    _ellipse(ctx, 15.6, 2.8, 0.6, 0.6, NEAR_BLACK)
    _poly(ctx, [(16.5, -2.4), (20.5, -1.2), (21.8, 0), (20.5, 1.2), (16.5, 2.4)], HORN)
    _ellipse(ctx, 21, 0, 0.9, 0.9, (0.3, 0.28, 0.26))


def macaw_top(heading_degrees, width=70, height=64):
    surface, ctx = _canvas(width, height)
    ctx.rotate(math.radians(heading_degrees))
    draw_macaw_top(ctx)
    return _finish(surface, width, height)


# --- the gull from above ------------------------------------------------------------------

GULL_WHITE = (0.97, 0.97, 0.97)
GULL_GREY = (0.80, 0.83, 0.87)
GULL_EDGE = (0.36, 0.39, 0.45)
GULL_TIP = (0.12, 0.12, 0.14)


def draw_gull_top(ctx):
    for s in (1, -1):
        # A gull's long wing bends forward at the wrist and sweeps back to a black tip.
        wing = [(2.0, 1.2 * s), (3.6, 4.0 * s), (3.4, 6.4 * s), (1.2, 9.4 * s), (-1.8, 11.6 * s),
                (-2.8, 11.2 * s), (-1.6, 8.6 * s), (-1.2, 6.6 * s), (-2.6, 4.0 * s), (-2.8, 1.2 * s)]
        # A dark rim keeps the pale wing apart from the sky and the clouds.
        ctx.move_to(*wing[0])
        for p in wing[1:]:
            ctx.line_to(*p)
        ctx.close_path()
        ctx.set_source_rgb(*GULL_EDGE)
        ctx.set_line_width(1.3)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.stroke_preserve()
        ctx.set_source_rgb(*GULL_GREY)
        ctx.fill()
        _poly(ctx, [(2.4, 8.0 * s), (1.2, 9.4 * s), (-1.8, 11.6 * s), (-2.8, 11.2 * s),
                    (-1.7, 8.7 * s), (-0.6, 7.6 * s)], GULL_TIP)
        ctx.set_source_rgb(*GULL_WHITE)
        ctx.set_line_width(0.6)
        ctx.move_to(-2.7, 3.8 * s)
        ctx.line_to(-1.3, 6.4 * s)
        ctx.stroke()
    tail = [(-3, -1.4), (-6.4, -1.9), (-6.9, 0), (-6.4, 1.9), (-3, 1.4)]
    ctx.move_to(*tail[0])
    for p in tail[1:]:
        ctx.line_to(*p)
    ctx.close_path()
    ctx.set_source_rgb(*GULL_EDGE)
    ctx.set_line_width(1.0)
    ctx.stroke()
    _ellipse(ctx, 0.3, 0, 4.4, 2.5, GULL_EDGE)
    _ellipse(ctx, 4.0, 0, 2.4, 2.1, GULL_EDGE)
    _poly(ctx, tail, GULL_WHITE)
    _ellipse(ctx, 0.3, 0, 3.9, 1.9, GULL_WHITE)
    _ellipse(ctx, 4.0, 0, 1.9, 1.6, GULL_WHITE)
    _poly(ctx, [(5.2, -0.95), (8.6, -0.2), (8.6, 0.2), (5.2, 0.95)], (0.98, 0.76, 0.12))


def gull_top(heading_degrees, width=38, height=24):
    surface, ctx = _canvas(width, height)
    ctx.rotate(math.radians(heading_degrees))
    draw_gull_top(ctx)
    return _finish(surface, width, height)


# --- the macaw from the side, flapping ----------------------------------------------------

def _side_wing(ctx, shoulder, elevation, near):
    """A wing seen from the side. It turns about the body's axis, so its span shows as a
    vertical extent L sin(elevation); the chord stays along the body."""
    sx, sy = shoulder
    span = 50.0
    lift = math.sin(elevation)
    points_lead = []
    points_trail = []
    steps = 24
    for i in range(steps + 1):
        u = i / steps
        # Swept back toward the tip, with the chord narrowing to the rounded tip.
        x_lead = sx - 10 * u ** 1.4 + 3 * math.sin(math.pi * u)
        y = sy - span * lift * u - (1.5 if near else -1.5) * math.cos(elevation) * u
        chord = 26 * (1 - u) ** 0.5 * (1 - 0.25 * u) + 3
        points_lead.append((x_lead, y))
        # The primaries fan out at the outer part of the trailing edge.
        finger = 2.2 * max(0.0, u - 0.55) * (1 + math.sin(u * 60)) if u > 0.55 else 0.0
        points_trail.append((x_lead - chord - finger, y + 2.0 * (1 - u) * (1 if lift >= 0 else -1)))
    thickness = 3.0 * (1 - abs(lift)) + 1.0  # seen nearly edge-on, the wing still has depth
    outline = points_lead + [(x, y + thickness * (1 if lift >= 0 else -1)) for x, y in reversed(points_trail)]
    if near:
        colours = (BLUE, GREEN, YELLOW, RED)
    else:
        # The far wing shows its underside: golden coverts, dusky flight feathers.
        colours = ((0.30, 0.28, 0.22), (0.55, 0.42, 0.18), (0.78, 0.58, 0.18), (0.70, 0.15, 0.12))
    _poly(ctx, outline, colours[0])
    ctx.save()
    ctx.move_to(*outline[0])
    for p in outline[1:]:
        ctx.line_to(*p)
    ctx.close_path()
    ctx.clip()
    # Covert bands: fractions of the chord from the leading edge, shrinking toward the tip.
    for colour, depth, reach in ((colours[1], 0.62, 0.75), (colours[2], 0.48, 0.68),
                                 (colours[3], 0.30, 0.55)):
        band = []
        back = []
        for i in range(steps + 1):
            u = i / steps
            if u > reach:
                break
            lead = points_lead[i]
            trail = points_trail[i]
            f = depth * (1 - u / reach) ** 0.6
            band.append(lead)
            back.append((lead[0] + (trail[0] - lead[0]) * f, lead[1] + (trail[1] - lead[1]) * f))
        if len(band) > 1:
            _poly(ctx, band + list(reversed(back)), colour)
    ctx.set_source_rgb(*(BLUE_DARK if near else (0.2, 0.18, 0.15)))
    ctx.set_line_width(0.6)
    for i in range(10, steps, 2):
        lead, trail = points_lead[i], points_trail[i]
        ctx.move_to(lead[0] - (lead[0] - trail[0]) * 0.45, lead[1] + (trail[1] - lead[1]) * 0.45)
        ctx.line_to(*trail)
        ctx.stroke()
    ctx.restore()


def draw_macaw_side(ctx, phase):
    """phase 0..1 through one wing beat; at 0 the wings are fully raised."""
    angle = 2 * math.pi * phase
    # The downstroke (phase 0 to 0.45) is quicker than the recovery.
    warped = angle + 0.35 * math.sin(angle)
    elevation = math.radians(8 + 58 * math.cos(warped))
    bob = 3.0 * math.sin(warped)  # the body rises while the wings push down
    ctx.translate(0, bob)
    ctx.rotate(math.radians(-6))
    _side_wing(ctx, (15, -9), elevation, near=False)
    # Tail: long red middle feathers with blue outer ones.
    _poly(ctx, [(-12, -2.5), (-44, 4), (-58, 8.5), (-57, 13.5), (-42, 12.5), (-12, 6.5)], BLUE)
    _poly(ctx, [(-12, -1.5), (-48, 5), (-62, 9.0), (-61, 11.5), (-46, 10.5), (-12, 5)], RED)
    ctx.set_source_rgb(*RED_DARK)
    ctx.set_line_width(0.5)
    ctx.move_to(-14, 2)
    ctx.line_to(-58, 10)
    ctx.stroke()
    _ellipse(ctx, 7, 1, 21, 8.5, RED)
    _ellipse(ctx, 5, 5.5, 14, 3, RED_DARK)  # shade under the belly
    # Feet tucked under the body.
    _ellipse(ctx, -3, 8.5, 3, 1.6, (0.35, 0.33, 0.35))
    _ellipse(ctx, 27, -4, 9.5, 9, RED)
    _ellipse(ctx, 31.5, -3.5, 4.8, 3.6, CREAM)
    ctx.set_source_rgb(0.55, 0.25, 0.25)
    ctx.set_line_width(0.4)
    for k in range(3):
        ctx.move_to(28.5, -4.6 + 1.2 * k)
        ctx.line_to(34.5, -4.2 + 1.2 * k)
        ctx.stroke()
    _ellipse(ctx, 30.5, -6.2, 1.3, 1.3, NEAR_BLACK)
    _ellipse(ctx, 30.8, -6.6, 0.4, 0.4, (0.9, 0.9, 0.9))
    # The hooked beak: pale upper mandible over a dark lower one.
    _poly(ctx, [(34.5, -1.5), (40.5, 0), (39, 3.2), (35, 2.5)], (0.22, 0.22, 0.25))
    ctx.move_to(34, -7.5)
    ctx.curve_to(39.5, -8.5, 43.5, -5, 42.2, 1.8)
    ctx.curve_to(41.2, 0.2, 39.5, -1.2, 34.5, -1.0)
    ctx.close_path()
    ctx.set_source_rgb(*HORN)
    ctx.fill()
    _side_wing(ctx, (13, -6), elevation, near=True)


def macaw_side(phase, width=125, height=110, mirrored=False):
    surface, ctx = _canvas(width, height)
    if mirrored:
        ctx.scale(-1, 1)
    ctx.translate(4, 8)  # room above for the raised wing
    draw_macaw_side(ctx, phase)
    return _finish(surface, width, height)


def sheet(frames):
    """Stacks (rgb, mask) frames vertically."""
    rgb = np.concatenate([f[0] for f in frames], axis=0)
    mask = np.concatenate([f[1] for f in frames], axis=0)
    return rgb, mask


def preview(rgb, mask, scale=1):
    out = np.where(mask[..., None], rgb, 0.35)
    image = Image.fromarray((out * 255).astype(np.uint8))
    if scale != 1:
        image = image.resize((image.width * scale, image.height * scale), Image.Resampling.NEAREST)
    return image
