#!/usr/bin/python3
"""Draws the two surface images as binary PPM files, to be encoded as JPEG:
txr1.ppm, warm red and gold marble with a gold lattice of stars; txr3.ppm, cool frost
with snowflakes. The show multiplies the two on the torus, each repeating once per unit,
so every pattern here is periodic over the image: noise lattices wrap, waves have whole
numbers of periods, and shapes near an edge are drawn again on the opposite side.

Usage: textures.py OUT_DIR
"""
import math
import sys

import cairo
import numpy as np

SIZE = 512


def lattice_hash(ix, iy, seed):
    """Deterministic value in [0, 1) per lattice point (integer hash, no library RNG)."""
    h = (ix.astype(np.uint32) * np.uint32(374761393) + iy.astype(np.uint32) * np.uint32(668265263)
         + np.uint32((seed * 2246822519) & 0xFFFFFFFF))
    h = (h ^ (h >> np.uint32(13))) * np.uint32(1274126177)
    h = h ^ (h >> np.uint32(16))
    return (h & np.uint32(0xFFFFFF)).astype(np.float64) / float(1 << 24)


def value_noise(cells, seed, u, v):
    """Smooth noise with `cells` lattice cells across the image, wrapping at the edges."""
    x, y = u * cells, v * cells
    x0, y0 = np.floor(x).astype(np.int64), np.floor(y).astype(np.int64)
    fx, fy = x - x0, y - y0
    sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    x0, y0 = x0 % cells, y0 % cells
    x1, y1 = (x0 + 1) % cells, (y0 + 1) % cells
    a, b = lattice_hash(x0, y0, seed), lattice_hash(x1, y0, seed)
    c, d = lattice_hash(x0, y1, seed), lattice_hash(x1, y1, seed)
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy


def fbm(u, v, seed, base_cells, octaves):
    total, weight, norm = 0.0, 1.0, 0.0
    for octave in range(octaves):
        total = total + weight * value_noise(base_cells << octave, seed + octave, u, v)
        norm += weight
        weight *= 0.5
    return total / norm


def ramp(t, stops):
    """Piecewise-linear colour ramp: stops are (position, (r, g, b))."""
    positions = [p for p, _ in stops]
    return np.stack([np.interp(t, positions, [c[k] for _, c in stops]) for k in range(3)], axis=-1)


def grid():
    coords = (np.arange(SIZE) + 0.5) / SIZE
    return np.meshgrid(coords, coords)       # u across, v down


def periodic_distance(u, v, cu, cv):
    du = (u - cu + 0.5) % 1.0 - 0.5
    dv = (v - cv + 0.5) % 1.0 - 0.5
    return du, dv


def warm_marble():
    u, v = grid()
    turbulence = fbm(u, v, 11, 4, 6)
    phase = 2 * math.pi * (3 * u + 4 * v) + 9.0 * turbulence
    veins = 0.5 + 0.5 * np.sin(phase)
    # Thin bright veins where a second, finer wave crosses zero.
    fine = np.abs(np.sin(2 * math.pi * (7 * u - 2 * v) + 12.0 * fbm(u, v, 17, 8, 4)))
    # Mostly deep red and brown with narrower gold bands: the show adds glow made from
    # whatever exceeds a cycling colour, so a bright image would blow out to flat yellow.
    # The exponent widens the dark part; below the gold band red stays under about 0.86 and
    # green low, so there the glow turns red and orange rather than yellow.
    t = np.clip(0.9 * veins ** 1.6 + 0.3 * (fbm(u, v, 23, 8, 4) - 0.5), 0, 1)
    t = np.maximum(t, 0.97 * np.clip(1 - fine / 0.06, 0, 1))
    colour = ramp(t, [(0.0, (0.32, 0.05, 0.03)), (0.25, (0.62, 0.07, 0.04)),
                      (0.42, (0.82, 0.13, 0.05)), (0.66, (0.86, 0.26, 0.06)),
                      (0.86, (1.00, 0.72, 0.22)), (0.96, (1.00, 0.86, 0.42)),
                      (1.0, (1.00, 0.95, 0.70))])

    # Gold eight-pointed stars on a 2 x 2 lattice, offset rows, with a soft halo.
    for cu, cv in [(0.25, 0.25), (0.75, 0.25), (0.0, 0.75), (0.5, 0.75)]:
        du, dv = periodic_distance(u, v, cu, cv)
        r = np.hypot(du, dv)
        angle = np.arctan2(dv, du)
        star_radius = 0.028 + 0.062 * np.abs(np.cos(4 * angle)) ** 6
        star = np.clip((star_radius - r) * SIZE / 1.5, 0, 1)
        halo = np.exp(-(r / 0.11) ** 2) * 0.3
        gold = np.array([1.0, 0.86, 0.45])
        colour = colour * (1 - halo[..., None]) + gold * halo[..., None]
        core = np.clip(1 - r / 0.05, 0, 1)[..., None]
        star_colour = gold * (1 - core) + np.array([1.0, 0.98, 0.85]) * core
        colour = colour * (1 - star[..., None]) + star_colour * star[..., None]
    return colour


def snowflake(ctx, radius, line_width):
    ctx.set_line_width(line_width)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for arm in range(6):
        ctx.save()
        ctx.rotate(arm * math.pi / 3)
        ctx.move_to(0, 0)
        ctx.line_to(0, -radius)
        for along, length in [(0.45, 0.32), (0.72, 0.22)]:
            for side in (-1, 1):
                ctx.move_to(0, -radius * along)
                ctx.line_to(side * radius * length * 0.87, -radius * (along + length * 0.5))
        ctx.restore()
    ctx.stroke()
    ctx.arc(0, 0, line_width * 1.3, 0, 2 * math.pi)
    ctx.fill()


def snow_layer():
    """Alpha of the snowflakes, drawn with cairo and wrapped across the edges."""
    surface = cairo.ImageSurface(cairo.FORMAT_A8, SIZE, SIZE)
    ctx = cairo.Context(surface)
    flakes = [  # centre (fractions), radius (pixels), rotation (radians)
        (0.14, 0.18, 46, 0.2), (0.62, 0.12, 34, 0.5), (0.42, 0.55, 58, 0.0),
        (0.86, 0.62, 40, 0.3), (0.18, 0.80, 30, 0.7), (0.70, 0.90, 24, 0.1),
        (0.95, 0.30, 22, 0.4), (0.35, 0.97, 18, 0.9), (0.06, 0.47, 16, 0.6),
        (0.55, 0.33, 14, 0.8), (0.80, 0.40, 12, 0.2), (0.28, 0.38, 12, 0.4),
    ]
    for cu, cv, radius, rotation in flakes:
        for ox in (-SIZE, 0, SIZE):
            for oy in (-SIZE, 0, SIZE):
                ctx.save()
                ctx.translate(cu * SIZE + ox, cv * SIZE + oy)
                ctx.rotate(rotation)
                snowflake(ctx, radius, max(2.0, radius * 0.11))
                ctx.restore()
    surface.flush()
    stride = surface.get_stride()
    data = np.frombuffer(surface.get_data(), np.uint8).reshape(SIZE, stride)[:, :SIZE]
    return data.astype(np.float64) / 255.0


def frost():
    u, v = grid()
    cloud = fbm(u, v, 37, 4, 6)
    # Ridged noise gives thin bright crystal streaks.
    ridges = 1 - np.abs(2 * fbm(u, v, 53, 6, 4) - 1)
    t = np.clip(0.25 + 0.9 * (cloud - 0.5) + 0.6 * ridges ** 6, 0, 1)
    # Deeper blue in the cloud hollows darkens the product there, so only the bright frost
    # and the flakes let the gold through at full strength.
    colour = ramp(t, [(0.0, (0.56, 0.67, 0.88)), (0.5, (0.80, 0.87, 0.98)),
                      (0.85, (0.94, 0.97, 1.00)), (1.0, (1.0, 1.0, 1.0))])
    snow = snow_layer()[..., None]
    # A faint blue rim under each flake keeps it readable on the bright frost.
    rim = np.clip(np.roll(snow, 2, axis=0) + np.roll(snow, 2, axis=1), 0, 1) * (1 - snow)
    colour = colour * (1 - 0.25 * rim) + np.array([0.55, 0.70, 0.95]) * 0.25 * rim
    return colour * (1 - snow) + np.array([1.0, 1.0, 1.0]) * snow


def write_ppm(path, colour):
    pixels = np.clip(np.round(colour * 255), 0, 255).astype(np.uint8)
    with open(path, 'wb') as f:
        f.write(b'P6\n%d %d\n255\n' % (SIZE, SIZE))
        f.write(pixels.tobytes())


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    write_ppm(sys.argv[1] + '/txr1.ppm', warm_marble())
    write_ppm(sys.argv[1] + '/txr3.ppm', frost())


if __name__ == '__main__':
    main()
