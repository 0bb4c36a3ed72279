"""Palm trees drawn with cairo: a curved, ringed trunk and a crown of drooping fronds."""
import math

import numpy as np


def _bezier(p0, p1, p2, t):
    a = (1 - t) ** 2
    b = 2 * (1 - t) * t
    c = t * t
    return (a * p0[0] + b * p1[0] + c * p2[0], a * p0[1] + b * p1[1] + c * p2[1])


def draw_trunk(ctx, base, top, bend, width_base, width_top, rng, light=(1.0, 0.0)):
    """A trunk from base to top along a quadratic curve bent sideways by `bend` pixels."""
    mid = ((base[0] + top[0]) / 2 + bend, (base[1] + top[1]) / 2)
    steps = 60
    points = [_bezier(base, mid, top, i / steps) for i in range(steps + 1)]
    for i in range(steps):
        (x0, y0), (x1, y1) = points[i], points[i + 1]
        t = i / steps
        width = width_base * (1 - t) + width_top * t
        ring = 0.82 + 0.18 * (math.sin(i * 1.7) > 0.0)
        shade = 0.9 + 0.1 * rng.uniform()
        r, g, b = (0.42 * ring * shade, 0.33 * ring * shade, 0.22 * ring * shade)
        ctx.set_line_cap(1)  # round
        ctx.set_source_rgb(r, g, b)
        ctx.set_line_width(width)
        ctx.move_to(x0, y0)
        ctx.line_to(x1, y1)
        ctx.stroke()
        # The sunny side of the trunk.
        dx, dy = x1 - x0, y1 - y0
        length = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / length, dx / length
        side = 0.28 * width
        ctx.set_source_rgba(0.85, 0.72, 0.52, 0.35 * ring)
        ctx.set_line_width(width * 0.3)
        ctx.move_to(x0 + nx * side * light[0], y0 + ny * side * light[0])
        ctx.line_to(x1 + nx * side * light[0], y1 + ny * side * light[0])
        ctx.stroke()
    return points[-1]


def draw_frond(ctx, origin, angle, length, droop, leaflet, rng, shade=1.0):
    """One frond: a midrib from `origin` leaving at `angle` (radians, 0 = right, screen y
    down) and arching down by `droop`, with leaflets on both sides, longest in the middle."""
    steps = 30
    ox, oy = origin
    pts = []
    for i in range(steps + 1):
        t = i / steps
        along = length * t
        pts.append((ox + math.cos(angle) * along,
                    oy + math.sin(angle) * along + droop * length * t * t))
    base_green = np.array([0.13, 0.36, 0.12]) * shade
    tip_green = np.array([0.36, 0.58, 0.2]) * shade
    for i in range(2, steps + 1):
        t = i / steps
        (x0, y0), (x1, y1) = pts[i - 1], pts[i]
        dx, dy = x1 - x0, y1 - y0
        seg = math.hypot(dx, dy) or 1.0
        ux, uy = dx / seg, dy / seg
        nx, ny = -uy, ux
        size = leaflet * math.sin(math.pi * (0.15 + 0.85 * t)) ** 0.7 * (1.05 - 0.45 * t)
        green = base_green * (1 - t) + tip_green * t
        for side in (-1, 1):
            for k in range(3):
                f = (k + 0.5) / 3
                px, py = x0 + dx * f, y0 + dy * f
                jitter = rng.uniform(-0.12, 0.12)
                # Leaflets leave at an angle toward the tip and hang a little.
                lx = nx * side * (0.8 + jitter) + ux * 0.75
                ly = ny * side * (0.8 + jitter) + uy * 0.75 + 0.35
                norm = math.hypot(lx, ly)
                lx, ly = lx / norm * size, ly / norm * size
                tone = 0.82 + 0.36 * rng.uniform()
                if side * ny < 0:
                    tone *= 1.12  # the upper side of the frond catches the light
                ctx.set_source_rgb(*(green * tone).clip(0, 1))
                w = max(0.7, size * 0.09)
                ctx.move_to(px, py)
                ctx.curve_to(px + lx * 0.3 + nx * w, py + ly * 0.3 + ny * w,
                             px + lx * 0.75 + nx * w, py + ly * 0.75 + ny * w + size * 0.05,
                             px + lx, py + ly + size * 0.12)
                ctx.curve_to(px + lx * 0.75 - nx * w, py + ly * 0.75 - ny * w + size * 0.05,
                             px + lx * 0.3 - nx * w, py + ly * 0.3 - ny * w,
                             px, py)
                ctx.fill()
    ctx.set_line_cap(1)
    ctx.set_source_rgb(*(base_green * 1.3).clip(0, 1))
    for i in range(1, steps + 1):
        t = i / steps
        ctx.set_line_width(max(0.6, 2.6 * (1 - t)))
        ctx.move_to(*pts[i - 1])
        ctx.line_to(*pts[i])
        ctx.stroke()


def draw_palm(ctx, base, height, lean, scale, rng):
    """A whole palm: trunk from `base`, `height` pixels tall, leaning `lean` pixels sideways."""
    top = (base[0] + lean, base[1] - height)
    crown = draw_trunk(ctx, base, top, bend=-lean * 0.35, width_base=9 * scale,
                       width_top=5.5 * scale, rng=rng)
    fronds = []
    # Fronds fan out over the upper half and arch down; a few hang at the sides.
    upper = 7
    for i in range(upper):
        angle = -math.pi + 0.25 + (math.pi - 0.5) * i / (upper - 1) + rng.uniform(-0.15, 0.15)
        up = -math.sin(angle)
        length = (100 + 30 * rng.uniform()) * scale * (1.0 - 0.3 * up)
        droop = 0.8 + 0.3 * rng.uniform() + 0.45 * up
        fronds.append((0, angle, length, droop))
    for angle in (0.35, math.pi - 0.35, 0.9, math.pi - 0.9):
        angle += rng.uniform(-0.15, 0.15)
        fronds.append((1, angle, (75 + 20 * rng.uniform()) * scale, 0.6))
    # The hanging ones are behind, then the ones reaching up, the sideways ones in front.
    fronds.sort(key=lambda f: (-f[0], -abs(math.cos(f[1]))))
    for index, (layer, angle, length, droop) in enumerate(fronds):
        if index == len(fronds) - 3:  # coconuts hang among the front fronds
            for k in range(3):
                ctx.set_source_rgb(0.27, 0.2, 0.09)
                ctx.arc(crown[0] + (k - 1) * 3.5 * scale, crown[1] + 4 * scale, 2.8 * scale,
                        0, 2 * math.pi)
                ctx.fill()
        shade = 0.72 if layer else 0.85 + 0.2 * abs(math.cos(angle))
        draw_frond(ctx, crown, angle, length, droop, leaflet=15 * scale, rng=rng, shade=shade)
