#!/usr/bin/env python3
"""Draws every Pithbook icon and picture as a plain SVG file.

Run from anywhere:  python3 share/icons/make_icons.py [output-dir]
(the output directory defaults to the folder holding this script).

The files use only what Qt's SVG renderer draws (SVG Tiny 1.2): basic shapes,
paths, groups, linear gradients and opacity; no filters, masks, CSS or
transforms.  <text> appears only in the splash picture.

Design rules
  * action icons: 24 x 24 grid, outlines 1.5 wide (1 px at 16 px);
    folder, flag and quotation icons: 16 x 16 grid, outlines 1 wide on
    half-pixel lines so they stay sharp at their natural size;
  * flat fills with an outline one shade darker of the same hue, so every
    icon reads on white, on the grey-blue theme panels and on the dark blue
    selection colour alike;
  * one meaning, one colour: folders yellow, databases blue, authors indigo,
    quotations white speech bubbles with blue marks, add = green badge,
    delete = red badge, edit = pencil.
"""

import math
import os
import re
import sys

# ---------------------------------------------------------------- palette

INK = '#34495e'        # outline of neutral (white / grey) objects
PAPER = '#ffffff'
PAPER2 = '#dde5ef'     # folded corner, shaded paper
LINE = '#8b9db3'       # text lines on paper
HALO = '#ffffff'

# name: (fill, light, dark)
HUE = {
    'blue':   ('#4a90e2', '#a9cdf5', '#1f5596'),
    'navy':   ('#2f5cb8', '#8fb0ea', '#173a80'),
    'yellow': ('#f7c948', '#fde49b', '#a0700e'),
    'green':  ('#43a047', '#a5d6a7', '#23682a'),
    'red':    ('#e53935', '#f4a09e', '#962020'),
    'orange': ('#fb8c00', '#ffc980', '#a65400'),
    'purple': ('#8e5fd0', '#ccb5ee', '#55308f'),
    'pink':   ('#e0569f', '#f5b3d6', '#97265f'),
    'teal':   ('#1fa8a0', '#9ee0dc', '#0d6863'),
    'brown':  ('#a8743c', '#dbbb94', '#684216'),
    'grey':   ('#a7b4c2', '#dbe2ea', '#56667a'),
    'indigo': ('#5c6bc0', '#b3bbe8', '#2f3a8a'),
    'gold':   ('#ffc21a', '#ffe28a', '#a87800'),
    'cyan':   ('#29b6f6', '#b3e5fc', '#0b6fa0'),
}


def fill(h):
    return HUE[h][0]


def light(h):
    return HUE[h][1]


def dark(h):
    return HUE[h][2]


# ---------------------------------------------------------------- SVG text

def num(v):
    if isinstance(v, float):
        s = ('%.2f' % v).rstrip('0').rstrip('.')
        return '0' if s in ('-0', '') else s
    return str(v)


def tag(name, **kw):
    parts = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip('_').replace('_', '-')
        parts.append('%s="%s"' % (k, num(v)))
    return '<%s %s/>' % (name, ' '.join(parts))


def rect(x, y, w, h, f='none', s=None, sw=1.5, rx=None, op=None, dash=None):
    return tag('rect', x=x, y=y, width=w, height=h, rx=rx, fill=f, stroke=s,
               stroke_width=sw if s else None, fill_opacity=op, stroke_dasharray=dash)


def circle(cx, cy, r, f='none', s=None, sw=1.5, op=None):
    return tag('circle', cx=cx, cy=cy, r=r, fill=f, stroke=s,
               stroke_width=sw if s else None, fill_opacity=op)


def ellipse(cx, cy, rx, ry, f='none', s=None, sw=1.5):
    return tag('ellipse', cx=cx, cy=cy, rx=rx, ry=ry, fill=f, stroke=s,
               stroke_width=sw if s else None)


def path(d, f='none', s=None, sw=1.5, op=None, dash=None, cap=None, join=None):
    return tag('path', d=d, fill=f, stroke=s, stroke_width=sw if s else None,
               fill_opacity=op, stroke_dasharray=dash, stroke_linecap=cap,
               stroke_linejoin=join)


def line(x1, y1, x2, y2, s=INK, sw=1.5, cap=None, dash=None):
    return tag('line', x1=x1, y1=y1, x2=x2, y2=y2, stroke=s, stroke_width=sw,
               stroke_linecap=cap, stroke_dasharray=dash)


def poly(points, f='none', s=None, sw=1.5):
    pts = ' '.join('%s,%s' % (num(float(x)), num(float(y))) for x, y in points)
    return tag('polygon', points=pts, fill=f, stroke=s,
               stroke_width=sw if s else None)


def polyline(points, s=INK, sw=1.5, cap=None):
    pts = ' '.join('%s,%s' % (num(float(x)), num(float(y))) for x, y in points)
    return tag('polyline', points=pts, fill='none', stroke=s, stroke_width=sw,
               stroke_linecap=cap)


def halo(snippet, w=3.0):
    """The same shapes once more in white with a wide outline: drawn under a
    badge or overlay it separates it from the picture behind."""
    s = re.sub(r'fill="#[0-9a-fA-F]{6}"', 'fill="%s"' % HALO, snippet)
    s = re.sub(r'stroke="#[0-9a-fA-F]{6}"', 'stroke="%s"' % HALO, s)
    s = re.sub(r'stroke-width="[0-9.]+"', '', s)
    s = re.sub(r' stroke-dasharray="[^"]*"', '', s)
    s = re.sub(r'fill-opacity="[0-9.]+"', '', s)
    return '<g stroke="%s" stroke-width="%s">%s</g>' % (HALO, num(float(w)), s)


def document(w, h, body, extra=''):
    """A whole SVG file. Round joins and caps everywhere unless a shape says
    otherwise."""
    body = ''.join(body) if isinstance(body, (list, tuple)) else body
    body = re.sub(r'-?\d+\.\d{3,}', lambda m: num(float(m.group())), body)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
            'width="%s" height="%s" viewBox="0 0 %s %s"%s>\n'
            '<g stroke-linejoin="round" stroke-linecap="round">\n%s\n</g>\n</svg>\n'
            % (w, h, w, h, extra, body.replace('/><', '/>\n<')))


# ---------------------------------------------------------------- geometry

def rot(px, py, cx, cy, deg):
    a = math.radians(deg)
    dx, dy = px - cx, py - cy
    return (cx + dx * math.cos(a) - dy * math.sin(a),
            cy + dx * math.sin(a) + dy * math.cos(a))


def star_points(cx, cy, R, r=None, n=5, start=-90):
    r = R * 0.45 if r is None else r
    pts = []
    for i in range(2 * n):
        rad = R if i % 2 == 0 else r
        a = math.radians(start + i * 180.0 / n)
        pts.append((cx + rad * math.cos(a), cy + rad * math.sin(a)))
    return pts


def heart_d(cx, cy, w):
    """Heart w wide, centred on (cx, cy): two lobes and tangent sides."""
    r = w * 0.27
    lx, rx_, ly = cx - w * 0.23, cx + w * 0.23, cy - w * 0.14
    tip = (cx, cy + w * 0.44)

    def tangent(ccx, sign):
        dx, dy = ccx - tip[0], ly - tip[1]
        dist = math.hypot(dx, dy)
        a = math.atan2(dy, dx) + sign * math.asin(r / dist)
        t = math.sqrt(dist * dist - r * r)
        return tip[0] + t * math.cos(a), tip[1] + t * math.sin(a)

    L = tangent(lx, -1)
    R = tangent(rx_, +1)
    top = cy - w * 0.14 - math.sqrt(max(r * r - (w * 0.23) ** 2, 0))
    return ('M%s,%s L%s,%s A%s,%s 0 1 1 %s,%s A%s,%s 0 1 1 %s,%s Z'
            % (num(tip[0]), num(tip[1]), num(L[0]), num(L[1]), num(r), num(r),
               num(cx), num(top), num(r), num(r), num(R[0]), num(R[1])))


def quote_mark_d(x, y, s):
    """One opening quotation mark (a "6"): ball at the bottom, tail rising from
    its left side and curling over to the right.  (x, y) is the ball centre,
    s its radius."""
    r = s
    tx, ty = x + 0.85 * r, y - 2.8 * r
    return ('M%s,%s Q%s,%s %s,%s A%s,%s 0 1 0 %s,%s Q%s,%s %s,%s Z'
            % (num(tx), num(ty),
               num(x - r), num(y - 2.2 * r), num(x - r), num(y),
               num(r), num(r), num(x + 0.25 * r), num(y - 0.97 * r),
               num(x - 0.15 * r), num(y - 1.9 * r), num(tx), num(ty)))


def quote_marks(cx, cy, size, colour, outline=None, sw=1.0):
    """A pair of opening quotation marks, about size wide, centred."""
    r = size * 0.2
    gap = size * 0.52
    x1 = cx - gap / 2
    x2 = cx + gap / 2
    y = cy + size * 0.22
    return (path(quote_mark_d(x1, y, r), colour, outline, sw) +
            path(quote_mark_d(x2, y, r), colour, outline, sw))


def arrow_pts(x1, y1, x2, y2, w=3.0, hw=None, hl=None):
    """A block arrow from (x1,y1) to its point (x2,y2); shaft w wide."""
    hw = w * 2.4 if hw is None else hw
    hl = w * 1.6 if hl is None else hl
    L = math.hypot(x2 - x1, y2 - y1)
    ux, uy = (x2 - x1) / L, (y2 - y1) / L
    px, py = -uy, ux
    bx, by = x2 - ux * hl, y2 - uy * hl
    return [(x1 + px * w / 2, y1 + py * w / 2), (bx + px * w / 2, by + py * w / 2),
            (bx + px * hw / 2, by + py * hw / 2), (x2, y2),
            (bx - px * hw / 2, by - py * hw / 2), (bx - px * w / 2, by - py * w / 2),
            (x1 - px * w / 2, y1 - py * w / 2)]


def arrow(x1, y1, x2, y2, hue='green', w=3.0, sw=1.2, hw=None, hl=None):
    return poly(arrow_pts(x1, y1, x2, y2, w, hw, hl), fill(hue), dark(hue), sw)


def qmark_d(cx, cy, s):
    """Stroke path of a question mark's hook, height about 2.6*s above cy+s."""
    return ('M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s'
            % (num(cx - s), num(cy - s),
               num(cx - s), num(cy - 2.2 * s), num(cx + s), num(cy - 2.2 * s), num(cx + s), num(cy - s),
               num(cx + s), num(cy - 0.15 * s), num(cx), num(cy - 0.1 * s), num(cx), num(cy + 0.7 * s)))


# ---------------------------------------------------------------- 24 px parts

def folder(x, y, w, h, hue='yellow', sw=1.5):
    tab = w * 0.4
    th = max(h * 0.16, 2.0)
    back = ('M%s,%s H%s L%s,%s H%s V%s H%s Z'
            % (num(x), num(y), num(x + tab), num(x + tab + th), num(y + th),
               num(x + w), num(y + h), num(x)))
    front_y = y + th + h * 0.14
    back_fill = '#e0a82e' if hue == 'yellow' else light(hue)
    return (path(back, back_fill, dark(hue), sw) +
            rect(x, front_y, w, y + h - front_y, fill(hue), dark(hue), sw))


def open_folder(sw=1.5):
    return (path('M2,5 H8.5 L10.5,7 H19 V20 H2 Z', '#e0a82e', dark('yellow'), sw) +
            database(8.5, 2.5, 8.5, 11, sw) +
            path('M5.5,11 H22.5 L19,20 H2 Z', fill('yellow'), dark('yellow'), sw))


def database(x, y, w, h, sw=1.5, hue='blue'):
    rx = w / 2.0
    ry = max(w * 0.2, 1.2)
    cx = x + rx
    body = ('M%s,%s V%s A%s,%s 0 0 0 %s,%s V%s Z'
            % (num(x), num(y + ry), num(y + h - ry), num(rx), num(ry),
               num(x + w), num(y + h - ry), num(y + ry)))
    out = path(body, fill(hue), dark(hue), sw)
    bands = []
    for k in (1, 2):
        by = y + ry + (h - 2 * ry) * k / 3.0
        bands.append(path('M%s,%s A%s,%s 0 0 0 %s,%s'
                          % (num(x), num(by), num(rx), num(ry), num(x + w), num(by)),
                          'none', dark(hue), sw * 0.8))
    return out + ''.join(bands) + ellipse(cx, y + ry, rx, ry, light(hue), dark(hue), sw)


def page(x, y, w, h, fold=4.0, lines=0, sw=1.5, lx=None, line_col=LINE):
    d = ('M%s,%s H%s L%s,%s V%s H%s Z'
         % (num(x), num(y), num(x + w - fold), num(x + w), num(y + fold),
            num(y + h), num(x)))
    out = path(d, PAPER, INK, sw)
    if fold:
        out += path('M%s,%s V%s H%s' % (num(x + w - fold), num(y), num(y + fold), num(x + w)),
                    PAPER2, INK, sw)
    for i in range(lines):
        ly = y + fold + 2.0 + i * 3.0
        if ly > y + h - 2:
            break
        x2 = x + w - 3 if i % 3 != 2 else x + w * 0.6
        out += line(x + 3, ly, x2, ly, line_col, sw)
    return out


def bubble(x, y, w, h, sw=1.5, marks='blue'):
    """Speech bubble holding quotation marks: the program's sign for a
    quotation."""
    r = 2.5
    t = x + w * 0.22
    d = ('M%s,%s H%s A%s,%s 0 0 1 %s,%s V%s A%s,%s 0 0 1 %s,%s H%s L%s,%s L%s,%s H%s '
         'A%s,%s 0 0 1 %s,%s V%s A%s,%s 0 0 1 %s,%s Z'
         % (num(x + r), num(y), num(x + w - r), num(r), num(r), num(x + w), num(y + r),
            num(y + h - r), num(r), num(r), num(x + w - r), num(y + h),
            num(t + 4), num(t - 1.5), num(y + h + 4), num(t), num(y + h), num(x + r),
            num(r), num(r), num(x), num(y + h - r), num(y + r), num(r), num(r), num(x + r), num(y)))
    return (path(d, PAPER, INK, sw) +
            quote_marks(x + w / 2.0, y + h / 2.0, min(w, h) * 0.78, fill(marks)))


def person(cx, top, s=1.0, hue='teal', sw=1.5):
    """Head and shoulders; s = 1 is 16 units tall."""
    hr = 3.6 * s
    hy = top + hr + 0.5
    by = top + 16 * s
    sh = 7.2 * s
    body = ('M%s,%s V%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s V%s Z'
            % (num(cx - sh), num(by), num(by - 2.5 * s),
               num(cx - sh), num(by - 6.5 * s), num(cx - 3 * s), num(by - 7.2 * s), num(cx), num(by - 7.2 * s),
               num(cx + 3 * s), num(by - 7.2 * s), num(cx + sh), num(by - 6.5 * s), num(cx + sh), num(by - 2.5 * s),
               num(by)))
    return path(body, fill(hue), dark(hue), sw) + circle(cx, hy, hr, '#fbd9b4', '#8a5a2b', sw)


def magnifier(cx, cy, r, sw=1.5, inner=''):
    a = math.radians(45)
    hx1, hy1 = cx + r * math.cos(a), cy + r * math.sin(a)
    hx2, hy2 = cx + (r + r * 0.95) * math.cos(a), cy + (r + r * 0.95) * math.sin(a)
    return (line(hx1 + 0.5, hy1 + 0.5, hx2, hy2, '#4a3a2a', max(3.2, r * 0.55), cap='round') +
            circle(cx, cy, r, '#e4f1fd', INK, sw + 0.5) + inner)


def pencil(tx, ty, ex, ey, w=4.4, sw=1.2):
    """Pencil with its point at (tx,ty) and its eraser end at (ex,ey)."""
    L = math.hypot(ex - tx, ey - ty)
    ux, uy = (ex - tx) / L, (ey - ty) / L
    px, py = -uy * w / 2, ux * w / 2
    cone = 4.0
    rub = 2.6

    def at(t, side):
        return (tx + ux * t + px * side, ty + uy * t + py * side)
    body = [at(cone, 1), at(L - rub, 1), at(L - rub, -1), at(cone, -1)]
    eraser = [at(L - rub, 1), at(L, 1), at(L, -1), at(L - rub, -1)]
    wood = [at(0, 0), at(cone, 1), at(cone, -1)]
    lead = [at(0, 0), at(cone * 0.42, 0.42), at(cone * 0.42, -0.42)]
    return (poly(body, fill('orange'), dark('orange'), sw) +
            poly(eraser, '#f48fb1', '#9c3d62', sw) +
            poly(wood, '#f6d7a7', dark('orange'), sw) +
            poly(lead, '#3a3a3a', '#3a3a3a', sw * 0.6))


def badge(kind, cx=18.25, cy=18.25, r=5.75):
    """Round mark at a corner: plus (add), x (delete), minus, arrow, play..."""
    hue = {'plus': 'green', 'x': 'red', 'minus': 'red', 'next': 'green',
           'play': 'green', 'left': 'blue', 'right': 'blue', 'one': 'blue',
           'rotate': 'blue', 'up': 'green', 'down': 'blue', 'ffwd': 'green'}[kind]
    out = circle(cx, cy, r, fill(hue), HALO, 1.5)
    g = r * 0.56
    W = '#ffffff'
    if kind == 'plus':
        out += line(cx - g, cy, cx + g, cy, W, 2.4) + line(cx, cy - g, cx, cy + g, W, 2.4)
    elif kind == 'x':
        g *= 0.8
        out += line(cx - g, cy - g, cx + g, cy + g, W, 2.4) + line(cx - g, cy + g, cx + g, cy - g, W, 2.4)
    elif kind == 'minus':
        out += line(cx - g, cy, cx + g, cy, W, 2.6)
    elif kind in ('next', 'right'):
        out += polyline([(cx - g * 0.9, cy), (cx + g * 0.8, cy)], W, 2.1) + \
            polyline([(cx + 0.05, cy - g * 0.85), (cx + g * 0.9, cy), (cx + 0.05, cy + g * 0.85)], W, 2.1)
    elif kind == 'left':
        out += polyline([(cx + g * 0.9, cy), (cx - g * 0.8, cy)], W, 2.1) + \
            polyline([(cx - 0.05, cy - g * 0.85), (cx - g * 0.9, cy), (cx - 0.05, cy + g * 0.85)], W, 2.1)
    elif kind == 'up':
        out += polyline([(cx, cy + g * 0.9), (cx, cy - g * 0.8)], W, 2.1) + \
            polyline([(cx - g * 0.85, cy), (cx, cy - g * 0.9), (cx + g * 0.85, cy)], W, 2.1)
    elif kind == 'down':
        out += polyline([(cx, cy - g * 0.9), (cx, cy + g * 0.8)], W, 2.1) + \
            polyline([(cx - g * 0.85, cy), (cx, cy + g * 0.9), (cx + g * 0.85, cy)], W, 2.1)
    elif kind == 'play':
        out += poly([(cx - g * 0.6, cy - g), (cx + g, cy), (cx - g * 0.6, cy + g)], W, W, 0.8)
    elif kind == 'ffwd':
        out += poly([(cx - g * 1.05, cy - g * 0.8), (cx, cy), (cx - g * 1.05, cy + g * 0.8)], W, W, 0.6) + \
            poly([(cx, cy - g * 0.8), (cx + g * 1.05, cy), (cx, cy + g * 0.8)], W, W, 0.6)
    elif kind == 'one':
        out += polyline([(cx - g * 0.6, cy - g * 0.45), (cx + 0.1, cy - g), (cx + 0.1, cy + g)], W, 2.1)
    elif kind == 'rotate':
        rr = r * 0.5
        out += path('M%s,%s A%s,%s 0 1 1 %s,%s'
                    % (num(cx - rr), num(cy), num(rr), num(rr), num(cx), num(cy + rr)),
                    'none', W, 1.5)
        out += poly([(cx - rr - 1.5, cy - 0.2), (cx - rr + 1.5, cy - 0.2), (cx - rr, cy + 1.6)], W, W, 0.5)
    return out


def go_arrow(direction='right', hue='green', y=18.25):
    """Block arrow in the lower corner meaning go / next / previous."""
    if direction == 'right':
        a = arrow(11.5, y, 23, y, hue, 3.6, 1.2, hw=9, hl=5.2)
    else:
        a = arrow(12.5, y, 1, y, hue, 3.6, 1.2, hw=9, hl=5.2)
    return halo(a, 2.5) + a


def letter_a(x, y, w, h, colour=INK, sw=2.5):
    """Capital A drawn with three strokes inside the box x, y, w, h."""
    return (polyline([(x, y + h), (x + w / 2.0, y), (x + w, y + h)], colour, sw) +
            line(x + w * 0.24, y + h * 0.64, x + w * 0.76, y + h * 0.64, colour, sw))


def window(x, y, w, h, sw=1.5, title='blue'):
    return (rect(x, y, w, h, PAPER, INK, sw, rx=1.5) +
            rect(x, y, w, 4, fill(title), INK, sw, rx=1.5))


def printer(x=2.0, y=2.0, sw=1.5):
    return (rect(x + 4, y, 12, 7, PAPER, INK, sw) +
            rect(x, y + 6, 20, 9, '#aab6c4', INK, sw, rx=2) +
            line(x + 3, y + 9.5, x + 17, y + 9.5, '#7d8b9b', 1.2) +
            circle(x + 16.5, y + 12, 1.1, fill('green')) +
            path('M%s,%s V%s H%s V%s' % (num(x + 4), num(y + 12), num(y + 19), num(x + 16), num(y + 12)),
                 PAPER, INK, sw) +
            line(x + 6.5, y + 15, x + 13.5, y + 15, LINE, 1.2) +
            line(x + 6.5, y + 17, x + 11.5, y + 17, LINE, 1.2))


def gear(cx, cy, R, teeth=8, hue='grey', sw=1.5, hole=None):
    r_in = R * 0.74
    pts = []
    for i in range(teeth):
        a0 = 360.0 * i / teeth
        for da, rad in ((-11, r_in), (-6.5, R), (6.5, R), (11, r_in)):
            a = math.radians(a0 + da * 8 / teeth)
            pts.append((cx + rad * math.cos(a), cy + rad * math.sin(a)))
    out = poly(pts, '#8e9cad' if hue == 'grey' else fill(hue), '#3f4d5e' if hue == 'grey' else dark(hue), sw)
    return out + circle(cx, cy, hole if hole else R * 0.32, PAPER, '#3f4d5e', sw)


def envelope(x, y, w, h, sw=1.5):
    return (rect(x, y, w, h, '#fff6d8', INK, sw, rx=1) +
            polyline([(x, y), (x + w / 2.0, y + h * 0.58), (x + w, y)], INK, sw) +
            polyline([(x, y + h), (x + w * 0.38, y + h * 0.45)], INK, sw * 0.8) +
            polyline([(x + w, y + h), (x + w * 0.62, y + h * 0.45)], INK, sw * 0.8))


def globe(cx, cy, r, sw=1.5):
    L = light('blue')
    return (circle(cx, cy, r, fill('blue'), dark('blue'), sw) +
            ellipse(cx, cy, r * 0.45, r, 'none', L, 1.1) +
            line(cx, cy - r, cx, cy + r, L, 1.1) +
            line(cx - r, cy, cx + r, cy, L, 1.1) +
            path('M%s,%s Q%s,%s %s,%s' % (num(cx - r * 0.88), num(cy - r * 0.5), num(cx), num(cy - r * 0.3),
                                         num(cx + r * 0.88), num(cy - r * 0.5)), 'none', L, 1.1) +
            path('M%s,%s Q%s,%s %s,%s' % (num(cx - r * 0.88), num(cy + r * 0.5), num(cx), num(cy + r * 0.3),
                                         num(cx + r * 0.88), num(cy + r * 0.5)), 'none', L, 1.1) +
            circle(cx, cy, r, 'none', dark('blue'), sw))


def flag24(x, y, h=12.0, hue='red', sw=1.3):
    """Small flag on a pole, pole foot at (x, y + h)."""
    fw = h * 0.75
    return (line(x, y, x, y + h, '#4a5868', sw + 0.3) +
            path('M%s,%s H%s L%s,%s L%s,%s H%s Z'
                 % (num(x), num(y), num(x + fw), num(x + fw - 2), num(y + h * 0.28),
                    num(x + fw), num(y + h * 0.56), num(x)), fill(hue), dark(hue), sw))


def copy_pages(front_extra='', sw=1.5):
    return (page(2.5, 2, 12, 15, fold=0, lines=0, sw=sw) +
            path('M5,5 H11 M5,8 H11 M5,11 H9', 'none', LINE, 1.2) +
            page(9, 7, 12.5, 15, fold=4, lines=0, sw=sw) + front_extra)


def text_lines(x, y, w, n, gap=4.0, sw=1.5, col=LINE):
    out = ''
    for i in range(n):
        ww = w if i < n - 1 else w * 0.6
        out += line(x, y + i * gap, x + ww, y + i * gap, col, sw)
    return out


def ibeam(x, y1, y2, sw=1.4):
    return (line(x, y1, x, y2, INK, sw) +
            line(x - 1.6, y1, x + 1.6, y1, INK, sw) +
            line(x - 1.6, y2, x + 1.6, y2, INK, sw))


def checkbox(x, y, s, checked, sw=1.3):
    if checked:
        return (rect(x, y, s, s, fill('blue'), dark('blue'), sw, rx=1) +
                polyline([(x + s * 0.22, y + s * 0.52), (x + s * 0.43, y + s * 0.74), (x + s * 0.8, y + s * 0.28)],
                         '#ffffff', 1.5))
    return rect(x, y, s, s, PAPER, INK, sw, rx=1)


def clock(cx, cy, r, sw=1.5):
    return (circle(cx, cy, r, PAPER, INK, sw) +
            polyline([(cx, cy - r * 0.6), (cx, cy), (cx + r * 0.45, cy + r * 0.3)], INK, sw) +
            circle(cx, cy, 0.8, INK))


def drop(cx, cy, s, hue='red', sw=1.3):
    """Drop of paint, s tall, tip at the top."""
    r = s * 0.34
    by = cy + s * 0.5 - r
    return path('M%s,%s C%s,%s %s,%s %s,%s A%s,%s 0 0 1 %s,%s C%s,%s %s,%s %s,%s Z'
                % (num(cx), num(cy - s * 0.5),
                   num(cx + r * 0.3), num(cy - s * 0.25), num(cx + r), num(by - r * 0.3), num(cx + r), num(by),
                   num(r), num(r), num(cx - r), num(by),
                   num(cx - r), num(by - r * 0.3), num(cx - r * 0.3), num(cy - s * 0.25), num(cx), num(cy - s * 0.5)),
                fill(hue), dark(hue), sw)


def app_mark(x, y, s, sw_scale=1.0, flat=False):
    """The program's sign: an open book on a blue tile with a gold quotation
    mark over the spine.  (x, y) top left, s the tile's size."""
    k = s / 64.0

    def P(px, py):
        return '%s,%s' % (num(x + px * k), num(y + py * k))
    out = []
    if flat:
        out.append(rect(x + 1 * k, y + 1 * k, 62 * k, 62 * k, '#2c5fbf', '#173a80', 2 * k * sw_scale, rx=12 * k))
    else:
        out.append(rect(x + 1 * k, y + 1 * k, 62 * k, 62 * k, 'url(#tile)', '#173a80', 2 * k * sw_scale, rx=12 * k))
    # page block edges (the thickness of the book)
    out.append(path('M%s C%s %s %s L%s C%s %s %s L%s C%s %s %s L%s C%s %s %s Z'
                    % (P(32, 54), P(24, 50), P(14, 50), P(6, 52), P(6, 26), P(14, 24), P(24, 24), P(32, 28),
                       P(32, 28), P(40, 24), P(50, 24), P(58, 26), P(58, 52), P(50, 50), P(40, 50), P(32, 54)),
                    '#c9dcf5', '#173a80', 2 * k * sw_scale))
    # left and right pages
    out.append(path('M%s C%s %s %s L%s C%s %s %s Z'
                    % (P(32, 50), P(25, 46), P(16, 45), P(9, 47), P(9, 22), P(16, 20), P(25, 21), P(32, 25)),
                    PAPER, '#173a80', 2 * k * sw_scale))
    out.append(path('M%s C%s %s %s L%s C%s %s %s Z'
                    % (P(32, 50), P(39, 46), P(48, 45), P(55, 47), P(55, 22), P(48, 20), P(39, 21), P(32, 25)),
                    PAPER, '#173a80', 2 * k * sw_scale))
    # lines of text on the right page
    for i, yy in enumerate((29, 34, 39)):
        out.append(path('M%s L%s' % (P(37, yy + 0.5 - i * 0.2), P(50, yy - 1 - i * 0.2)), 'none', '#8fb0ea', 2.2 * k * sw_scale))
    # the gold quotation mark on the left page
    out.append(path(quote_mark_d(x + 16 * k, y + 37 * k, 3.6 * k), fill('gold'), dark('gold'), 1.2 * k * sw_scale))
    out.append(path(quote_mark_d(x + 25 * k, y + 37 * k, 3.6 * k), fill('gold'), dark('gold'), 1.2 * k * sw_scale))
    return ''.join(out)


TILE_GRADIENT = ('<defs><linearGradient id="tile" x1="0" y1="0" x2="0" y2="1">'
                 '<stop offset="0" stop-color="#4f8be0"/><stop offset="1" stop-color="#1f4aa0"/>'
                 '</linearGradient></defs>')


# ---------------------------------------------------------------- actions

def a_trash(sw=1.5):
    return (rect(5, 7, 14, 15, '#aebbc9', INK, sw, rx=1.5) +
            line(9, 10.5, 9, 18.5, '#5d6d80', 1.4) + line(12, 10.5, 12, 18.5, '#5d6d80', 1.4) +
            line(15, 10.5, 15, 18.5, '#5d6d80', 1.4) +
            rect(3, 4, 18, 3, '#c9d3de', INK, sw, rx=1) +
            path('M9.5,4 V2.5 H14.5 V4', 'none', INK, sw))


def a_scissors(sw=1.5):
    return (line(7.5, 2.5, 15.5, 15.5, '#7d8b9b', 2.2) + line(16.5, 2.5, 8.5, 15.5, '#7d8b9b', 2.2) +
            line(7.5, 2.5, 15.5, 15.5, '#c9d3de', 1.0) + line(16.5, 2.5, 8.5, 15.5, '#c9d3de', 1.0) +
            circle(12, 9.7, 1.0, INK) +
            circle(7, 18.5, 3.3, '#ffffff', fill('red'), 2.2) +
            circle(17, 18.5, 3.3, '#ffffff', fill('red'), 2.2))


def a_clipboard(sw=1.5):
    return (rect(3.5, 4, 17, 18.5, '#c98e52', dark('brown'), sw, rx=1.5) +
            rect(8, 2, 8, 4.5, '#aebbc9', INK, sw, rx=1) +
            page(7, 9, 10, 11.5, fold=3, lines=0, sw=1.3) +
            path('M9,14 H14 M9,17 H14', 'none', LINE, 1.3))


def a_palette(sw=1.5):
    d = ('M12,2.5 C6.2,2.5 2,6.6 2,11.8 C2,17.4 6.5,21.5 11.5,21.5 C13.4,21.5 13.8,20.2 13.2,18.9 '
         'C12.5,17.4 13.4,15.8 15.3,15.8 H17.6 C20.3,15.8 22,14 22,11.2 C22,6.2 17.6,2.5 12,2.5 Z')
    return (path(d, '#f3dfb6', dark('brown'), sw) +
            circle(7, 11, 2, fill('red'), dark('red'), 1) +
            circle(9.3, 6.7, 2, fill('yellow'), dark('yellow'), 1) +
            circle(14.3, 6.2, 2, fill('green'), dark('green'), 1) +
            circle(18, 10, 2, fill('blue'), dark('blue'), 1) +
            circle(8, 16.5, 1.8, fill('purple'), dark('purple'), 1))


def a_door(sw=1.5):
    return (rect(3, 2.5, 12, 19, '#e8edf2', INK, sw) +
            path('M3,2.5 L11,4.5 V23 L3,21.5 Z', '#b9804a', dark('brown'), sw) +
            circle(9.2, 13, 0.9, '#ffe28a', dark('brown'), 0.8) +
            arrow(12.5, 12.5, 22.5, 12.5, 'red', 3.2, 1.2, hw=7.5, hl=4.8))


def a_die(sw=1.5):
    pips = [(7, 7), (17, 7), (12, 12), (7, 17), (17, 17)]
    return (rect(2.5, 2.5, 19, 19, PAPER, INK, sw, rx=4) +
            ''.join(circle(x, y, 1.9, fill('red'), dark('red'), 0.8) for x, y in pips))


def a_box(sw=1.5):
    # a carton seen from the front-top
    return (path('M2.5,8 L12,4 L21.5,8 L12,12 Z', '#e7c08f', dark('brown'), sw) +
            path('M2.5,8 L12,12 V22 L2.5,18 Z', '#c8915a', dark('brown'), sw) +
            path('M21.5,8 L12,12 V22 L21.5,18 Z', '#b07a44', dark('brown'), sw) +
            path('M7,6 L16.5,10 V13.5', 'none', '#f4e2c6', 2.0))


def a_lifebuoy(cx, cy, r):
    out = circle(cx, cy, r, PAPER, INK, 1.2)
    for a in (45, 135, 225, 315):
        a0, a1 = math.radians(a - 25), math.radians(a + 25)
        out += path('M%s,%s A%s,%s 0 0 1 %s,%s' % (
            num(cx + r * 0.72 * math.cos(a0)), num(cy + r * 0.72 * math.sin(a0)), num(r * 0.72), num(r * 0.72),
            num(cx + r * 0.72 * math.cos(a1)), num(cy + r * 0.72 * math.sin(a1))), 'none', fill('red'), r * 0.5, cap='butt')
    return out + circle(cx, cy, r * 0.45, 'none', INK, 1.0) + circle(cx, cy, r, 'none', INK, 1.2)


def a_house(x, y, s, sw=1.3):
    return (poly([(x, y + s * 0.45), (x + s / 2.0, y), (x + s, y + s * 0.45)], fill('red'), dark('red'), sw) +
            rect(x + s * 0.15, y + s * 0.42, s * 0.7, s * 0.58, '#fff6d8', INK, sw) +
            rect(x + s * 0.4, y + s * 0.66, s * 0.22, s * 0.34, fill('brown'), dark('brown'), sw * 0.7))


def a_eraser(x, y, sw=1.3):
    # an eraser lying at 45 degrees, lower-left corner near (x, y)
    c = (x + 5, y - 4)
    body = [rot(px, py, c[0], c[1], -40) for px, py in
            [(x - 1, y - 7), (x + 5, y - 7), (x + 5, y - 1), (x - 1, y - 1)]]
    band = [rot(px, py, c[0], c[1], -40) for px, py in
            [(x + 5, y - 7), (x + 11, y - 7), (x + 11, y - 1), (x + 5, y - 1)]]
    return poly(body, '#f48fb1', '#9c3d62', sw) + poly(band, fill('blue'), dark('blue'), sw)


def a_bookopen(sw=1.5):
    return (path('M12,21 C9,19.2 5.5,18.8 2,19.6 V5 C5.5,4.2 9,4.6 12,6.6 Z', PAPER, dark('navy'), sw) +
            path('M12,21 C15,19.2 18.5,18.8 22,19.6 V5 C18.5,4.2 15,4.6 12,6.6 Z', light('blue'), dark('navy'), sw) +
            path('M4.5,9 C6.5,8.7 8,9 9.5,9.8 M4.5,12.5 C6.5,12.2 8,12.5 9.5,13.3', 'none', LINE, 1.2))


def a_star(cx, cy, R, hue='gold', sw=1.3):
    return poly(star_points(cx, cy, R, R * 0.45), fill(hue), dark(hue), sw)


def a_zoom(kind):
    cx, cy, r = 10, 10, 7
    W = INK
    if kind == 'in':
        inner = line(cx - 3.5, cy, cx + 3.5, cy, W, 2) + line(cx, cy - 3.5, cx, cy + 3.5, W, 2)
    elif kind == 'out':
        inner = line(cx - 3.5, cy, cx + 3.5, cy, W, 2)
    else:   # actual size, 1:1
        inner = (polyline([(cx - 4.2, cy - 1.6), (cx - 3, cy - 3), (cx - 3, cy + 3)], W, 1.5) +
                 circle(cx, cy - 1.5, 0.85, W) + circle(cx, cy + 1.8, 0.85, W) +
                 polyline([(cx + 1.8, cy - 1.6), (cx + 3, cy - 3), (cx + 3, cy + 3)], W, 1.5))
    return magnifier(cx, cy, r, inner=inner)


def a_window_layout(kind):
    out = window(2, 3, 20, 18)
    if kind == 'search-bar':
        out += (text_lines(5, 10.5, 14, 2, 3, 1.3) +
                rect(2, 16, 20, 5, fill('blue'), INK, 1.5) +
                rect(11, 17.3, 9, 2.4, PAPER, dark('blue'), 0.9))
    elif kind == 'toolbar':
        out += (rect(2, 7, 20, 5, light('blue'), INK, 1.5) +
                rect(4, 8.3, 2.6, 2.6, fill('green'), dark('green'), 0.8) +
                rect(8, 8.3, 2.6, 2.6, fill('red'), dark('red'), 0.8) +
                rect(12, 8.3, 2.6, 2.6, fill('yellow'), dark('yellow'), 0.8) +
                text_lines(5, 15.5, 14, 2, 3, 1.3))
    elif kind == 'folders':
        out += (rect(2, 7, 8, 14, '#fff4cf', INK, 1.5) +
                folder(3.5, 9, 5, 4, sw=0.9) + folder(3.5, 15, 5, 4, sw=0.9) +
                text_lines(12.5, 10.5, 7, 3, 3, 1.3))
    elif kind == 'switch':
        out = (window(2, 2, 17, 15) +
               rect(2, 6, 5.5, 11, light('blue'), INK, 1.3) +
               text_lines(9.5, 9, 7, 2, 3, 1.2) +
               badge('rotate'))
    return out


def a_tooltip():
    return (path('M4,3 H21 A1.5,1.5 0 0 1 22.5,4.5 V12 A1.5,1.5 0 0 1 21,13.5 H12 L9,16.5 V13.5 H4 '
                 'A1.5,1.5 0 0 1 2.5,12 V4.5 A1.5,1.5 0 0 1 4,3 Z', '#fff3b0', dark('yellow'), 1.5) +
            text_lines(6, 6.5, 12, 2, 3.5, 1.4, '#9a7a2a') +
            poly([(4, 13), (4, 22.5), (6.4, 20.2), (8.2, 23.5), (10, 22.6), (8.3, 19.5), (11.3, 19.3)],
                 PAPER, INK, 1.3))


def a_tray(direction):
    out = (rect(2, 18, 20, 4, '#6d7f96', INK, 1.5, rx=1) +
           circle(17, 20, 0.8, '#ffffff') + circle(19.5, 20, 0.8, fill('green')))
    if direction == 'show':
        out += window(6, 2, 14, 11) + arrow(4.5, 17, 4.5, 5.5, 'green', 2.8, 1.1, hw=6.4, hl=4)
    else:
        out += window(2, 2, 14, 11) + arrow(19.5, 3, 19.5, 16.5, 'blue', 2.8, 1.1, hw=6.4, hl=4)
    return out


def a_columns():
    return (rect(2, 3.5, 20, 17, PAPER, INK, 1.5, rx=1) +
            rect(2, 3.5, 20, 4.5, fill('blue'), INK, 1.5, rx=1) +
            rect(9, 8, 6, 12.5, light('blue'), 'none') +
            line(9, 3.5, 9, 20.5, INK, 1.3) + line(15, 3.5, 15, 20.5, INK, 1.3) +
            line(2, 8, 22, 8, INK, 1.5) +
            path('M4,11.5 H7 M4,14.5 H7 M4,17.5 H7 M10.5,11.5 H13.5 M10.5,14.5 H13.5 M10.5,17.5 H13.5 '
                 'M16.5,11.5 H19.5 M16.5,14.5 H19.5 M16.5,17.5 H19.5', 'none', LINE, 1.3) +
            rect(2, 3.5, 20, 17, 'none', INK, 1.5, rx=1))


def a_select_rows(checked):
    out = ''
    for i in range(3):
        y = 3 + i * 6.5
        out += checkbox(2.5, y, 5, checked)
        out += rect(10, y + 0.6, 11.5, 3.8, light('blue') if checked else PAPER, INK if not checked else dark('blue'),
                    1.1, rx=0.8)
    return out


def a_ruler():
    ticks = ''.join(line(x, 17, x, 18.6 if i % 2 else 19.6, '#7a5a00', 1, cap='butt')
                    for i, x in enumerate((4.5, 7.5, 10.5, 13.5, 16.5, 19.5)))
    return rect(2, 16.5, 20, 6, '#ffd54f', dark('gold'), 1.3, rx=0.8) + ticks


def a_no_sign(cx, cy, r):
    a = math.radians(-45)
    return (circle(cx, cy, r, 'none', fill('red'), 2.2) +
            line(cx - r * math.cos(a) * 0.72, cy - r * math.sin(a) * 0.72,
                 cx + r * math.cos(a) * 0.72, cy + r * math.sin(a) * 0.72, fill('red'), 2.2))


def a_turn(forward):
    """Undo (back along a bend) and Redo (its mirror): a blue band bending
    round to the right, its head pointing back the way it came."""
    def x(v):
        return 24 - v if forward else v
    band = ('M%s,19.5 H%s C%s,19.5 %s,17 %s,13.5 C%s,10 %s,7.5 %s,7.5 H%s'
            % (x(9), x(14.5), x(18.5), x(21), x(21), x(21), x(18.5), x(14.5), x(8.5)))
    head = 'M%s,2.5 L%s,7.5 L%s,12.5 Z' % (x(9.5), x(2.5), x(9.5))
    return (path(band, 'none', HALO, 7.5, cap='round', join='round') +
            path(head, fill('blue'), HALO, 4, join='round') +
            path(band, 'none', dark('blue'), 5.5, cap='round', join='round') +
            path(band, 'none', fill('blue'), 2.5, cap='round', join='round') +
            path(head, fill('blue'), dark('blue'), 1.5, join='round'))


def build_actions():
    B = badge
    folder_std = folder(2, 3, 18, 16)
    quote = bubble(2, 3, 17, 13)
    quote_big = bubble(2.5, 3, 19, 14.5)
    author = person(10, 2.5, 1.12)
    A = {}
    A['create-database'] = database(3, 2, 14.5, 19) + B('plus')
    A['open-database'] = open_folder()
    A['save'] = (rect(3, 3, 18, 18, fill('blue'), dark('blue'), 1.5, rx=2) +
                 rect(7, 3, 10, 6.5, '#dfe6ee', dark('blue'), 1.3) + rect(13, 4.3, 2.2, 3.8, '#5d6d80') +
                 rect(6, 12, 12, 9, PAPER, dark('blue'), 1.3) +
                 line(8.5, 15, 15.5, 15, LINE, 1.2) + line(8.5, 18, 15.5, 18, LINE, 1.2))
    A['import'] = (page(2, 2, 12, 15, fold=4, lines=0) +
                   path('M4.5,8.5 H11 M4.5,11.5 H11 M4.5,14.5 H9', 'none', LINE, 1.3) +
                   database(14, 8, 8.5, 14, 1.3) +
                   halo(arrow(1.5, 18.5, 15, 18.5, 'green', 3.6, 1.2, hw=8.5, hl=5), 2.5) +
                   arrow(1.5, 18.5, 15, 18.5, 'green', 3.6, 1.2, hw=8.5, hl=5))
    A['print-setup'] = (page(4, 1.5, 16, 18, fold=0) +
                        rect(7, 4.5, 10, 10, '#dcebfb', '#7fb0ea', 1) +
                        path('M8.5,7 H15.5 M8.5,9.5 H15.5 M8.5,12 H13', 'none', LINE, 1.3) +
                        halo(a_ruler(), 2.2) + a_ruler())
    A['printer-setup'] = printer(1, 1.5) + halo(gear(18, 18, 5.3), 2.5) + gear(18, 18, 5.3)
    A['print-preview'] = page(3, 2, 14, 18, fold=4, lines=4) + halo(magnifier(15.5, 15, 4.4), 2.5) + magnifier(15.5, 15, 4.4)
    A['print'] = printer(2, 2.5)
    A['exit'] = a_door()
    A['cut'] = a_scissors()
    A['copy'] = copy_pages(path('M12,14 H18.5 M12,17 H18.5 M12,20 H16', 'none', LINE, 1.3))
    A['paste'] = a_clipboard()
    A['view-search-bar'] = a_window_layout('search-bar')
    A['view-toolbar'] = a_window_layout('toolbar')
    A['view-folders'] = a_window_layout('folders')
    A['view-tooltips'] = a_tooltip()
    A['switch-view'] = a_window_layout('switch')
    A['color-theme'] = a_palette()
    A['folder-add'] = folder_std + B('plus')
    A['subfolder-add'] = (folder(2, 2, 11, 8.5) + polyline([(5, 11.5), (5, 17), (8.5, 17)], INK, 1.5) +
                          folder(9, 12, 11, 8.5) + B('plus', 18.5, 18.5, 5.3))
    A['folder-rename'] = folder(2, 3, 18, 15) + halo(pencil(10.5, 22, 22, 10.5), 2.5) + pencil(10.5, 22, 22, 10.5)
    A['folder-delete'] = folder_std + B('x')
    A['folder-icon'] = folder_std + halo(a_star(17.5, 17, 6), 3) + a_star(17.5, 17, 6)
    A['folder-flag'] = folder_std + halo(flag24(15, 11, 11.5), 3) + flag24(15, 11, 11.5)
    A['folder-color'] = folder_std + halo(drop(18, 16.5, 10), 3) + drop(18, 16.5, 10)
    A['next-nonempty'] = (folder(1.5, 2, 18, 15) + page(5.5, 4, 10, 7, fold=0) + line(7.5, 7.5, 13.5, 7.5, LINE, 1.2) +
                          rect(1.5, 8.7, 18, 8.3, fill('yellow'), dark('yellow'), 1.5) + go_arrow())
    A['back'] = halo(arrow(21, 12, 2.5, 12, 'blue', 6, 1.5, hw=16, hl=9), 2.5) + arrow(21, 12, 2.5, 12, 'blue', 6, 1.5, hw=16, hl=9)
    A['forward'] = halo(arrow(3, 12, 21.5, 12, 'blue', 6, 1.5, hw=16, hl=9), 2.5) + arrow(3, 12, 21.5, 12, 'blue', 6, 1.5, hw=16, hl=9)
    A['next-marker'] = flag24(4, 2, 16, 'red', 1.5) + go_arrow()
    A['undo'] = a_turn(False)
    A['redo'] = a_turn(True)
    A['author-add'] = author + B('plus')
    A['author-edit'] = author + halo(pencil(10.5, 22, 22, 10.5), 2.5) + pencil(10.5, 22, 22, 10.5)
    A['author-delete'] = author + B('x')
    A['author-remove-quotes'] = (person(7.5, 2, 0.78) + halo(bubble(9, 8, 13, 9.5), 2.5) + bubble(9, 8, 13, 9.5) +
                                 B('minus', 18.5, 18.5, 5.3))
    A['author-email'] = envelope(2, 4, 19, 13) + halo(person(18, 12, 0.68), 2.5) + person(18, 12, 0.68)
    A['author-homepage'] = globe(10, 10, 8) + halo(a_house(13, 12.5, 10), 2.5) + a_house(13, 12.5, 10)
    A['quote-add'] = quote + B('plus')
    A['quote-edit'] = quote + halo(pencil(10.5, 22, 22, 10.5), 2.5) + pencil(10.5, 22, 22, 10.5)
    A['quote-delete'] = quote + B('x')
    A['quote-font'] = (halo(letter_a(2.5, 3, 11, 17.5, INK, 2.6), 4.4) + letter_a(2.5, 3, 11, 17.5, INK, 2.6) +
                       halo(letter_a(14, 10, 7.5, 10.5, fill('blue'), 2.2), 4) +
                       letter_a(14, 10, 7.5, 10.5, fill('blue'), 2.2))
    A['quote-color'] = (halo(letter_a(6, 2, 12, 13.5, INK, 2.6), 4.4) + letter_a(6, 2, 12, 13.5, INK, 2.6) +
                        rect(3, 17.5, 18, 4.5, fill('red'), dark('red'), 1.3, rx=1))
    A['quote-remove-style'] = (halo(letter_a(3, 2.5, 12, 16, INK, 2.6), 4.4) + letter_a(3, 2.5, 12, 16, INK, 2.6) +
                               halo(a_eraser(12, 22), 2.5) + a_eraser(12, 22))
    A['quote-remove-color'] = drop(10, 11.5, 19, 'red', 1.5) + halo(a_no_sign(17, 17, 5.5), 2.5) + a_no_sign(17, 17, 5.5)
    A['select-all'] = a_select_rows(True)
    A['deselect-all'] = a_select_rows(False)
    A['remove-all'] = a_trash()
    A['search'] = magnifier(10, 10, 7)
    A['find-first'] = magnifier(9.5, 9.5, 6.5) + B('play')
    A['find-next'] = magnifier(9, 8.5, 6.5) + go_arrow('right', 'blue', 19.5)
    A['clear-history'] = clock(10.5, 10.5, 8.5) + B('x')
    A['random-quote'] = a_die()
    A['copy-quote'] = (page(2.5, 2, 12, 15, fold=0) + path('M5,5 H11 M5,8 H11 M5,11 H9', 'none', LINE, 1.2) +
                       page(9, 7, 12.5, 15, fold=4) + quote_marks(15, 15.5, 8, fill('blue')))
    A['settings'] = gear(12, 12, 10, 8, hole=3.6)
    A['help'] = (circle(12, 12, 10, fill('blue'), dark('blue'), 1.5) +
                 path(qmark_d(12, 10.2, 3.3), 'none', '#ffffff', 2.8) + circle(12, 17.6, 1.7, '#ffffff'))
    A['getting-started'] = a_bookopen() + B('play', 18.25, 18.25, 5.5)
    A['products'] = a_box()
    A['support-email'] = envelope(2, 4, 19, 13) + halo(a_lifebuoy(18, 18, 5.2), 2.2) + a_lifebuoy(18, 18, 5.2)
    A['website'] = globe(12, 12, 10)
    A['about'] = app_mark(0, 0, 24, sw_scale=1.5, flat=True)
    A['preview-zoom-in'] = a_zoom('in')
    A['preview-zoom-out'] = a_zoom('out')
    A['preview-zoom-reset'] = a_zoom('reset')
    A['preview-prev'] = page(7, 1.5, 15, 19, fold=4, lines=4) + go_arrow('left', 'blue')
    A['preview-next'] = page(2, 1.5, 15, 19, fold=4, lines=4) + go_arrow('right', 'blue')
    A['select-text'] = (rect(2, 8.5, 14, 5, fill('blue'), dark('blue'), 1, rx=0.5) +
                        line(3, 5, 21, 5, LINE, 1.5) + line(4, 11, 14.5, 11, '#ffffff', 1.5) +
                        line(3, 17, 21, 17, LINE, 1.5) + line(3, 21, 13, 21, LINE, 1.5) +
                        ibeam(19, 8, 14.5))
    A['deselect-text'] = (line(3, 5, 21, 5, LINE, 1.5) + line(3, 11, 15, 11, LINE, 1.5) +
                          rect(2, 8.5, 14, 5, 'none', dark('blue'), 1, dash='1.5,1.5') +
                          line(3, 17, 21, 17, LINE, 1.5) + line(3, 21, 9, 21, LINE, 1.5) +
                          ibeam(19, 8, 14.5) + B('minus', 18.25, 18.25, 5.3))
    A['copy-text'] = copy_pages(rect(11, 12.5, 9, 4, fill('blue'), dark('blue'), 1) +
                                path('M12,20 H18.5', 'none', LINE, 1.3))
    A['change-icon'] = (path(heart_d(8, 8, 13), fill('red'), dark('red'), 1.4) +
                        halo(a_star(15.5, 15, 8), 2.5) + a_star(15.5, 15, 8))
    A['mark-normal'] = (poly(star_points(10.5, 10.5, 9.5, 4.3), PAPER, '#8a98a8', 1.5) +
                        halo(a_no_sign(16.5, 16.5, 5.5), 2.5) + a_no_sign(16.5, 16.5, 5.5))
    A['columns'] = a_columns()
    A['go-markers'] = flag24(4, 2.5, 14, 'blue', 1.4) + halo(flag24(11, 7.5, 14, 'red', 1.4), 2.5) + flag24(11, 7.5, 14, 'red', 1.4)
    A['tray-show'] = a_tray('show')
    A['tray-minimize'] = a_tray('min')
    return A


# ---------------------------------------------------------------- 16 px parts

COLOURS10 = ['grey', 'yellow', 'orange', 'red', 'pink', 'purple', 'blue', 'teal', 'green', 'brown']
EMBLEMS = [None, 'dot', 'star', 'heart', 'check', 'plus', 'quote', 'bar']


def folder16(hue):
    back = '#e2a92c' if hue == 'yellow' else light(hue)
    return (path('M1.5,2.5 H6 L7.5,4 H14.5 V13.5 H1.5 Z', back, dark(hue), 1) +
            rect(1.5, 5.5, 13, 8, fill(hue), dark(hue), 1))


def emblem16(kind, cx=8.0, cy=9.5):
    col = '#ffffff'
    o = None
    if kind == 'dot':
        return circle(cx, cy, 2.3, col, o)
    if kind == 'star':
        return poly(star_points(cx, cy + 0.3, 3.4, 1.5), col, o)
    if kind == 'heart':
        return path(heart_d(cx, cy + 0.1, 6.0), col, o)
    if kind == 'check':
        return polyline([(cx - 2.6, cy), (cx - 0.8, cy + 1.9), (cx + 2.6, cy - 1.8)], col, 1.8)
    if kind == 'plus':
        return line(cx - 2.6, cy, cx + 2.6, cy, col, 1.8) + line(cx, cy - 2.6, cx, cy + 2.6, col, 1.8)
    if kind == 'quote':
        return (path(quote_mark_d(cx - 1.9, cy + 1.4, 1.5), col) + path(quote_mark_d(cx + 1.9, cy + 1.4, 1.5), col))
    if kind == 'bar':
        return rect(cx - 3, cy - 2, 6, 1.5, col) + rect(cx - 3, cy + 0.5, 6, 1.5, col)
    return ''


def emblem_dark(kind, hue):
    """Emblems on the light folders (grey, yellow) are drawn in the folder's
    dark shade: white would vanish there."""
    e = emblem16(kind)
    if hue in ('yellow', 'grey'):
        e = e.replace('#ffffff', dark(hue))
    return e


def database16():
    return (path('M2.5,4 V12.5 A5.5,2 0 0 0 13.5,12.5 V4 Z', fill('blue'), dark('blue'), 1) +
            path('M2.5,7 A5.5,2 0 0 0 13.5,7 M2.5,9.8 A5.5,2 0 0 0 13.5,9.8', 'none', dark('blue'), 0.9) +
            ellipse(8, 4, 5.5, 2, light('blue'), dark('blue'), 1))


def build_folders():
    F = {'folder-00': database16()}
    for n in range(1, 80):
        hue = COLOURS10[n % 10]
        emb = EMBLEMS[n // 10]
        F['folder-%02d' % n] = folder16(hue) + (emblem_dark(emb, hue) if emb else '')
    return F


def author_icons():
    """The author pane's row images, numbered as in the main window's image
    list: 102 a home page, 103 an e-mail address, 104 both."""
    both = (envelope(0.5, 1.5, 11, 8, 1) + halo(globe(11, 11, 4.5, 1), 1.5) +
            globe(11, 11, 4.5, 1))
    return {'author-102': globe(8, 8, 6.5, 1),
            'author-103': envelope(1.5, 3.5, 13, 9, 1),
            'author-104': both}


FLAG_COLOURS = ['red', 'orange', 'yellow', 'green', 'teal', 'blue', 'purple', 'pink', 'brown', 'grey']
FLAG_SHAPES = ['banner', 'pennant', 'swallow', 'chequer']
FLAG_POLE = '#7d8b9b'   # mid grey: visible on white and on dark blue


def pole16(colour=FLAG_POLE):
    return line(3, 1, 3, 15, colour, 2, cap='butt')


def flag_shape_d(shape):
    if shape == 'pennant':
        return 'M4.5,1.5 L14.5,5.5 L4.5,9.5 Z'
    if shape == 'swallow':
        return 'M4.5,2.5 H14.5 L12,5.5 L14.5,8.5 H4.5 Z'
    return 'M4.5,2.5 H13.5 V8.5 H4.5 Z'


def flag16(hue, shape):
    out = pole16()
    d = flag_shape_d(shape)
    if shape == 'chequer':
        out += path(d, '#ffffff')
        for i in range(3):
            for j in range(2):
                if (i + j) % 2 == 0:
                    out += rect(4.5 + i * 3, 2.5 + j * 3, 3, 3, fill(hue))
        out += path(d, 'none', dark(hue), 1)
    else:
        out += path(d, fill(hue), dark(hue), 1)
    return out


def build_flags():
    F = {'flag-00': pole16('#a7b4c2') +
         path('M4.5,2.5 H13.5 V8.5 H4.5 Z', 'none', '#8a98a8', 1, dash='1.5,1.5', cap='butt')}
    for n in range(1, 41):
        hue = FLAG_COLOURS[(n - 1) % 10]
        shape = FLAG_SHAPES[(n - 1) // 10]
        F['flag-%02d' % n] = flag16(hue, shape)
    return F


def hot_icons():
    H = {}
    W = '#ffffff'
    H['hot-00'] = ''
    H['hot-01'] = path(heart_d(8, 8.2, 14), fill('red'), dark('red'), 1)
    H['hot-02'] = (path('M5.5,10.5 C3.5,9 3,7.5 3,6.3 A5,5 0 0 1 13,6.3 C13,7.5 12.5,9 10.5,10.5 Z',
                        '#ffe066', dark('gold'), 1) +
                   rect(5.5, 10.5, 5, 3, '#b8c4d0', '#56667a', 1) + line(6.5, 15, 9.5, 15, '#56667a', 1.2) +
                   path('M6.8,8.5 L8,6 L9.2,8.5', 'none', '#d69a00', 0.9))
    H['hot-03'] = (path('M8,1.5 L15,14 H1 Z', '#ffb300', '#9a5b00', 1) +
                   line(8, 5.8, 8, 9.8, '#3a2a00', 1.8) + circle(8, 12, 1.05, '#3a2a00'))
    H['hot-04'] = (circle(8, 8, 6.8, fill('blue'), dark('blue'), 1) +
                   path(qmark_d(8, 6.9, 2.2), 'none', W, 1.8) + circle(8, 11.6, 1.1, W))
    H['hot-05'] = (poly([(4, 2.5), (12, 2.5), (15, 6), (8, 14.5), (1, 6)], fill('cyan'), dark('cyan'), 1) +
                   polyline([(1, 6), (15, 6)], dark('cyan'), 0.8) +
                   polyline([(5.5, 6), (8, 14.5), (10.5, 6)], dark('cyan'), 0.8) +
                   poly([(4, 2.5), (5.5, 6), (1, 6)], light('cyan')) +
                   poly([(8, 2.5), (10.5, 6), (5.5, 6)], light('cyan')) +
                   poly([(4, 2.5), (12, 2.5), (15, 6), (8, 14.5), (1, 6)], 'none', dark('cyan'), 1))
    H['hot-06'] = (path('M8,15 C4.2,15 2.5,12.4 2.5,10 C2.5,7 4.8,5.6 5,2.8 C6.6,4 7.4,5.5 7.2,7.2 '
                        'C8.6,6.2 9.4,4.2 9,1.2 C12,3 13.5,6.5 13.5,9.8 C13.5,12.6 11.6,15 8,15 Z',
                        '#ff7043', '#b23c17', 1) +
                   path('M8,14.5 C6,14.5 5.2,13.2 5.2,11.8 C5.2,10.2 6.6,9.4 7,8 C8.8,9 10.8,10.6 10.8,12 '
                        'C10.8,13.5 9.6,14.5 8,14.5 Z', '#ffd54f'))
    H['hot-07'] = path('M3.5,1.5 H12.5 V14.5 L8,10.8 L3.5,14.5 Z', fill('purple'), dark('purple'), 1)
    H['hot-08'] = (path('M8,15 C5.5,11.3 2.8,8.7 2.8,6 A5.2,5.2 0 0 1 13.2,6 C13.2,8.7 10.5,11.3 8,15 Z',
                        fill('pink'), dark('pink'), 1) + circle(8, 6, 2, W))
    H['hot-09'] = (pole16() +
                   path('M4.5,2.5 C7,1 9.5,4 14.5,2.2 V8.7 C9.5,10.5 7,7.5 4.5,9 Z', fill('green'), dark('green'), 1))
    H['hot-10'] = (circle(8, 8, 6.8, '#ffd54f', dark('gold'), 1) +
                   circle(5.8, 6.3, 0.95, '#5a3d00') + circle(10.2, 6.3, 0.95, '#5a3d00') +
                   path('M4.8,9.3 C6,12.2 10,12.2 11.2,9.3', 'none', '#5a3d00', 1.2))
    H['hot-11'] = (polyline([(2.5, 8.5), (6.2, 12.2), (13.5, 3.8)], dark('green'), 4.2) +
                   polyline([(2.5, 8.5), (6.2, 12.2), (13.5, 3.8)], '#5cc060', 2.2))
    H['hot-12'] = (line(3.5, 3.5, 12.5, 12.5, dark('red'), 4.2) + line(12.5, 3.5, 3.5, 12.5, dark('red'), 4.2) +
                   line(3.5, 3.5, 12.5, 12.5, '#f0524e', 2.2) + line(12.5, 3.5, 3.5, 12.5, '#f0524e', 2.2))
    H['hot-13'] = (path('M6.5,12 V3.5 L13.5,1.8 V10.5', 'none', dark('teal'), 1.5) +
                   line(6.5, 3.5, 13.5, 1.8, dark('teal'), 2.4) +
                   ellipse(4.8, 12.5, 2.3, 1.8, fill('teal'), dark('teal'), 1) +
                   ellipse(11.8, 11, 2.3, 1.8, fill('teal'), dark('teal'), 1))
    sun = ''
    for i in range(8):
        a = math.radians(i * 45)
        sun += line(8 + 4.6 * math.cos(a), 8 + 4.6 * math.sin(a), 8 + 7 * math.cos(a), 8 + 7 * math.sin(a),
                    fill('orange'), 1.5)
    H['hot-14'] = sun + circle(8, 8, 3.6, '#ffca28', dark('orange'), 1)
    H['hot-15'] = path('M10.5,1.5 A6.6,6.6 0 1 0 14.6,11.4 A5.4,5.4 0 0 1 10.5,1.5 Z', '#b6c5ea', '#3f5696', 1)
    H['hot-16'] = (path('M2.5,13.5 C2,7 6,2.5 14,2 C14,9.5 9.5,13.8 2.5,13.5 Z', fill('green'), dark('green'), 1) +
                   path('M1.5,14.5 L10,6 M6,10 L6,7 M8,8 H10.8', 'none', '#c8e6c9', 1))
    H['hot-17'] = (circle(5, 8, 3.5, '#cfd8e3', '#4f5f73', 1.3) + circle(5, 8, 1.2, '#ffffff', '#4f5f73', 0.8) +
                   path('M8.5,8 H15 M12.5,8 V10.5 M14.5,8 V11', 'none', '#4f5f73', 1.8, cap='butt'))
    H['hot-18'] = (path('M3,12 C4.2,10.8 4,9.5 4,7.5 A4,4 0 0 1 12,7.5 C12,9.5 11.8,10.8 13,12 Z',
                        '#f0a830', '#8a5510', 1) +
                   circle(8, 13.3, 1.5, '#f0a830', '#8a5510', 1) + line(8, 2.2, 8, 3.4, '#8a5510', 1.3) +
                   path('M3,12 H13', 'none', '#8a5510', 1.2))
    H['hot-19'] = (path('M4.5,2 H11.5 V6 A3.5,3.5 0 0 1 4.5,6 Z', fill('gold'), dark('gold'), 1) +
                   path('M4.5,3 H2.5 C2.5,5.5 3.5,7 5.2,7.3 M11.5,3 H13.5 C13.5,5.5 12.5,7 10.8,7.3', 'none', dark('gold'), 1.1) +
                   rect(7.1, 9.3, 1.8, 2.5, fill('gold'), dark('gold'), 0.8) +
                   rect(4.5, 11.8, 7, 2.7, '#8d6e63', '#4e342e', 1))
    H['hot-20'] = poly(star_points(8, 8.6, 7.2, 3.1), fill('gold'), dark('gold'), 1)
    return H


# ---------------------------------------------------------------- UI pieces

def ui_pieces():
    U = {}
    W = '#ffffff'
    U['kind-warning'] = (32, 32, path('M16,3 C17,3 17.6,3.5 18.1,4.4 L29.5,25.5 C30.4,27.2 29.6,29 27.6,29 '
                                      'H4.4 C2.4,29 1.6,27.2 2.5,25.5 L13.9,4.4 C14.4,3.5 15,3 16,3 Z',
                                      '#ffc107', '#a06800', 1.5) +
                         line(16, 11, 16, 19.5, '#3a2a00', 3.4) + circle(16, 24.5, 2, '#3a2a00'))
    U['kind-error'] = (32, 32, circle(16, 16, 13.5, '#e8502a', '#9a2a10', 1.5) +
                       line(10.5, 10.5, 21.5, 21.5, W, 3.6) + line(21.5, 10.5, 10.5, 21.5, W, 3.6))
    U['kind-information'] = (32, 32, circle(16, 16, 13.5, '#2fa84a', '#1a6b2c', 1.5) +
                             circle(16, 9.5, 2.2, W) + line(16, 14.5, 16, 23.5, W, 3.6) +
                             line(13.5, 23.5, 18.5, 23.5, W, 2.2) + line(13.8, 14.5, 16, 14.5, W, 2.2))
    U['kind-confirmation'] = (32, 32, circle(16, 16, 13.5, '#3d7fd6', '#1f4f94', 1.5) +
                              path(qmark_d(16, 14.2, 4.6), 'none', W, 3.5) + circle(16, 23.5, 2.1, W))
    U['help-button'] = (16, 16, circle(8, 8, 6.8, fill('blue'), dark('blue'), 1) +
                        path(qmark_d(8, 6.9, 2.2), 'none', W, 1.8) + circle(8, 11.6, 1.1, W))
    U['column-button'] = (15, 16, rect(1.5, 2.5, 12, 11, PAPER, INK, 1) +
                          rect(1.5, 2.5, 12, 3, fill('blue'), INK, 1) +
                          line(5.5, 2.5, 5.5, 13.5, INK, 1) + line(9.5, 2.5, 9.5, 13.5, INK, 1) +
                          rect(1.5, 2.5, 12, 11, 'none', INK, 1))
    return U


# ---------------------------------------------------------------- pictures

def app_icon():
    return document(64, 64, TILE_GRADIENT + app_mark(0, 0, 64))


def splash():
    W, H = 378, 327
    defs = ('<defs>'
            '<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#173a80"/><stop offset="1" stop-color="#3567c4"/></linearGradient>'
            '<linearGradient id="tile" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#5b96e8"/><stop offset="1" stop-color="#2554b0"/></linearGradient>'
            '<linearGradient id="foot" x1="0" y1="0" x2="1" y2="0">'
            '<stop offset="0" stop-color="#eef3fb"/><stop offset="1" stop-color="#d2def0"/></linearGradient>'
            '</defs>')
    body = [defs, rect(0, 0, W, H, 'url(#sky)')]
    # large faint quotation marks behind everything
    body.append(path(quote_mark_d(292, 96, 22), '#ffffff', op=0.07))
    body.append(path(quote_mark_d(345, 96, 22), '#ffffff', op=0.07))
    body.append(path(quote_mark_d(28, 250, 14), '#ffffff', op=0.05))
    # soft waves at the bottom of the blue
    body.append(path('M0,238 C80,218 150,256 240,236 C300,222 340,228 378,218 V274 H0 Z', '#ffffff', op=0.06))
    body.append(path('M0,252 C90,236 170,268 260,250 C320,238 350,244 378,236 V274 H0 Z', '#ffffff', op=0.07))
    body.append(app_mark(141, 34, 96))
    body.append('<text x="189" y="176" text-anchor="middle" font-family="DejaVu Sans, Verdana, sans-serif" '
                'font-size="44" font-weight="bold" fill="#ffffff">Pithbook</text>')
    body.append(rect(139, 190, 100, 2.5, fill('gold'), rx=1.25))
    body.append('<text x="189" y="218" text-anchor="middle" font-family="DejaVu Sans, Verdana, sans-serif" '
                'font-size="14" fill="#d6e4ff">Collect, file and find the words that matter</text>')
    # light footer; the version is painted over it by the program
    body.append(rect(0, 274, W, 53, 'url(#foot)'))
    body.append(line(0, 274.5, W, 274.5, fill('gold'), 1.5, cap='butt'))
    body.append('<text x="20" y="306" font-family="DejaVu Sans, Verdana, sans-serif" '
                'font-size="12" fill="#465564">Quotations, authors and sources</text>')
    # The program paints its version at the right of the footer (x 358,
    # baseline 306), so the picture never names a version of its own.
    return document(W, H, body)


def welcome_band():
    W, H = 600, 60
    defs = ('<defs><linearGradient id="band" x1="0" y1="0" x2="1" y2="0">'
            '<stop offset="0" stop-color="#173a80"/><stop offset="0.55" stop-color="#3567c4"/>'
            '<stop offset="1" stop-color="#8fb8ec"/></linearGradient></defs>')
    body = [defs, rect(0, 0, W, H, 'url(#band)'),
            path('M0,40 C100,22 200,56 300,38 C400,20 500,46 600,30 V60 H0 Z', '#ffffff', op=0.10),
            path('M0,48 C120,34 220,62 330,46 C430,32 520,52 600,42 V60 H0 Z', '#ffffff', op=0.12),
            path('M0,12 C150,2 260,26 400,10 C480,2 550,8 600,4 V0 H0 Z', '#ffffff', op=0.06),
            rect(0, 57, W, 3, fill('gold'))]
    # stretches to any width: every shape is a wave or a band, nothing round
    return document(W, H, body, extra=' preserveAspectRatio="none"')


def menubar_image():
    W, H = 56, 20
    defs = ('<defs><linearGradient id="pill" x1="0" y1="0" x2="1" y2="0">'
            '<stop offset="0" stop-color="#2554b0"/><stop offset="1" stop-color="#5b96e8"/>'
            '</linearGradient></defs>')
    body = [defs, rect(0.5, 0.5, 55, 19, 'url(#pill)', '#173a80', 1, rx=9.5)]
    # small open book
    body.append(path('M14,16 C11.5,14.6 8.5,14.4 5.5,15 V5 C8.5,4.4 11.5,4.6 14,6.2 Z', PAPER, '#173a80', 1))
    body.append(path('M14,16 C16.5,14.6 19.5,14.4 22.5,15 V5 C19.5,4.4 16.5,4.6 14,6.2 Z', PAPER, '#173a80', 1))
    body.append(path('M16.2,8.6 H20.5 M16.2,11.2 H20.5', 'none', '#8fb0ea', 1))
    body.append(path(quote_mark_d(8.3, 10.6, 1.1), fill('gold')))
    body.append(path(quote_mark_d(11.3, 10.6, 1.1), fill('gold')))
    # a quotation in miniature: gold marks and two lines of white text
    body.append(path(quote_mark_d(29.5, 12, 2), fill('gold'), dark('gold'), 0.6))
    body.append(path(quote_mark_d(34.5, 12, 2), fill('gold'), dark('gold'), 0.6))
    body.append(line(39.5, 7.5, 50, 7.5, '#ffffff', 2))
    body.append(line(39.5, 12.5, 46.5, 12.5, '#ffffff', 2, ) .replace('/>', ' stroke-opacity="0.8"/>'))
    return document(W, H, body)


# ---------------------------------------------------------------- output

def write(root, rel, text):
    full = os.path.join(root, rel)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, 'w', encoding='utf-8', newline='\n') as f:
        f.write(text)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    count = {}
    for name, body in build_actions().items():
        extra = TILE_GRADIENT if 'url(#tile)' in body else ''
        write(root, 'actions/%s.svg' % name, document(24, 24, extra + body))
        count['actions'] = count.get('actions', 0) + 1
    for name, body in build_folders().items():
        write(root, 'folders/%s.svg' % name, document(16, 16, body))
        count['folders'] = count.get('folders', 0) + 1
    for name, body in build_flags().items():
        write(root, 'flags/%s.svg' % name, document(16, 16, body))
        count['flags'] = count.get('flags', 0) + 1
    for name, body in hot_icons().items():
        write(root, 'hot/%s.svg' % name, document(16, 16, body))
        count['hot'] = count.get('hot', 0) + 1
    for name, body in author_icons().items():
        write(root, 'authors/%s.svg' % name, document(16, 16, body))
        count['authors'] = count.get('authors', 0) + 1
    for name, (w, h, body) in ui_pieces().items():
        write(root, 'ui/%s.svg' % name, document(w, h, body))
        count['ui'] = count.get('ui', 0) + 1
    write(root, 'app/pithbook.svg', app_icon())
    write(root, 'app/splash.svg', splash())
    write(root, 'app/welcome-band.svg', welcome_band())
    write(root, 'app/menubar-image.svg', menubar_image())
    count['app'] = 4
    print(', '.join('%s: %d' % kv for kv in sorted(count.items())))


if __name__ == '__main__':
    main()
