#!/usr/bin/python3
"""The settings dialog's pictures, made to sit on its background colour RGB(107, 112, 133):

Image1.jpg       header banner 546 x 90: the lagoon as a panorama with the title
Image2.bmp       the scene on a laptop 183 x 134 (8-bit; white, its bottom-left pixel, is cut out)
FaderGround.bmp  fader track 199 x 24
FaderKnob.bmp    fader knob 34 x 16 (its bottom-left colour is cut out)
BTOKoff/on.bmp, BTCanceloff/on.bmp  buttons 76 x 26, released and pressed

Run after make_scene.py: the banner and the laptop show the rendered background."""
import math
import os
import sys

import cairo
import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from assetlib.bmp import write_bmp8, write_bmp24  # noqa: E402
from assetlib.canvas import layer_arrays, new_layer, save_jpeg, to_uint8  # noqa: E402
from assetlib.palette import keyed_sheet  # noqa: E402

DIALOG = np.array((107, 112, 133), np.float32) / 255
WHITE = (255, 255, 255)
KNOB_KEY = (255, 0, 255)


def rounded(ctx, x, y, w, h, r):
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def keyed_over(surface, under, key):
    """Pixels of the layer at least half covered, blended over `under`; the rest the key."""
    rgb, alpha = layer_arrays(surface)
    blended = rgb + under * (1 - alpha[..., None])
    out = to_uint8(blended)
    shown = alpha >= 0.5
    out[~shown] = key
    return out, shown


def banner(background):
    scene = Image.fromarray(background).resize((546, 410), Image.Resampling.LANCZOS)
    band = np.asarray(scene, np.float32)[118:208] / 255  # sky, island and horizon
    y = np.arange(90, dtype=np.float32)[:, None, None] / 89
    x = np.arange(546, dtype=np.float32)[None, :, None] / 545
    # Darker on the left, under the title; the bottom melts into the dialog's colour.
    shade = 0.55 + 0.45 * np.clip(x * 1.6, 0, 1)
    img = band * shade
    fade = np.clip((y - 0.4) / 0.6, 0, 1) ** 2
    img = img * (1 - fade) + DIALOG * fade
    surface, ctx = new_layer(546, 90)
    ctx.select_font_face("Z003", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(54)
    for dx, dy, colour in ((2, 2, (0.05, 0.08, 0.16, 0.6)), (0, 0, (1.0, 0.96, 0.85, 1.0))):
        ctx.move_to(22 + dx, 58 + dy)
        ctx.text_path("Lagoonia")
        ctx.set_source_rgba(*colour)
        ctx.fill()
    ctx.select_font_face("URW Gothic", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(11)
    ctx.move_to(28, 76)
    ctx.set_source_rgba(1.0, 0.97, 0.9, 0.95)
    ctx.show_text("S C R E E N S A V E R   S E T T I N G S")
    rgb, alpha = layer_arrays(surface)
    return img * (1 - alpha[..., None]) + rgb


def laptop(background):
    w, h = 183, 134
    surface, ctx = new_layer(w, h)
    # The base in perspective, then the lid with its screen.
    ctx.move_to(14, 112)
    ctx.line_to(169, 112)
    ctx.line_to(181, 127)
    ctx.line_to(2, 127)
    ctx.close_path()
    base = cairo.LinearGradient(0, 112, 0, 127)
    base.add_color_stop_rgb(0, 0.80, 0.82, 0.86)
    base.add_color_stop_rgb(1, 0.58, 0.60, 0.65)
    ctx.set_source(base)
    ctx.fill()
    rounded(ctx, 2, 127, 179, 5, 2)
    ctx.set_source_rgb(0.40, 0.42, 0.47)
    ctx.fill()
    # Keys as a fine grid and the touch pad.
    ctx.set_source_rgba(0.35, 0.37, 0.42, 0.55)
    for row in range(3):
        y = 114 + row * 3.6
        inset = 16 - row * 2.8
        ctx.rectangle(inset + 4, y, w - 2 * inset - 8, 2.4)
        ctx.fill()
    ctx.set_source_rgba(0.6, 0.62, 0.66, 1)
    rounded(ctx, 78, 123.5, 27, 3, 1)
    ctx.fill()
    rounded(ctx, 16, 4, 151, 109, 7)
    ctx.set_source_rgb(0.16, 0.17, 0.20)
    ctx.fill_preserve()
    ctx.set_source_rgb(0.45, 0.47, 0.52)
    ctx.set_line_width(1.2)
    ctx.stroke()
    rgb, alpha = layer_arrays(surface)
    under = np.broadcast_to(DIALOG, rgb.shape)
    out, shown = keyed_over(surface, under, WHITE)
    # The scene on the screen, with a faint reflection across its upper part.
    screen = Image.fromarray(background).resize((139, 100), Image.Resampling.LANCZOS)
    scr = np.asarray(screen, np.float32) / 255
    yy, xx = np.mgrid[0:100, 0:139].astype(np.float32)
    gloss = np.clip(0.16 - (yy + 0.5 * xx) / 500, 0, None)[..., None]
    scr = scr + (1 - scr) * gloss
    out[9:109, 22:161] = to_uint8(scr)
    # White is the cut-out colour: nothing shown may be white.
    visible = out[shown]
    visible[np.all(visible == 255, axis=-1)] = (250, 250, 250)
    out[shown] = visible
    return out, shown


def fader_ground():
    w, h = 199, 24
    surface, ctx = new_layer(w, h)
    ctx.set_source_rgb(*DIALOG)
    ctx.paint()
    # A groove along the knob's path (its middle row is y 11, from x 17 to 182).
    rounded(ctx, 12, 8, 175, 6, 3)
    groove = cairo.LinearGradient(0, 8, 0, 14)
    groove.add_color_stop_rgb(0, 0.18, 0.19, 0.24)
    groove.add_color_stop_rgb(1, 0.34, 0.36, 0.44)
    ctx.set_source(groove)
    ctx.fill_preserve()
    ctx.set_source_rgba(0.78, 0.80, 0.86, 0.8)
    ctx.set_line_width(1.0)
    ctx.stroke()
    # Ticks under the groove, every tenth of the range.
    ctx.set_source_rgba(0.82, 0.84, 0.90, 0.75)
    for k in range(11):
        x = 17.5 + k * 16.5
        ctx.move_to(x, 17)
        ctx.line_to(x, 21 if k in (0, 5, 10) else 19.5)
        ctx.stroke()
    rgb, _ = layer_arrays(surface)
    return to_uint8(rgb)


def fader_knob():
    w, h = 34, 16
    surface, ctx = new_layer(w, h)
    rounded(ctx, 0.5, 0.5, w - 1, h - 1, 5)
    body = cairo.LinearGradient(0, 0, 0, h)
    body.add_color_stop_rgb(0, 0.96, 0.97, 0.99)
    body.add_color_stop_rgb(0.5, 0.78, 0.80, 0.86)
    body.add_color_stop_rgb(1, 0.58, 0.61, 0.68)
    ctx.set_source(body)
    ctx.fill_preserve()
    ctx.set_source_rgb(0.25, 0.27, 0.33)
    ctx.set_line_width(1.0)
    ctx.stroke()
    # Grip lines in the middle.
    for k in range(3):
        x = 13.5 + k * 3.5
        ctx.set_source_rgb(0.35, 0.37, 0.44)
        ctx.move_to(x, 4)
        ctx.line_to(x, 12)
        ctx.stroke()
        ctx.set_source_rgb(0.98, 0.98, 1.0)
        ctx.move_to(x + 1, 4)
        ctx.line_to(x + 1, 12)
        ctx.stroke()
    # Edges blend into the track's colour, which is what lies under the knob.
    out, _ = keyed_over(surface, np.broadcast_to(DIALOG, (h, w, 3)), KNOB_KEY)
    return out


def button(label, pressed):
    w, h = 76, 26
    surface, ctx = new_layer(w, h)
    ctx.set_source_rgb(*DIALOG)
    ctx.paint()
    rounded(ctx, 1, 1, w - 2, h - 2, 6)
    body = cairo.LinearGradient(0, 0, 0, h)
    if pressed:
        body.add_color_stop_rgb(0, 0.30, 0.33, 0.42)
        body.add_color_stop_rgb(1, 0.46, 0.50, 0.60)
    else:
        body.add_color_stop_rgb(0, 0.86, 0.88, 0.93)
        body.add_color_stop_rgb(0.45, 0.66, 0.70, 0.80)
        body.add_color_stop_rgb(1, 0.46, 0.50, 0.62)
    ctx.set_source(body)
    ctx.fill_preserve()
    ctx.set_source_rgb(0.17, 0.19, 0.26)
    ctx.set_line_width(1.2)
    ctx.stroke()
    if not pressed:
        ctx.set_source_rgba(1, 1, 1, 0.5)
        ctx.move_to(7, 2.6)
        ctx.line_to(w - 7, 2.6)
        ctx.stroke()
    ctx.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(12)
    e = ctx.text_extents(label)
    x = round((w - e.width) / 2 - e.x_bearing) + (1 if pressed else 0)
    y = round((h - e.height) / 2 - e.y_bearing) + (1 if pressed else 0)
    ctx.move_to(x, y + 1)
    ctx.set_source_rgba(1, 1, 1, 0.35) if not pressed else ctx.set_source_rgba(0, 0, 0, 0.35)
    ctx.show_text(label)
    ctx.move_to(x, y)
    ctx.set_source_rgb(0.10, 0.12, 0.20) if not pressed else ctx.set_source_rgb(0.97, 0.97, 1.0)
    ctx.show_text(label)
    rgb, _ = layer_arrays(surface)
    return to_uint8(rgb)


def main(out_dir):
    dialog = os.path.join(out_dir, "dialog")
    os.makedirs(dialog, exist_ok=True)
    background = np.asarray(Image.open(os.path.join(out_dir, "scene", "VIM1.jpg")).convert("RGB"))
    save_jpeg(os.path.join(dialog, "Image1.jpg"), banner(background), 90)
    shot, shown = laptop(background)
    indices, palette = keyed_sheet(shot, shown, key=WHITE, shadow_floor=3)
    write_bmp8(os.path.join(dialog, "Image2.bmp"), indices, palette)
    write_bmp24(os.path.join(dialog, "FaderGround.bmp"), fader_ground())
    write_bmp24(os.path.join(dialog, "FaderKnob.bmp"), fader_knob())
    for label, name in (("OK", "BTOK"), ("Cancel", "BTCancel")):
        write_bmp24(os.path.join(dialog, f"{name}off.bmp"), button(label, pressed=False))
        write_bmp24(os.path.join(dialog, f"{name}on.bmp"), button(label, pressed=True))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "assets")
