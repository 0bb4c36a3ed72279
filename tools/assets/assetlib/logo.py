"""The "Lagoonia" title panel (553 x 366, drawn opaque over the middle of the scene): the lagoon
at midday in the manner of an old travel poster behind the title, inside a framed card."""
import math

import cairo
import numpy as np

from .canvas import layer_arrays, new_layer
from .palms import draw_palm

LW, LH = 553, 366
HORIZON = 236


def _background(ctx, rng):
    sky = cairo.LinearGradient(0, 0, 0, HORIZON)
    sky.add_color_stop_rgb(0.0, 0.07, 0.30, 0.62)
    sky.add_color_stop_rgb(0.7, 0.30, 0.62, 0.86)
    sky.add_color_stop_rgb(1.0, 0.70, 0.88, 0.96)
    ctx.set_source(sky)
    ctx.rectangle(0, 0, LW, HORIZON)
    ctx.fill()
    # The midday sun behind the title, with rings of light, as on an old travel poster.
    cx, cy = LW / 2, 112
    for radius, alpha in ((150, 0.10), (118, 0.12), (92, 0.16)):
        ctx.arc(cx, cy, radius, 0, 2 * math.pi)
        ctx.set_source_rgba(1.0, 0.97, 0.80, alpha)
        ctx.fill()
    sun = cairo.RadialGradient(cx, cy, 10, cx, cy, 66)
    sun.add_color_stop_rgb(0, 1.0, 0.98, 0.82)
    sun.add_color_stop_rgb(1, 1.0, 0.84, 0.40)
    ctx.arc(cx, cy, 66, 0, 2 * math.pi)
    ctx.set_source(sun)
    ctx.fill()
    sea = cairo.LinearGradient(0, HORIZON, 0, LH)
    sea.add_color_stop_rgb(0, 0.10, 0.46, 0.62)
    sea.add_color_stop_rgb(0.5, 0.10, 0.62, 0.66)
    sea.add_color_stop_rgb(1, 0.30, 0.78, 0.72)
    ctx.set_source(sea)
    ctx.rectangle(0, HORIZON, LW, LH - HORIZON)
    ctx.fill()
    # Glitter of the sun on the water: short bright strokes, denser toward the middle.
    for i in range(90):
        t = rng.uniform() ** 1.3
        y = HORIZON + 4 + t * (LH - HORIZON - 24)
        spread = 40 + 120 * t
        x = cx + rng.normal(0, 0.45) * spread
        length = 4 + 14 * t
        ctx.set_source_rgba(1.0, 0.98, 0.88, 0.75 - 0.35 * t)
        ctx.rectangle(x - length / 2, y, length, 1.2 + 1.3 * t)
        ctx.fill()
    # Light swell lines across the lagoon.
    ctx.set_line_width(1.2)
    for i in range(9):
        y = HORIZON + 10 + i * i * 1.6 + i * 4
        ctx.set_source_rgba(0.75, 0.95, 0.95, 0.28)
        ctx.move_to(0, y)
        for x in range(0, LW + 20, 20):
            ctx.line_to(x, y + 1.5 * math.sin(x * 0.05 + i))
        ctx.stroke()
    # A far island on the horizon.
    ctx.set_source_rgb(0.22, 0.45, 0.42)
    ctx.move_to(70, HORIZON + 1)
    ctx.curve_to(100, HORIZON - 20, 140, HORIZON - 24, 185, HORIZON + 1)
    ctx.close_path()
    ctx.fill()


def _silhouette_palms(rng):
    surface, ctx = new_layer(LW, LH)
    draw_palm(ctx, (24, LH + 10), 250, 40, 1.0, rng)
    draw_palm(ctx, (LW - 20, LH + 10), 220, -46, 0.9, rng)
    draw_palm(ctx, (LW - 70, LH + 14), 150, -10, 0.65, rng)
    return surface


def _title(ctx):
    ctx.select_font_face("Z003", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(124)
    text = "Lagoonia"
    extents = ctx.text_extents(text)
    x = (LW - extents.width) / 2 - extents.x_bearing
    y = 168
    # A soft dark shadow, built from a few offset copies.
    for dx, dy, a in ((5, 6, 0.25), (3, 4, 0.3), (2, 2, 0.3)):
        ctx.new_path()
        ctx.move_to(x + dx, y + dy)
        ctx.text_path(text)
        ctx.set_source_rgba(0.03, 0.05, 0.12, a)
        ctx.fill()
    ctx.new_path()
    ctx.move_to(x, y)
    ctx.text_path(text)
    fill = cairo.LinearGradient(0, y - 90, 0, y + 20)
    fill.add_color_stop_rgb(0.0, 1.0, 1.0, 1.0)
    fill.add_color_stop_rgb(0.65, 1.0, 0.97, 0.86)
    fill.add_color_stop_rgb(1.0, 1.0, 0.86, 0.55)
    ctx.set_source(fill)
    ctx.fill_preserve()
    ctx.set_source_rgb(0.04, 0.18, 0.36)
    ctx.set_line_width(2.2)
    ctx.stroke()

    ctx.select_font_face("URW Gothic", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(17)
    sub = "T R O P I C A L   L A G O O N   S C R E E N S A V E R"
    extents = ctx.text_extents(sub)
    sx = (LW - extents.width) / 2 - extents.x_bearing
    ctx.move_to(sx, 208)
    ctx.text_path(sub)
    ctx.set_source_rgb(0.04, 0.18, 0.36)
    ctx.set_line_width(2.5)
    ctx.stroke_preserve()
    ctx.set_source_rgb(1.0, 0.98, 0.92)
    ctx.fill()


def _frame(ctx):
    # A dark outer band, a gold line inside it, and rounded inner corners.
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    ctx.rectangle(0, 0, LW, LH)
    _rounded(ctx, 10, 10, LW - 20, LH - 20, 18)
    ctx.set_source_rgb(0.04, 0.20, 0.30)
    ctx.fill()
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    _rounded(ctx, 10.5, 10.5, LW - 21, LH - 21, 18)
    ctx.set_source_rgb(0.93, 0.76, 0.40)
    ctx.set_line_width(2.0)
    ctx.stroke()
    _rounded(ctx, 3.5, 3.5, LW - 7, LH - 7, 8)
    ctx.set_source_rgba(0.93, 0.76, 0.40, 0.6)
    ctx.set_line_width(1.0)
    ctx.stroke()


def _rounded(ctx, x, y, w, h, r):
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def render_logo(seed=553):
    rng = np.random.default_rng(seed)
    surface, ctx = new_layer(LW, LH)
    _background(ctx, rng)
    palms = _silhouette_palms(rng)
    # The palms in deep green against the bright sky, like a screen print.
    ctx.set_source_rgb(0.04, 0.22, 0.18)
    ctx.mask_surface(palms, 0, 0)
    _title(ctx)
    _frame(ctx)
    rgb, _ = layer_arrays(surface)
    return rgb
