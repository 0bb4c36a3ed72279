"""The 49 weather pictures (52 x 52): picture n shows weather condition code n of the
published table, picture 48 an N/A sign. One flat style: soft-outlined shapes on a near-white
card; the same sun, moon, clouds, drops, flakes and bolts are combined for every code."""
import math

import cairo
import numpy as np

from .canvas import layer_arrays, new_layer

SIZE = 52
CARD = (254 / 255, 254 / 255, 254 / 255)

SUN = (1.0, 0.78, 0.12)
SUN_EDGE = (0.93, 0.55, 0.05)
MOON = (0.98, 0.90, 0.55)
MOON_EDGE = (0.80, 0.66, 0.25)
CLOUD = (0.93, 0.95, 0.98)
CLOUD_EDGE = (0.52, 0.58, 0.67)
GREY_CLOUD = (0.70, 0.74, 0.80)
DARK_CLOUD = (0.42, 0.46, 0.54)
DARK_EDGE = (0.25, 0.28, 0.34)
RAIN = (0.16, 0.45, 0.90)
ICE = (0.35, 0.72, 0.95)
SNOW = (0.40, 0.62, 0.92)
BOLT = (1.0, 0.85, 0.12)
BOLT_EDGE = (0.85, 0.45, 0.05)
FOG = (0.60, 0.64, 0.70)
DUST = (0.76, 0.58, 0.35)
SMOKE = (0.48, 0.48, 0.50)
WIND = (0.45, 0.62, 0.78)


def _stroke_fill(ctx, fill, edge, width=1.2):
    ctx.set_source_rgb(*fill)
    ctx.fill_preserve()
    ctx.set_source_rgb(*edge)
    ctx.set_line_width(width)
    ctx.stroke()


def sun(ctx, cx, cy, r, rays=True):
    if rays:
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.set_line_width(max(1.6, r * 0.22))
        ctx.set_source_rgb(*SUN_EDGE)
        for k in range(8):
            a = k * math.pi / 4 + math.pi / 8
            ctx.move_to(cx + math.cos(a) * r * 1.35, cy + math.sin(a) * r * 1.35)
            ctx.line_to(cx + math.cos(a) * r * 1.75, cy + math.sin(a) * r * 1.75)
            ctx.stroke()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    gradient = cairo.RadialGradient(cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r)
    gradient.add_color_stop_rgb(0, 1.0, 0.93, 0.45)
    gradient.add_color_stop_rgb(1, *SUN)
    ctx.set_source(gradient)
    ctx.fill_preserve()
    ctx.set_source_rgb(*SUN_EDGE)
    ctx.set_line_width(1.2)
    ctx.stroke()


def moon(ctx, cx, cy, r):
    """A crescent: the disc less an offset disc, outlined on both edges."""
    ox, oy, orad = cx + r * 0.55, cy - r * 0.35, r * 0.85
    ctx.new_path()
    ctx.push_group()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.set_source_rgb(*MOON)
    ctx.fill()
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    ctx.arc(ox, oy, orad, 0, 2 * math.pi)
    ctx.fill()
    # Strokes drawn only onto what is left of the disc give it its outline.
    ctx.set_operator(cairo.OPERATOR_ATOP)
    ctx.set_source_rgb(*MOON_EDGE)
    ctx.set_line_width(2.4)
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.stroke()
    ctx.arc(ox, oy, orad, 0, 2 * math.pi)
    ctx.stroke()
    ctx.set_operator(cairo.OPERATOR_OVER)
    ctx.pop_group_to_source()
    ctx.paint()


def star(ctx, cx, cy, r):
    ctx.move_to(cx, cy - r)
    for k in range(1, 8):
        a = -math.pi / 2 + k * math.pi / 4
        rr = r if k % 2 == 0 else r * 0.35
        ctx.line_to(cx + math.cos(a) * rr, cy + math.sin(a) * rr)
    ctx.close_path()
    ctx.set_source_rgb(*MOON_EDGE)
    ctx.fill()


def cloud(ctx, cx, cy, w, tone="white"):
    """A cloud about w wide whose flat base lies at cy."""
    fill, edge = {"white": (CLOUD, CLOUD_EDGE), "grey": (GREY_CLOUD, DARK_EDGE),
                  "dark": (DARK_CLOUD, DARK_EDGE)}[tone]
    s = w / 40.0
    ctx.new_path()
    ctx.move_to(cx - 17 * s, cy)
    ctx.arc(cx - 13 * s, cy - 6 * s, 7 * s, math.pi * 0.5, math.pi * 1.45)
    ctx.arc(cx - 3 * s, cy - 11 * s, 10 * s, math.pi * 1.05, math.pi * 1.85)
    ctx.arc(cx + 10 * s, cy - 7 * s, 8 * s, math.pi * 1.3, math.pi * 0.1)
    ctx.arc(cx + 13 * s, cy - 4 * s, 5 * s, math.pi * 1.8, math.pi * 0.5)
    ctx.close_path()
    if tone == "white":
        gradient = cairo.LinearGradient(0, cy - 20 * s, 0, cy)
        gradient.add_color_stop_rgb(0, 1.0, 1.0, 1.0)
        gradient.add_color_stop_rgb(1, *CLOUD)
        ctx.set_source(gradient)
        ctx.fill_preserve()
        ctx.set_source_rgb(*edge)
        ctx.set_line_width(1.3)
        ctx.stroke()
    else:
        _stroke_fill(ctx, fill, edge, 1.3)


def drops(ctx, xs, y, length=7, colour=RAIN, width=2.2):
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_width(width)
    ctx.set_source_rgb(*colour)
    for i, x in enumerate(xs):
        yy = y + (i % 2) * 4
        ctx.move_to(x, yy)
        ctx.line_to(x - length * 0.35, yy + length)
        ctx.stroke()


def flakes(ctx, points, r=3.6, colour=SNOW):
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_width(1.4)
    ctx.set_source_rgb(*colour)
    for x, y in points:
        for k in range(3):
            a = k * math.pi / 3 + math.pi / 2
            ctx.move_to(x - math.cos(a) * r, y - math.sin(a) * r)
            ctx.line_to(x + math.cos(a) * r, y + math.sin(a) * r)
            ctx.stroke()


def pellets(ctx, points, r=1.9, fill=(0.85, 0.92, 1.0), edge=(0.35, 0.55, 0.8)):
    for x, y in points:
        ctx.arc(x, y, r, 0, 2 * math.pi)
        _stroke_fill(ctx, fill, edge, 1.0)


def bolt(ctx, x, y, s=1.0):
    pts = [(0, 0), (-5, 10), (-1, 10), (-4, 19), (6, 6), (1.5, 6), (4, 0)]
    ctx.move_to(x + pts[0][0] * s, y + pts[0][1] * s)
    for px, py in pts[1:]:
        ctx.line_to(x + px * s, y + py * s)
    ctx.close_path()
    _stroke_fill(ctx, BOLT, BOLT_EDGE, 1.0)


def lines(ctx, rows, colour, x0=8, x1=44, width=2.4, wave=0.0):
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_width(width)
    ctx.set_source_rgb(*colour)
    for i, y in enumerate(rows):
        shift = 4 if i % 2 else 0
        ctx.move_to(x0 + shift, y)
        if wave:
            ctx.curve_to(x0 + shift + 8, y - wave, x1 - 12, y + wave, x1 - shift, y)
        else:
            ctx.line_to(x1 - shift, y)
        ctx.stroke()


def wind(ctx, rows, colour=WIND):
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_width(2.4)
    ctx.set_source_rgb(*colour)
    for i, (y, length) in enumerate(rows):
        x0 = 7 + (i % 2) * 3
        ctx.move_to(x0, y)
        ctx.line_to(x0 + length, y)
        # A curl at the end, as in a drawn gust.
        ctx.curve_to(x0 + length + 7, y, x0 + length + 7, y - 8, x0 + length + 1, y - 8)
        ctx.curve_to(x0 + length - 3, y - 8, x0 + length - 3, y - 4, x0 + length, y - 4)
        ctx.stroke()


def thermometer(ctx, x, y, hot):
    colour = (0.88, 0.16, 0.12) if hot else (0.2, 0.45, 0.9)
    ctx.new_path()
    ctx.arc(x, y + 30, 6, 0, 2 * math.pi)
    ctx.new_sub_path()
    ctx.rectangle(x - 3.2, y, 6.4, 28)
    _stroke_fill(ctx, (0.97, 0.97, 0.97), (0.45, 0.45, 0.5), 1.4)
    ctx.arc(x, y + 30, 4.4, 0, 2 * math.pi)
    ctx.set_source_rgb(*colour)
    ctx.fill()
    level = y + (6 if hot else 20)
    ctx.rectangle(x - 1.8, level, 3.6, y + 30 - level)
    ctx.fill()
    ctx.set_source_rgb(0.45, 0.45, 0.5)
    ctx.set_line_width(1.0)
    for k in range(4):
        ctx.move_to(x + 3.2, y + 4 + k * 6)
        ctx.line_to(x + 6, y + 4 + k * 6)
        ctx.stroke()


def tornado(ctx):
    cloud(ctx, 26, 22, 40, "dark")
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_source_rgb(*DARK_EDGE)
    for k, (w, y) in enumerate(((22, 25), (17, 29.5), (13, 34), (9, 38.5), (6, 43), (3, 47.5))):
        ctx.set_line_width(3.0 - k * 0.3)
        x = 26 + math.sin(k * 0.9) * 2.5
        ctx.move_to(x - w / 2, y)
        ctx.line_to(x + w / 2, y)
        ctx.stroke()


def hurricane(ctx, colour):
    cx, cy = 26, 26
    ctx.set_source_rgb(*colour)
    for turn in (0, math.pi):
        ctx.new_path()
        ctx.move_to(cx, cy)
        for i in range(40):
            t = i / 39
            a = turn + t * 2.4
            r = 4 + t * 17
            ctx.line_to(cx + math.cos(a) * r, cy + math.sin(a) * r)
        for i in range(39, -1, -1):
            t = i / 39
            a = turn + t * 2.4 - 0.5 * (1 - t) - 0.25
            r = 4 + t * 12
            ctx.line_to(cx + math.cos(a) * r, cy + math.sin(a) * r)
        ctx.close_path()
        ctx.fill()
    ctx.arc(cx, cy, 7.5, 0, 2 * math.pi)
    ctx.fill()
    ctx.arc(cx, cy, 3.2, 0, 2 * math.pi)
    ctx.set_source_rgb(*CARD)
    ctx.fill()


def dust(ctx):
    lines(ctx, (16, 24, 32, 40), DUST, wave=3.0)
    ctx.set_source_rgb(*DUST)
    for x, y in ((12, 20), (30, 19), (40, 28), (18, 36), (34, 44), (10, 44)):
        ctx.arc(x, y, 1.3, 0, 2 * math.pi)
        ctx.fill()


def smoke(ctx):
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for k, (x, width) in enumerate(((18, 3.4), (27, 3.0), (36, 2.6))):
        ctx.set_source_rgb(*(np.array(SMOKE) + 0.12 * k))
        ctx.set_line_width(width)
        ctx.move_to(x, 46)
        ctx.curve_to(x - 8, 38, x + 8, 30, x, 22)
        ctx.curve_to(x - 6, 16, x + 4, 10, x + 2, 6)
        ctx.stroke()


def not_available(ctx):
    ctx.new_path()
    ctx.move_to(26, 6)
    for k in range(1, 8):
        a = -math.pi / 2 + k * math.pi / 4
        ctx.line_to(26 + math.cos(a) * 21, 27 + math.sin(a) * 21)
    ctx.line_to(26, 6)
    ctx.close_path()
    _stroke_fill(ctx, (0.62, 0.64, 0.68), (0.38, 0.40, 0.45), 1.4)
    ctx.select_font_face("Liberation Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(14)
    e = ctx.text_extents("N/A")
    ctx.move_to(26 - e.width / 2 - e.x_bearing, 27 - e.height / 2 - e.y_bearing)
    ctx.set_source_rgb(1, 1, 1)
    ctx.show_text("N/A")


# Rain, snow and the like fall from a cloud whose base is at y 30.
RAIN_X = (16, 24, 32, 40)


def _cloud_with(tone="grey", sun_behind=False, moon_behind=False):
    def draw(ctx):
        if sun_behind:
            sun(ctx, 34, 15, 8)
        if moon_behind:
            moon(ctx, 34, 14, 9)
        cloud(ctx, 24, 31, 40, tone)
    return draw


def _icon(*parts):
    def draw(ctx):
        for part in parts:
            part(ctx)
    return draw


def _rain(ctx):
    drops(ctx, RAIN_X, 35)


def _heavy_rain(ctx):
    drops(ctx, (13, 20, 27, 34, 41), 35, length=9)


def _drizzle(ctx):
    drops(ctx, (17, 26, 35), 36, length=4, width=1.8)


def _freezing(ctx):
    drops(ctx, (16, 32), 35, colour=ICE)
    flakes(ctx, [(25, 42)], r=3.2)


def _freezing_drizzle(ctx):
    drops(ctx, (17, 33), 36, length=4, width=1.8, colour=ICE)
    flakes(ctx, [(25, 41)], r=3.0)


def _snow_few(ctx):
    flakes(ctx, [(18, 38), (32, 42)])


def _snow_some(ctx):
    flakes(ctx, [(15, 37), (26, 43), (37, 37)])


def _snow_many(ctx):
    flakes(ctx, [(12, 36), (22, 40), (32, 36), (42, 40), (17, 46), (37, 46)], r=3.2)


def _rain_snow(ctx):
    drops(ctx, (14, 30), 35)
    flakes(ctx, [(23, 41), (38, 41)])


def _rain_sleet(ctx):
    drops(ctx, (14, 30), 35)
    pellets(ctx, [(23, 40), (38, 40), (30, 46)])


def _snow_sleet(ctx):
    flakes(ctx, [(15, 38), (31, 42)])
    pellets(ctx, [(24, 39), (39, 38), (22, 46)])


def _sleet(ctx):
    pellets(ctx, [(15, 37), (25, 41), (35, 37), (20, 46), (31, 46), (40, 44)])


def _hail(ctx):
    pellets(ctx, [(16, 38), (28, 40), (39, 37), (22, 46), (34, 47)], r=2.8,
            fill=(0.97, 0.98, 1.0), edge=(0.45, 0.5, 0.6))


def _rain_hail(ctx):
    drops(ctx, (14, 30), 35)
    pellets(ctx, [(22, 41), (38, 40)], r=2.6, fill=(0.97, 0.98, 1.0), edge=(0.45, 0.5, 0.6))


def _bolt(ctx):
    bolt(ctx, 26, 30)


def _two_bolts(ctx):
    bolt(ctx, 18, 30, 0.9)
    bolt(ctx, 34, 29, 0.9)


def _bolt_rain(ctx):
    bolt(ctx, 26, 30, 0.95)
    drops(ctx, (14, 38), 35)


def _windy(ctx):
    wind(ctx, ((18, 26), (29, 32), (40, 20)))


def _blowing_snow(ctx):
    wind(ctx, ((15, 26), (27, 30)))
    flakes(ctx, [(14, 40), (27, 43), (40, 39)], r=3.2)


def _blustery(ctx):
    cloud(ctx, 30, 22, 30, "white")
    wind(ctx, ((30, 24), (40, 30)))


def _fog(ctx):
    cloud(ctx, 26, 24, 36, "grey")
    lines(ctx, (30, 36, 42), FOG)


def _haze(ctx):
    sun(ctx, 26, 20, 9)
    lines(ctx, (33, 39, 45), FOG, width=2.2)


def _cold(ctx):
    thermometer(ctx, 20, 8, hot=False)
    flakes(ctx, [(36, 18), (38, 34)], r=4.2)


def _hot(ctx):
    sun(ctx, 33, 19, 9)
    thermometer(ctx, 16, 8, hot=True)


def _cloudy(ctx):
    cloud(ctx, 31, 24, 30, "grey")
    cloud(ctx, 23, 38, 40, "white")


def _mostly_cloudy(night):
    def draw(ctx):
        if night:
            moon(ctx, 16, 15, 9)
        else:
            sun(ctx, 16, 16, 8)
        cloud(ctx, 28, 40, 44, "white")
    return draw


def _partly_cloudy(night):
    def draw(ctx):
        if night:
            moon(ctx, 22, 20, 13)
        else:
            sun(ctx, 22, 21, 11)
        cloud(ctx, 34, 44, 28, "white")
    return draw


def _clear_night(ctx):
    moon(ctx, 24, 27, 16)
    star(ctx, 40, 12, 4.5)
    star(ctx, 43, 30, 3)


def _sunny(ctx):
    sun(ctx, 26, 26, 12)


def _fair_night(ctx):
    moon(ctx, 26, 26, 13)
    star(ctx, 41, 13, 3.5)


def _fair_day(ctx):
    sun(ctx, 24, 24, 11)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_width(2.2)
    ctx.set_source_rgb(*CLOUD_EDGE)
    ctx.move_to(30, 43)
    ctx.line_to(46, 43)
    ctx.stroke()


def _scattered(fall, tone="white"):
    def draw(ctx):
        sun(ctx, 33, 14, 8)
        cloud(ctx, 23, 31, 38, tone)
        fall(ctx)
    return draw


# The condition codes in order.
ICONS = [
    tornado,                                                  # 0 tornado
    _icon(lambda c: hurricane(c, (0.35, 0.45, 0.6)),
          lambda c: drops(c, (8, 46), 36)),                  # 1 tropical storm
    lambda c: hurricane(c, (0.85, 0.2, 0.15)),                # 2 hurricane
    _icon(_cloud_with("dark"), _two_bolts, lambda c: drops(c, (10, 42), 36)),  # 3 severe thunderstorms
    _icon(_cloud_with("dark"), _bolt),                        # 4 thunderstorms
    _icon(_cloud_with("grey"), _rain_snow),                   # 5 mixed rain and snow
    _icon(_cloud_with("grey"), _rain_sleet),                  # 6 mixed rain and sleet
    _icon(_cloud_with("grey"), _snow_sleet),                  # 7 mixed snow and sleet
    _icon(_cloud_with("grey"), _freezing_drizzle),            # 8 freezing drizzle
    _icon(_cloud_with("grey"), _drizzle),                     # 9 drizzle
    _icon(_cloud_with("grey"), _freezing),                    # 10 freezing rain
    _icon(_cloud_with("grey"), _rain),                        # 11 showers
    _icon(_cloud_with("grey"), _heavy_rain),                  # 12 showers
    _icon(_cloud_with("white"), _snow_few),                   # 13 snow flurries
    _icon(_cloud_with("white"), _snow_some),                  # 14 light snow showers
    _blowing_snow,                                            # 15 blowing snow
    _icon(_cloud_with("grey"), _snow_many),                   # 16 snow
    _icon(_cloud_with("grey"), _hail),                        # 17 hail
    _icon(_cloud_with("grey"), _sleet),                       # 18 sleet
    dust,                                                     # 19 dust
    _fog,                                                     # 20 foggy
    _haze,                                                    # 21 haze
    smoke,                                                    # 22 smoky
    _blustery,                                                # 23 blustery
    _windy,                                                   # 24 windy
    _cold,                                                    # 25 cold
    _cloudy,                                                  # 26 cloudy
    _mostly_cloudy(night=True),                               # 27 mostly cloudy (night)
    _mostly_cloudy(night=False),                              # 28 mostly cloudy (day)
    _partly_cloudy(night=True),                               # 29 partly cloudy (night)
    _partly_cloudy(night=False),                              # 30 partly cloudy (day)
    _clear_night,                                             # 31 clear (night)
    _sunny,                                                   # 32 sunny
    _fair_night,                                              # 33 fair (night)
    _fair_day,                                                # 34 fair (day)
    _icon(_cloud_with("grey"), _rain_hail),                   # 35 mixed rain and hail
    _hot,                                                     # 36 hot
    _scattered(_bolt),                                        # 37 isolated thunderstorms
    _scattered(_bolt_rain),                                   # 38 scattered thunderstorms
    _scattered(_bolt_rain, "grey"),                           # 39 scattered thunderstorms
    _scattered(_rain),                                        # 40 scattered showers
    _icon(_cloud_with("dark"), _snow_many),                   # 41 heavy snow
    _scattered(_snow_some),                                   # 42 scattered snow showers
    _icon(_cloud_with("dark"), _snow_many),                   # 43 heavy snow
    _partly_cloudy(night=False),                              # 44 partly cloudy
    _icon(_cloud_with("grey"), _bolt_rain),                   # 45 thundershowers
    _icon(_cloud_with("white"), _snow_some, lambda c: flakes(c, [(20, 47)], r=2.6)),  # 46 snow showers
    _scattered(_bolt_rain, "white"),                          # 47 isolated thundershowers
    not_available,                                            # 48 N/A
]


def render_icon(code):
    surface, ctx = new_layer(SIZE, SIZE)
    ctx.set_source_rgb(*CARD)
    ctx.paint()
    ICONS[code](ctx)
    rgb, _ = layer_arrays(surface)
    return rgb
