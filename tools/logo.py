#!/usr/bin/python3
"""Draws the logo: "Pellum" in Dancing Script Bold (fonts-dancingscript, SIL OFL 1.1) with a
Santa hat on the P, a holly sprig and snowflakes, on a transparent 1024 x 512 RGBA image.
The show stretches it over a 2:1 band of the window and blends it with its own alpha, so
everything keeps a clear transparent margin and the edges are anti-aliased and soft.

Usage: logo.py OUT.png
"""
import math
import sys

import cairo
import numpy as np

WIDTH, HEIGHT = 1024, 512
FONT = 'Dancing Script'
NAME = 'Pellum'
TEXT_WIDTH = 690                 # pixels the name spans
BASELINE = 382

RED_TOP, RED_BOTTOM = (0.93, 0.16, 0.15), (0.60, 0.03, 0.06)
GOLD = (1.0, 0.80, 0.30)
GREEN_DARK, GREEN_LIGHT = (0.05, 0.36, 0.14), (0.22, 0.62, 0.28)


def new_layer():
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, WIDTH, HEIGHT)
    return surface, cairo.Context(surface)


def to_array(surface):
    """Premultiplied RGBA floats from a cairo ARGB32 surface (BGRA bytes in memory)."""
    surface.flush()
    data = np.frombuffer(surface.get_data(), np.uint8).reshape(HEIGHT, surface.get_stride())
    bgra = data[:, :WIDTH * 4].reshape(HEIGHT, WIDTH, 4).astype(np.float64) / 255.0
    return bgra[..., [2, 1, 0, 3]]


def blur(image, radius):
    """Three box blurs in each direction: close to a Gaussian of sigma ~ radius."""
    out = image
    size = 2 * radius + 1
    for axis in (0, 1):
        for _ in range(3):
            padded = np.concatenate([np.zeros_like(out.take(range(radius + 1), axis=axis)), out,
                                     np.zeros_like(out.take(range(radius), axis=axis))], axis=axis)
            summed = np.cumsum(padded, axis=axis)
            n = out.shape[axis]
            out = (summed.take(range(size, size + n), axis=axis)
                   - summed.take(range(0, n), axis=axis)) / size
    return out


def over(bottom, top):
    return top + bottom * (1 - top[..., 3:4])


def text_layout(ctx):
    ctx.select_font_face(FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(100)
    extents = ctx.text_extents(NAME)
    size = 100 * TEXT_WIDTH / extents.width
    ctx.set_font_size(size)
    extents = ctx.text_extents(NAME)
    x = (WIDTH - extents.width) / 2 - extents.x_bearing - 20
    return size, x


def name_path(ctx):
    size, x = text_layout(ctx)
    ctx.move_to(x, BASELINE)
    ctx.text_path(NAME)
    return size, x


def hat_anchor(ctx):
    """Top of the P: where the hat sits, and the letter's height in pixels."""
    size, x = text_layout(ctx)
    p = ctx.text_extents('P')
    return x + p.x_bearing + p.width * 0.58, BASELINE + p.y_bearing + 8, -p.y_bearing


def draw_hat(ctx, anchor_x, anchor_y, scale):
    ctx.save()
    ctx.translate(anchor_x, anchor_y)
    ctx.rotate(-0.32)
    ctx.scale(scale, scale)
    # The cone, bending over to the right with the pompom hanging down.
    ctx.move_to(-78, 0)
    ctx.curve_to(-70, -60, -30, -120, 30, -128)
    ctx.curve_to(70, -132, 105, -110, 118, -76)
    ctx.curve_to(90, -96, 60, -92, 44, -70)
    ctx.curve_to(34, -50, 60, -20, 74, 0)
    ctx.close_path()
    gradient = cairo.LinearGradient(-60, -120, 40, 0)
    gradient.add_color_stop_rgb(0, *RED_TOP)
    gradient.add_color_stop_rgb(1, *RED_BOTTOM)
    ctx.set_source(gradient)
    ctx.fill_preserve()
    ctx.set_source_rgba(0.35, 0.0, 0.02, 0.6)
    ctx.set_line_width(3)
    ctx.stroke()
    # Fur band and pompom.
    fur = (0.98, 0.97, 0.95)
    ctx.move_to(-92, -6)
    ctx.curve_to(-40, -22, 40, -22, 90, -6)
    ctx.curve_to(94, 4, 94, 16, 88, 24)
    ctx.curve_to(40, 10, -40, 10, -92, 24)
    ctx.curve_to(-98, 14, -98, 2, -92, -6)
    ctx.close_path()
    ctx.set_source_rgb(*fur)
    ctx.fill_preserve()
    ctx.set_source_rgba(0.55, 0.62, 0.75, 0.7)
    ctx.set_line_width(2.5)
    ctx.stroke()
    ctx.arc(120, -66, 22, 0, 2 * math.pi)
    pom = cairo.RadialGradient(112, -74, 4, 120, -66, 22)
    pom.add_color_stop_rgb(0, 1, 1, 1)
    pom.add_color_stop_rgb(1, 0.85, 0.88, 0.95)
    ctx.set_source(pom)
    ctx.fill()
    ctx.restore()


def holly_leaf(ctx, length, width):
    """A leaf along +x from the origin: spike tips joined by inward-curving edges."""
    tips = [(0.22, 0.62), (0.47, 0.98), (0.72, 0.80)]
    for side in (-1, 1):
        points = [(0.0, 0.0)] + [(t, side * w) for t, w in tips] + [(1.0, 0.0)]
        if side == 1:
            points.reverse()
        if side == -1:
            ctx.move_to(0, 0)
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            mx, my = (x0 + x1) / 2, (y0 + y1) / 2 * 0.55
            ctx.curve_to(length * mx, width * my, length * mx, width * my, length * x1, width * y1)
    ctx.close_path()


def draw_holly(ctx, cx, cy, scale):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(scale, scale)
    for angle in (-2.6, -0.55):
        ctx.save()
        ctx.rotate(angle)
        holly_leaf(ctx, 96, 30)
        gradient = cairo.LinearGradient(0, -30, 0, 30)
        gradient.add_color_stop_rgb(0, *GREEN_LIGHT)
        gradient.add_color_stop_rgb(1, *GREEN_DARK)
        ctx.set_source(gradient)
        ctx.fill_preserve()
        ctx.set_source_rgb(0.02, 0.20, 0.07)
        ctx.set_line_width(2)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.stroke()
        ctx.move_to(6, 0)
        ctx.line_to(88, 0)
        ctx.set_source_rgba(0.75, 0.9, 0.6, 0.7)
        ctx.set_line_width(2.5)
        ctx.stroke()
        ctx.restore()
    for bx, by in [(-6, -8), (12, -2), (0, 12)]:
        ctx.arc(bx, by, 12, 0, 2 * math.pi)
        berry = cairo.RadialGradient(bx - 4, by - 4, 1, bx, by, 12)
        berry.add_color_stop_rgb(0, 1.0, 0.55, 0.5)
        berry.add_color_stop_rgb(0.35, 0.88, 0.06, 0.08)
        berry.add_color_stop_rgb(1, 0.5, 0.0, 0.03)
        ctx.set_source(berry)
        ctx.fill()
    ctx.restore()


def draw_snowflake(ctx, cx, cy, radius, rotation):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(rotation)
    ctx.set_line_width(max(1.6, radius * 0.12))
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for arm in range(6):
        ctx.save()
        ctx.rotate(arm * math.pi / 3)
        ctx.move_to(0, 0)
        ctx.line_to(0, -radius)
        for side in (-1, 1):
            ctx.move_to(0, -radius * 0.55)
            ctx.line_to(side * radius * 0.26, -radius * 0.78)
        ctx.restore()
    ctx.stroke()
    ctx.restore()


SNOWFLAKES = [  # x, y, radius (pixels), rotation (radians), alpha
    (120, 120, 20, 0.1, 0.95), (905, 110, 24, 0.4, 0.95), (200, 410, 14, 0.7, 0.85),
    (830, 430, 16, 0.2, 0.85), (520, 70, 12, 0.5, 0.8), (330, 105, 10, 0.3, 0.75),
    (700, 440, 11, 0.9, 0.75), (965, 270, 13, 0.6, 0.8), (60, 300, 12, 0.8, 0.8),
    (430, 450, 9, 0.0, 0.7), (760, 80, 9, 0.2, 0.7),
]


def artwork():
    """The opaque artwork (name, hat, holly) as one layer, and the snowflakes as another."""
    surface, ctx = new_layer()
    ctx.set_antialias(cairo.ANTIALIAS_BEST)
    size, x = name_path(ctx)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_source_rgb(*GOLD)
    ctx.set_line_width(size * 0.045)
    ctx.stroke_preserve()
    gradient = cairo.LinearGradient(0, BASELINE - size * 0.7, 0, BASELINE + size * 0.1)
    gradient.add_color_stop_rgb(0, *RED_TOP)
    gradient.add_color_stop_rgb(1, *RED_BOTTOM)
    ctx.set_source(gradient)
    ctx.fill()

    anchor_x, anchor_y, letter_height = hat_anchor(ctx)
    draw_hat(ctx, anchor_x, anchor_y, letter_height / 205)
    extents = ctx.text_extents(NAME)
    draw_holly(ctx, x + extents.x_bearing + extents.width + 44, BASELINE - 62, 0.85)

    flakes, fctx = new_layer()
    fctx.set_antialias(cairo.ANTIALIAS_BEST)
    for fx, fy, radius, rotation, alpha in SNOWFLAKES:
        fctx.set_source_rgba(1, 1, 1, alpha)
        draw_snowflake(fctx, fx, fy, radius, rotation)
    return to_array(surface), to_array(flakes)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    art, flakes = artwork()
    alpha = art[..., 3:4]
    # A warm glow behind everything and a soft shadow under the letters keep the name
    # readable on both the dark intro and the bright sheet.
    glow = blur(alpha, 14) * np.array([1.0, 0.93, 0.70, 1.0]) * 0.75
    shadow_alpha = np.roll(np.roll(blur(alpha, 5), 7, axis=0), 5, axis=1) * 0.55
    shadow = shadow_alpha * np.array([0.08, 0.0, 0.02, 1.0])
    flake_glow = blur(flakes[..., 3:4], 4) * np.array([0.75, 0.85, 1.0, 1.0]) * 0.6
    image = over(over(over(over(glow, flake_glow), flakes), shadow), art)
    image = np.clip(image, 0, 1)

    out = cairo.ImageSurface(cairo.FORMAT_ARGB32, WIDTH, HEIGHT)
    data = np.frombuffer(out.get_data(), np.uint8).reshape(HEIGHT, out.get_stride())
    bgra = np.round(image[..., [2, 1, 0, 3]] * 255).astype(np.uint8)
    data[:, :WIDTH * 4] = bgra.reshape(HEIGHT, WIDTH * 4)
    out.mark_dirty()
    out.write_to_png(sys.argv[1])


if __name__ == '__main__':
    main()
