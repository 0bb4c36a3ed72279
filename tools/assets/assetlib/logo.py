"""The "Lagoonia" title panel (553 x 366, drawn opaque over the middle of the scene): an evening
lagoon in warm colours behind the title, inside a framed card."""
import math

import cairo
import numpy as np

from .canvas import layer_arrays, new_layer
from .palms import draw_palm

LW, LH = 553, 366
HORIZON = 236


def _background(ctx, rng):
    sky = cairo.LinearGradient(0, 0, 0, HORIZON)
    sky.add_color_stop_rgb(0.0, 0.10, 0.22, 0.40)
    sky.add_color_stop_rgb(0.55, 0.55, 0.40, 0.52)
    sky.add_color_stop_rgb(0.85, 0.98, 0.62, 0.38)
    sky.add_color_stop_rgb(1.0, 1.0, 0.80, 0.48)
    ctx.set_source(sky)
    ctx.rectangle(0, 0, LW, HORIZON)
    ctx.fill()
    # The sun sinking into the sea, striped like an old travel poster.
    cx, cy, r = LW / 2, HORIZON, 74
    sun = cairo.LinearGradient(0, cy - r, 0, cy)
    sun.add_color_stop_rgb(0, 1.0, 0.93, 0.55)
    sun.add_color_stop_rgb(1, 1.0, 0.55, 0.30)
    ctx.save()
    ctx.arc(cx, cy, r, math.pi, 2 * math.pi)
    ctx.clip()
    ctx.set_source(sun)
    ctx.paint()
    for i in range(6):
        y = cy - 8 - i * i * 2.2 - i * 4
        ctx.set_source_rgba(0.86, 0.45, 0.40, 0.9)
        ctx.rectangle(cx - r, y, 2 * r, 2.5 + 0.9 * (5 - i))
        ctx.fill()
    ctx.restore()
    sea = cairo.LinearGradient(0, HORIZON, 0, LH)
    sea.add_color_stop_rgb(0, 0.20, 0.38, 0.52)
    sea.add_color_stop_rgb(1, 0.04, 0.16, 0.28)
    ctx.set_source(sea)
    ctx.rectangle(0, HORIZON, LW, LH - HORIZON)
    ctx.fill()
    # The sun's path on the water: broken strokes narrowing toward the horizon.
    for i in range(26):
        t = i / 25
        y = HORIZON + 4 + t ** 1.5 * (LH - HORIZON - 20)
        half = r * (0.8 - 0.45 * t) * (0.7 + 0.3 * rng.uniform())
        ctx.set_source_rgba(1.0, 0.74, 0.42, 0.95 - 0.5 * t)
        ctx.rectangle(cx - half + rng.uniform(-8, 8), y, 2 * half, 1.5 + 2.5 * t)
        ctx.fill()
    # An island on the horizon and the palms that frame the card, as silhouettes.
    ctx.set_source_rgb(0.12, 0.12, 0.2)
    ctx.move_to(60, HORIZON + 1)
    ctx.curve_to(90, HORIZON - 22, 130, HORIZON - 26, 170, HORIZON + 1)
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
    fill.add_color_stop_rgb(0.0, 1.0, 1.0, 0.95)
    fill.add_color_stop_rgb(0.6, 1.0, 0.92, 0.70)
    fill.add_color_stop_rgb(1.0, 0.98, 0.72, 0.40)
    ctx.set_source(fill)
    ctx.fill_preserve()
    ctx.set_source_rgb(0.45, 0.22, 0.10)
    ctx.set_line_width(1.6)
    ctx.stroke()

    ctx.select_font_face("URW Gothic", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(17)
    sub = "T R O P I C A L   L A G O O N   S C R E E N S A V E R"
    extents = ctx.text_extents(sub)
    sx = (LW - extents.width) / 2 - extents.x_bearing
    ctx.move_to(sx + 1.5, 208 + 1.5)
    ctx.set_source_rgba(0.05, 0.05, 0.15, 0.5)
    ctx.show_text(sub)
    ctx.move_to(sx, 208)
    ctx.set_source_rgb(1.0, 0.97, 0.9)
    ctx.show_text(sub)


def _frame(ctx):
    # A dark outer band, a gold line inside it, and rounded inner corners.
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    ctx.rectangle(0, 0, LW, LH)
    _rounded(ctx, 10, 10, LW - 20, LH - 20, 18)
    ctx.set_source_rgb(0.06, 0.20, 0.26)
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
    # The palms become dark silhouettes against the evening sky.
    ctx.set_source_rgb(0.07, 0.07, 0.13)
    ctx.mask_surface(palms, 0, 0)
    _title(ctx)
    _frame(ctx)
    rgb, _ = layer_arrays(surface)
    return rgb
