#!/usr/bin/env python3
"""Derives the second image set of the toolbars and menus from the first.

Run from anywhere:  python3 share/icons/make_win_icons.py
It reads actions/*.svg and flags/*.svg beside this script and writes
actions_win/ and flags_win/ (run it again after changing the first set).

The standard colour theme shows these pictures: the same shapes in the
system's plainer manner, so that they sit quietly in a desktop's own toolbars
whatever its colours:
  * every outline one thin neutral grey instead of a darker shade of its fill;
  * fills a little less saturated, flat;
  * square corners and mitred joins instead of rounded ones;
  * white halos that part a badge from its picture are kept, so that every
    picture still reads on white, grey and dark panels alike.
"""

import colorsys
import os
import re
import sys

OUTLINE = '#4d4d4d'   # outlines of every shape
FAINT = '#9a9a9a'     # light strokes (text lines on paper)
WHITE = '#ffffff'
SET_DIRS = ('actions', 'flags')


def rgb(hex_colour):
    h = hex_colour.lstrip('#')
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def hex_of(r, g, b):
    return '#%02x%02x%02x' % tuple(max(0, min(255, round(v * 255))) for v in (r, g, b))


def muted(hex_colour):
    """The colour with a third less saturation, as flat system pictures have."""
    h, l, s = colorsys.rgb_to_hls(*rgb(hex_colour))
    return hex_of(*colorsys.hls_to_rgb(h, l, s * 0.65))


def stroke_for(hex_colour):
    if hex_colour.lower() == WHITE:
        return WHITE
    _, l, _ = colorsys.rgb_to_hls(*rgb(hex_colour))
    return FAINT if l > 0.5 else OUTLINE


def thinner(match):
    width = float(match.group(1))
    return 'stroke-width="%s"' % ('%.2f' % max(0.9, width * 0.75)).rstrip('0').rstrip('.')


def derive(svg):
    out = []
    for line in svg.splitlines():
        halo = 'stroke="#ffffff"' in line
        line = re.sub(r'stroke="(#[0-9a-fA-F]{6})"',
                      lambda m: 'stroke="%s"' % stroke_for(m.group(1)), line)
        line = re.sub(r'fill="(#[0-9a-fA-F]{6})"',
                      lambda m: 'fill="%s"' % (m.group(1) if m.group(1).lower() == WHITE
                                              else muted(m.group(1))), line)
        line = re.sub(r'stop-color="(#[0-9a-fA-F]{6})"',
                      lambda m: 'stop-color="%s"' % muted(m.group(1)), line)
        if not halo:
            line = re.sub(r'stroke-width="([0-9.]+)"', thinner, line)
        line = re.sub(r' rx="[0-9.]+"', '', line)
        line = line.replace('stroke-linejoin="round" stroke-linecap="round"',
                            'stroke-linejoin="miter" stroke-linecap="butt"')
        out.append(line)
    return '\n'.join(out) + '\n'


def main():
    root = os.path.dirname(os.path.abspath(__file__))
    count = 0
    for name in SET_DIRS:
        source = os.path.join(root, name)
        target = os.path.join(root, name + '_win')
        os.makedirs(target, exist_ok=True)
        for file in sorted(os.listdir(source)):
            if not file.endswith('.svg'):
                continue
            with open(os.path.join(source, file), encoding='utf-8') as f:
                svg = f.read()
            with open(os.path.join(target, file), 'w', encoding='utf-8', newline='\n') as f:
                f.write(derive(svg))
            count += 1
    print('%d pictures in %s' % (count, ', '.join(d + '_win' for d in SET_DIRS)))


if __name__ == '__main__':
    sys.exit(main())
