"""The lagoon at bright day, rendered as a function of the animation frame.

The screen is 1024 x 768 with the horizon at HORIZON. Left: a sandy spit with palms whose
shore takes the surf; right: a hazy island; in front: the lagoon's water, a height field of
travelling waves seen in perspective, reflecting the sky and the sun. Every moving part
completes whole cycles in FRAMES frames, so frame FRAMES equals frame 0."""
import math

import cairo
import numpy as np
from PIL import Image

from .canvas import colour, fbm, mix, new_layer, over, smoothstep, value_noise
from .palms import draw_palm

W, H = 1024, 768
HORIZON = 372
FRAMES = 36
SUN = (770.0, 118.0)
FOCAL = 700.0
EYE_HEIGHT = 2.2

ZENITH = colour((38, 104, 190))
SKY_LOW = colour((178, 218, 242))
DEEP = colour((14, 78, 128))
LAGOON = colour((22, 150, 160))
SHALLOW = colour((70, 196, 182))
SAND = colour((238, 220, 176))
WET_SAND = colour((196, 172, 128))
FOAM = colour((246, 250, 250))


def sky_colour(x, y):
    """The clear sky (no clouds) at screen point x, y; y may run below the horizon for
    reflections, where it keeps the horizon's colour."""
    t = np.clip(y / HORIZON, 0.0, 1.0)
    base = mix(ZENITH, SKY_LOW, t ** 1.6)
    d = np.hypot(x - SUN[0], y - SUN[1])
    glow = np.minimum(1.0, 0.6 * np.exp(-d / 40.0) + 0.25 * np.exp(-d / 200.0))
    lit = base + glow[..., None] * (colour((255, 246, 222)) - base)
    # The disc itself, white hot, with a soft rim.
    disc = smoothstep(21.0, 17.0, d)
    return lit + disc[..., None] * (colour((255, 255, 250)) - lit)


class Scene:
    def __init__(self, seed=1976):
        self.rng = np.random.default_rng(seed)
        self.y, self.x = np.mgrid[0:H, 0:W].astype(np.float32)
        self._build_waves()
        self._build_shore()
        self.static = self._render_static()

    # --- the spit on the left -------------------------------------------------------------
    def _build_shore(self):
        rng = self.rng
        x = np.arange(W, dtype=np.float32)
        wobble = value_noise(1, W, 40, rng)[0] * 3 + value_noise(1, W, 12, rng)[0] * 1.2
        self.shore = 449.0 - 42.0 * (x / 505.0) ** 1.3 + wobble        # where the sand meets the water
        tip = smoothstep(410.0, 505.0, x)
        # Shrubs: the tops of overlapping round bushes of random size.
        bush_top = np.full(W, 400.0, np.float32)
        cx = -10.0
        while cx < 520:
            r = rng.uniform(9, 24)
            cy = 366.0 + 8 * (cx / 505.0) + rng.uniform(-6, 6) + r * 0.6
            inside = np.abs(x - cx) < r
            bush_top[inside] = np.minimum(bush_top[inside], cy - np.sqrt(r * r - (x[inside] - cx) ** 2))
            cx += rng.uniform(8, 20)
        self.bush_top = mix(bush_top, self.shore, tip ** 0.7)
        sand_top = 386.0 + 5 * (x / 505.0) + value_noise(1, W, 30, rng)[0] * 3
        self.sand_top = np.minimum(mix(sand_top, self.shore, tip), self.shore)
        self.spit_end = 505.0
        self.foam_noise = fbm(H, W, 10, 3, rng)
        self.sand_noise = fbm(H, W, 6, 3, rng)
        self.bush_noise = fbm(H, W, 5, 3, rng)

    def _land_masks(self, shore_line):
        """Coverage (0..1) of bushes and of sand, given the water's edge per column."""
        y = self.y
        inside = (self.x < self.spit_end).astype(np.float32)
        sand = smoothstep(-0.7, 0.7, shore_line[None, :] - y) * smoothstep(-0.7, 0.7, y - self.bush_top[None, :])
        bush = smoothstep(-0.7, 0.7, y - self.bush_top[None, :]) * smoothstep(-0.7, 0.7, self.sand_top[None, :] - y)
        return sand * inside, bush * inside

    # --- waves ----------------------------------------------------------------------------
    def _build_waves(self):
        rng = self.rng
        self.waves = []
        # (wavelength in metres, amplitude in metres, direction, whole cycles per loop)
        specs = [(9.0, 0.10, 0.25, 1), (6.0, 0.07, -0.35, 2), (4.2, 0.05, 0.6, 2),
                 (3.1, 0.035, -0.8, 3), (2.3, 0.025, 0.15, 3), (1.7, 0.018, -0.2, 4),
                 (1.25, 0.012, 1.0, 4), (0.9, 0.008, -1.1, 5), (0.65, 0.006, 0.4, 6),
                 (0.48, 0.005, -0.55, 7), (0.36, 0.0042, 1.3, 8), (0.27, 0.0032, -1.4, 9),
                 (0.2, 0.0022, 0.7, 10)]
        for length, amplitude, direction, cycles in specs:
            theta = direction + math.pi / 2 + rng.uniform(-0.1, 0.1)  # mostly coming toward us
            k = 2 * math.pi / length
            self.waves.append((k * math.cos(theta), k * math.sin(theta), amplitude, cycles,
                               rng.uniform(0, 2 * math.pi)))

    def water(self, frame, rows):
        """Water colours for screen rows `rows` (all below the horizon) at `frame`."""
        y = self.y[rows]
        x = self.x[rows]
        d = y - HORIZON + 0.5
        z = FOCAL * EYE_HEIGHT / d
        wx = (x - W / 2) * z / FOCAL
        hx = np.zeros_like(d)
        hz = np.zeros_like(d)
        phase_t = 2 * math.pi * frame / FRAMES
        for kx, kz, amplitude, cycles, phi in self.waves:
            # Phase change per pixel on screen, to fade waves finer than the pixels.
            per_px = np.abs(kx) * z / FOCAL + np.abs(kz) * z * z / (FOCAL * EYE_HEIGHT)
            fade = np.exp(-(per_px / 1.1) ** 2)
            s = np.sin(kx * wx + kz * z - cycles * phase_t + phi) * amplitude * fade
            hx -= kx * s
            hz -= kz * s
        slope = 1.0
        n = np.stack([-hx * slope, np.ones_like(d), -hz * slope], -1)
        n /= np.linalg.norm(n, axis=-1, keepdims=True)
        v = np.stack([wx, -np.full_like(d, EYE_HEIGHT), z], -1)
        v /= np.linalg.norm(v, axis=-1, keepdims=True)
        vn = np.sum(v * n, -1, keepdims=True)
        r = v - 2 * vn * n
        ry = np.maximum(r[..., 1], 1e-3)
        horizontal = np.hypot(r[..., 0], r[..., 2])
        sky_y = HORIZON - FOCAL * ry / horizontal
        sky_x = W / 2 + FOCAL * r[..., 0] / np.maximum(r[..., 2], 1e-3)
        reflected = sky_colour(sky_x, sky_y)
        cos_i = np.clip(-vn[..., 0], 0, 1)
        fresnel = 0.02 + 0.98 * (1 - cos_i) ** 5
        # Real seas stay a little darker than the sky even at grazing angles (waves tilt
        # toward us), which also marks the horizon.
        fresnel = np.clip(fresnel * 1.25 + 0.12, 0, 0.84)
        nearness = smoothstep(0, 300, d)
        body = mix(mix(DEEP, LAGOON, smoothstep(0, 120, d)), SHALLOW, smoothstep(150, 400, d) * 0.35)
        # Shallows in front of the spit.
        shallow = np.exp(-np.maximum(0, y - self.shore[None, :]) / 40.0) \
            * smoothstep(self.spit_end + 10, self.spit_end - 60, x)
        body = mix(body, SHALLOW, shallow * 0.8)
        body = body * (0.9 + 0.18 * (n[..., 1:2] - 0.98) * 20).clip(0.75, 1.2)
        out = mix(body, reflected, fresnel * (1 - 0.35 * nearness))
        # Sparkles of the sun.
        ds = np.hypot(sky_x - SUN[0], sky_y - SUN[1])
        glint = np.exp(-(ds / 9.0) ** 2) * 1.3 + np.exp(-(ds / 45.0) ** 2) * 0.18
        out = out + glint[..., None] * colour((255, 250, 235))
        return np.clip(out, 0, 1)

    # --- the surf ---------------------------------------------------------------------------
    def _water_edge(self, frame):
        x = np.arange(W, dtype=np.float32)
        t = 2 * math.pi * frame / FRAMES
        taper = 1 - smoothstep(430.0, self.spit_end, x)
        run_up = (2.2 + 2.2 * np.sin(t - x * 0.018)) + (0.8 * np.sin(2 * t + x * 0.041 + 1.0))
        return self.shore - run_up * taper, taper

    def _surf(self, img, frame):
        edge, taper = self._water_edge(frame)
        y = self.y
        t = 2 * math.pi * frame / FRAMES
        below = y - edge[None, :]
        land = self.x < self.spit_end + 2
        # Foam at the water's edge and a broken line further out that rolls in.
        lace = 0.6 + 0.4 * smoothstep(-0.4, 0.4, self.foam_noise)
        edge_foam = np.exp(-np.maximum(below, 0) / 3.2) * smoothstep(-0.8, 0.2, below) * lace
        # Two breakers per loop roll in from further out and fade as they reach the edge.
        foam_out = np.zeros_like(y)
        for k in range(2):
            p = ((t / (2 * math.pi) * 2 + k * 0.5) % 1.0)
            line = edge[None, :] + 14 - 12 * p
            strength = math.sin(math.pi * p) ** 0.7
            foam_out += np.exp(-((y - line) / 1.3) ** 2) * strength \
                * smoothstep(-0.2, 0.4, self.foam_noise + 0.15 * math.sin(k + t))
        foam = np.clip(edge_foam + foam_out * 0.85 * taper[None, :], 0, 1) * land * (y > HORIZON)
        foam *= (y < self.shore[None, :] + 30)
        img[:] = mix(img, FOAM, foam * 0.95)

    # --- the whole picture ------------------------------------------------------------------
    def _render_static(self):
        rng = self.rng
        img = np.zeros((H, W, 3), np.float32)
        sky = sky_colour(self.x, self.y)
        # Clouds: soft heaps low over the sea, a few thin ones higher up.
        # Noise made narrow and stretched sideways, so the clouds lie flat like trade cumulus.
        narrow = fbm(H, W // 2, 70, 6, rng) * 0.7 + fbm(H, W // 2, 24, 4, rng) * 0.3
        noise = np.asarray(Image.fromarray(narrow, "F").resize((W, H), Image.Resampling.BICUBIC))
        band = np.exp(-((self.y - 300) / 70.0) ** 2) * 0.9 + np.exp(-((self.y - 120) / 60.0) ** 2) * 0.45
        density = smoothstep(0.05, 0.42, noise * 1.3 + band * 0.45 - 0.35) * (self.y < HORIZON)
        lit = np.clip(0.55 + (np.roll(density, 4, axis=0) - density) * -4.0, 0.0, 1.0)
        cloud = mix(colour((196, 208, 226)), colour((255, 255, 255)), lit)
        img[:] = mix(sky, cloud, density * 0.92)

        # The island on the right, hazy with distance.
        x = np.arange(W, dtype=np.float32)
        hill = 52 * np.exp(-((x - 800) / 95.0) ** 2) + 30 * np.exp(-((x - 905) / 70.0) ** 2) \
            + 18 * np.exp(-((x - 700) / 60.0) ** 2) + 3 * value_noise(1, W, 14, rng)[0]
        hill = hill * smoothstep(610, 660, x) * (1 - smoothstep(960, 1010, x))
        top = HORIZON - hill
        cover = smoothstep(-0.7, 0.7, self.y - top[None, :]) * (self.y <= HORIZON + 0.5) \
            * smoothstep(0.2, 1.5, hill)[None, :]
        height = np.clip((HORIZON - self.y) / 55.0, 0, 1)
        island = mix(colour((52, 104, 70)), colour((104, 150, 104)), height)
        # Tree crowns as a fine mottle, lit from above; the haze of distance over all of it.
        canopy = fbm(H, W, 4, 2, rng)
        island = island * (0.86 + 0.22 * canopy[..., None])
        island = mix(island, SKY_LOW, 0.22)
        img[:] = mix(img, island, cover)
        beach = (np.abs(self.y - (HORIZON - 1.5)) < 1.5) & (hill[None, :] > 3)
        img[beach] = mix(img[beach], colour((225, 215, 185)), 0.7)

        surface, ctx = new_layer(W, H)
        # Little palms on the island and a sail far out.
        for px, h in ((735, 22), (748, 18), (842, 20), (930, 16)):
            draw_palm(ctx, (px, HORIZON - hill[px] + 2), h, 3, 0.13, rng)
        ctx.set_source_rgb(0.98, 0.98, 0.96)
        ctx.move_to(566, HORIZON - 2)
        ctx.line_to(566, HORIZON - 24)
        ctx.line_to(578, HORIZON - 2)
        ctx.close_path()
        ctx.fill()
        ctx.set_source_rgb(0.88, 0.88, 0.86)
        ctx.move_to(564, HORIZON - 3)
        ctx.line_to(564, HORIZON - 17)
        ctx.line_to(557, HORIZON - 3)
        ctx.close_path()
        ctx.fill()
        ctx.set_source_rgb(0.35, 0.25, 0.2)
        ctx.rectangle(556, HORIZON - 2.5, 24, 2.2)
        ctx.fill()
        self.sky_layer = surface

        # The palms on the spit (drawn after the water and the land, see compose).
        palms, pctx = new_layer(W, H)
        for base, height, lean, scale in (((62, 398), 232, -30, 1.15), ((150, 402), 190, 26, 1.0),
                                          ((262, 394), 214, -14, 1.05), ((372, 396), 150, 34, 0.85),
                                          ((452, 400), 96, 12, 0.6)):
            # A soft shadow on the sand where the trunk stands, thrown toward us and left.
            pctx.save()
            pctx.translate(base[0] - 9 * scale, base[1] + 2)
            pctx.scale(16 * scale, 3.2 * scale)
            shadow = cairo.RadialGradient(0, 0, 0, 0, 0, 1)
            shadow.add_color_stop_rgba(0, 0.25, 0.18, 0.08, 0.45)
            shadow.add_color_stop_rgba(1, 0.25, 0.18, 0.08, 0.0)
            pctx.set_source(shadow)
            pctx.arc(0, 0, 1, 0, 2 * math.pi)
            pctx.fill()
            pctx.restore()
            draw_palm(pctx, base, height, lean, scale, rng)
        self.palm_layer = palms
        return img

    def render(self, frame):
        """The whole screen at `frame`."""
        img = self.static.copy()
        over(img, self.sky_layer)
        rows = slice(HORIZON + 1, H)
        img[rows] = self.water(frame, rows)
        # Soft line where the sea meets the sky.
        img[HORIZON] = mix(img[HORIZON], img[HORIZON + 1], 0.5)
        edge, _ = self._water_edge(frame)
        sand, bush = self._land_masks(edge)
        wet = smoothstep(-10, -1, self.y - self.shore[None, :]) * (self.y < edge[None, :] + 1)
        sand_col = mix(SAND * (0.94 + 0.08 * self.sand_noise[..., None]), WET_SAND, wet * 0.85)
        # Sand darkens toward the bushes (their shade).
        shade = np.exp(-np.maximum(self.y - self.sand_top[None, :], 0) / 5.0) * 0.25
        sand_col = sand_col * (1 - shade[..., None])
        img[:] = mix(img, sand_col, sand)
        bush_light = np.clip(0.45 + 0.55 * self.bush_noise + (self.bush_top[None, :] - self.y) * -0.012, 0, 1)
        bush_col = mix(colour((24, 70, 30)), colour((86, 140, 58)), bush_light)
        img[:] = mix(img, bush_col, bush)
        self._surf(img, frame)
        over(img, self.palm_layer)
        return np.clip(img, 0, 1)
