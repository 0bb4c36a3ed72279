#!/usr/bin/python3
"""The gadget row's GIF pictures: the black panel and the frames of the clock (VGC1), the
weather gadget (VGW1 for the Yahoo! Weather feed, VGW1OpenMeteo for the built-in gateway's
forecasts) and the news ticker (VGR1).

The program keys black out of these pictures, so the inside of every frame stays pure black
(0, 0, 0) and nothing that must show uses it. The program writes the texts itself (the time,
the temperatures, the feed's name and the ticker) at fixed places: those places stay empty."""
import math
import os
import sys

import cairo
import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from assetlib.canvas import layer_arrays, new_layer, to_uint8  # noqa: E402
from assetlib.palette import keyed_sheet  # noqa: E402

BORDER = (0.55, 0.57, 0.62)
BORDER_LIGHT = (0.78, 0.80, 0.84)
RED = (0.90, 0.16, 0.14)
HEADING = (0.86, 0.87, 0.90)
DIM = (0.55, 0.57, 0.62)
OUTLINE = (0.07, 0.08, 0.10)  # dark, but not the black that is keyed out
FONT = "Liberation Sans"


def save_gif(path, rgb):
    """rgb uint8 (h, w, 3); exact black stays index 0, nothing else becomes black."""
    shown = np.any(rgb != 0, axis=-1)
    indices, palette = keyed_sheet(rgb, shown, key=(0, 0, 0), shadow_floor=10, colours=255)
    image = Image.fromarray(indices, "P")
    flat = [c for colour in palette for c in colour]
    image.putpalette(flat + [0] * (768 - len(flat)))
    image.save(path, "GIF", optimize=False)


def rounded(ctx, x, y, w, h, r):
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def panel(width, height):
    surface, ctx = new_layer(width, height)
    ctx.set_source_rgb(0, 0, 0)
    ctx.paint()
    # A rounded grey frame, lighter along its top like brushed metal, on a dark edge that
    # keeps it visible over bright parts of the scene.
    rounded(ctx, 1.5, 1.5, width - 3, height - 3, 9)
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(3.0)
    ctx.stroke_preserve()
    gradient = cairo.LinearGradient(0, 0, 0, height)
    gradient.add_color_stop_rgb(0, *BORDER_LIGHT)
    gradient.add_color_stop_rgb(0.5, *BORDER)
    gradient.add_color_stop_rgb(1, 0.42, 0.44, 0.48)
    ctx.set_source(gradient)
    ctx.set_line_width(2.0)
    ctx.stroke()
    return surface, ctx


def outlined(ctx, x, y, text, colour):
    """Text with a thin dark outline, so it reads over the scene where the panel is keyed out."""
    ctx.move_to(x, y)
    ctx.text_path(text)
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(2.2)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.stroke_preserve()
    ctx.set_source_rgb(*colour)
    ctx.fill()
    return x + ctx.text_extents(text).x_advance


def heading(ctx, x, y, text, size=13):
    """Text whose first letter is red; y is the top of the capitals."""
    ctx.select_font_face(FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(size)
    baseline = y + ctx.text_extents("H").height
    after = outlined(ctx, x, baseline, text[0], RED)
    return outlined(ctx, after, baseline, text[1:], HEADING)


def small_text(ctx, x, y, text, size=9, colour=DIM, bold=False):
    ctx.select_font_face(FONT, cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    outlined(ctx, x, y, text, colour)


def finish(surface):
    rgb, _ = layer_arrays(surface)
    return to_uint8(rgb)


def clock():
    surface, ctx = panel(117, 69)
    heading(ctx, 9, 7, "TIME")
    return finish(surface)


def weather(credit, source, source_colour):
    """The weather gadget's frame; its bottom left credits the source of the weather data."""
    surface, ctx = panel(336, 69)
    heading(ctx, 9, 7, "WEATHER")
    # Column headings right of the icons at (94, 8) and (206, 8), above the temperatures
    # that the program writes at (153, 29) and (265, 29).
    heading(ctx, 153, 9, "TODAY", size=10)
    heading(ctx, 265, 9, "TOMORROW", size=10)
    small_text(ctx, 9, 50, credit)
    small_text(ctx, 9, 61, source, bold=True, colour=source_colour)
    return finish(surface)


def ticker():
    surface, ctx = panel(572, 69)
    heading(ctx, 9, 7, "RSS NEWS")
    # Fine rules above and below the band through which the titles creep (x 15 to 560,
    # text top at y 30).
    ctx.set_line_width(1.0)
    for y in (25.5, 52.5):
        gradient = cairo.LinearGradient(15, 0, 560, 0)
        gradient.add_color_stop_rgba(0, 0.35, 0.37, 0.42, 0.0)
        gradient.add_color_stop_rgba(0.1, 0.35, 0.37, 0.42, 1.0)
        gradient.add_color_stop_rgba(0.9, 0.35, 0.37, 0.42, 1.0)
        gradient.add_color_stop_rgba(1, 0.35, 0.37, 0.42, 0.0)
        ctx.set_source(gradient)
        ctx.move_to(15, y)
        ctx.line_to(560, y)
        ctx.stroke()
    return finish(surface)


def main(out_dir):
    gadgets = os.path.join(out_dir, "gadgets")
    os.makedirs(gadgets, exist_ok=True)
    black = Image.new("P", (1024, 70), 0)
    black.putpalette([0, 0, 0, 0, 0, 0])
    black.save(os.path.join(gadgets, "VIM2GadgetPanel.gif"), "GIF", optimize=False)
    save_gif(os.path.join(gadgets, "VGC1.gif"), clock())
    # The Yahoo! Weather feed's frame, and the frame for the built-in gateway's forecasts,
    # which come from Open-Meteo under CC BY 4.0 and are credited as it asks.
    save_gif(os.path.join(gadgets, "VGW1.gif"),
             weather("Powered by", "Yahoo! Weather", (0.68, 0.62, 0.85)))
    save_gif(os.path.join(gadgets, "VGW1OpenMeteo.gif"),
             weather("Weather data by", "Open-Meteo.com", (0.55, 0.78, 0.95)))
    save_gif(os.path.join(gadgets, "VGR1.gif"), ticker())


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "assets")
