#!/usr/bin/env python3
"""Writes the play window's images under PlayUI/img (run once; the PNGs are committed)."""
import math

from make_images import ACCENT, cover, png, rounded


def chevron(x, y):  # a small downward arrow of 10 x 10
    d = abs(abs(x - 5) - (7 - y) * 1.0)
    return (0xC9, 0xCD, 0xD4, int(255 * cover(d - 0.9))) if 2 <= y <= 8 else (0, 0, 0, 0)


def logo(x, y):  # a phone outline beside a play mark, centred in 368 x 123
    phone = max(abs(x - 150) - 26, abs(y - 61) - 46)
    ring = cover(abs(phone + 4) - 3)
    play = cover(max(200 - x, abs(y - 61) - (244 - x) * 0.6))
    a = max(ring, play)
    return ACCENT + (int(255 * a),) if a > 0 else (0, 0, 0, 0)


def arrow(pointing_right):
    def px(x, y):
        dx = (x - 8) if pointing_right else (8 - x)
        d = abs(abs(y - 8) + dx - 2)
        return (0xC9, 0xCD, 0xD4, int(255 * cover(d - 0.9))) if 3 <= y <= 13 else (0, 0, 0, 0)
    return px


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / ((dx * dx + dy * dy) or 1)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


# Line icons on a 0..1 square: ('l', x1, y1, x2, y2) a stroke, ('c', cx, cy, r) a ring, ('d', cx, cy, r) a dot.
GLYPHS = {
    'vol-add': [('l', .15, .4, .15, .6), ('l', .15, .4, .45, .2), ('l', .15, .6, .45, .8), ('l', .45, .2, .45, .8),
                ('l', .6, .5, .9, .5), ('l', .75, .35, .75, .65)],
    'vol-sub': [('l', .15, .4, .15, .6), ('l', .15, .4, .45, .2), ('l', .15, .6, .45, .8), ('l', .45, .2, .45, .8),
                ('l', .6, .5, .9, .5)],
    'portrait': [('l', .3, .1, .7, .1), ('l', .3, .9, .7, .9), ('l', .3, .1, .3, .9), ('l', .7, .1, .7, .9),
                 ('d', .5, .8, .05)],
    'landscape': [('l', .1, .3, .1, .7), ('l', .9, .3, .9, .7), ('l', .1, .3, .9, .3), ('l', .1, .7, .9, .7),
                  ('d', .8, .5, .05)],
    'clipboard': [('l', .25, .2, .25, .9), ('l', .75, .2, .75, .9), ('l', .25, .9, .75, .9), ('l', .25, .2, .75, .2),
                  ('l', .4, .12, .6, .12), ('l', .35, .45, .65, .45), ('l', .35, .65, .65, .65)],
    'screenshot': [('l', .1, .3, .1, .85), ('l', .9, .3, .9, .85), ('l', .1, .85, .9, .85), ('l', .1, .3, .9, .3),
                   ('l', .35, .3, .42, .18), ('l', .42, .18, .58, .18), ('l', .58, .18, .65, .3), ('c', .5, .57, .15)],
    'dir': [('l', .1, .25, .1, .85), ('l', .9, .35, .9, .85), ('l', .1, .85, .9, .85), ('l', .1, .25, .4, .25),
            ('l', .4, .25, .5, .35), ('l', .5, .35, .9, .35)],
    'restart': [('c', .5, .55, .3), ('l', .5, .1, .5, .45)],
    'gps': [('c', .5, .4, .15), ('l', .5, .9, .25, .55), ('l', .5, .9, .75, .55)],
    'reset': [('c', .5, .5, .32), ('l', .18, .5, .08, .38), ('l', .18, .5, .3, .4), ('l', .5, .32, .5, .52),
              ('l', .5, .52, .64, .62)],
    'shake': [('l', .35, .15, .65, .15), ('l', .35, .85, .65, .85), ('l', .35, .15, .35, .85), ('l', .65, .15, .65, .85),
              ('l', .15, .35, .15, .65), ('l', .85, .35, .85, .65)],
    'SSH': [('l', .1, .2, .9, .2), ('l', .1, .8, .9, .8), ('l', .1, .2, .1, .8), ('l', .9, .2, .9, .8),
            ('l', .25, .4, .38, .5), ('l', .38, .5, .25, .6), ('l', .45, .62, .65, .62)],
    'front': [('l', .65, .15, .3, .5), ('l', .3, .5, .65, .85)],
    'next': [('l', .35, .15, .7, .5), ('l', .7, .5, .35, .85)],
    'rank': [('l', .15, .15, .42, .15), ('l', .15, .42, .42, .42), ('l', .15, .15, .15, .42), ('l', .42, .15, .42, .42),
             ('l', .58, .58, .85, .58), ('l', .58, .85, .85, .85), ('l', .58, .58, .58, .85), ('l', .85, .58, .85, .85),
             ('l', .58, .15, .85, .15), ('l', .58, .42, .85, .42), ('l', .15, .58, .42, .58), ('l', .15, .85, .42, .85)],
    'live': [('c', .5, .5, .12), ('c', .5, .5, .3), ('d', .5, .5, .05)],
    'more': [('d', .2, .5, .08), ('d', .5, .5, .08), ('d', .8, .5, .08)],
    'home': [('l', .15, .5, .5, .15), ('l', .5, .15, .85, .5), ('l', .25, .45, .25, .85), ('l', .75, .45, .75, .85),
             ('l', .25, .85, .75, .85)],
    'back': [('l', .6, .15, .25, .5), ('l', .25, .5, .6, .85), ('l', .25, .5, .85, .5)],
    'task': [('l', .2, .2, .8, .2), ('l', .2, .8, .8, .8), ('l', .2, .2, .2, .8), ('l', .8, .2, .8, .8),
             ('l', .2, .45, .8, .45)],
    'max': [('l', .15, .15, .85, .15), ('l', .15, .85, .85, .85), ('l', .15, .15, .15, .85), ('l', .85, .15, .85, .85)],
    'max-mid': [('l', .15, .35, .65, .35), ('l', .15, .85, .65, .85), ('l', .15, .35, .15, .85), ('l', .65, .35, .65, .85),
                ('l', .35, .15, .85, .15), ('l', .85, .15, .85, .65)],
    'zd': [('l', .5, .55, .5, .9), ('l', .25, .55, .75, .55), ('l', .35, .15, .65, .15), ('l', .35, .15, .35, .55),
           ('l', .65, .15, .65, .55)],
}

# Seven-segment digits for the screenshot countdown.
SEGMENTS = {'a': (.3, .2, .7, .2), 'b': (.7, .2, .7, .5), 'c': (.7, .5, .7, .8), 'd': (.3, .8, .7, .8),
            'e': (.3, .5, .3, .8), 'f': (.3, .2, .3, .5), 'g': (.3, .5, .7, .5)}
DIGITS = {1: 'bc', 2: 'abged', 3: 'abgcd', 4: 'fgbc', 5: 'afgcd'}


def glyph(shapes, size, rgb, width=0.09):
    def px(x, y):
        u, v = x / size, y / size
        d = 9.0
        for s in shapes:
            if s[0] == 'l':
                d = min(d, seg_dist(u, v, *s[1:]) - width / 2)
            elif s[0] == 'c':
                d = min(d, abs(math.hypot(u - s[1], v - s[2]) - s[3]) - width / 2)
            else:
                d = min(d, math.hypot(u - s[1], v - s[2]) - s[3])
        a = cover(d * size)
        return rgb + (int(255 * a),) if a > 0 else (0, 0, 0, 0)
    return px


def icon(path, shapes, size, rgb=(0xC9, 0xCD, 0xD4)):
    png(path, size, size, glyph(shapes, size, rgb))


def main():
    png('PlayUI/img/down.png', 10, 10, chevron)
    png('PlayUI/img/flash_logo.png', 368, 123, logo)
    png('PlayUI/img/right.png', 16, 16, arrow(True))
    png('PlayUI/img/left.png', 16, 16, arrow(False))
    png('PlayUI/img/popup-bk.png', 24, 24, rounded(24, 24, 6, (0x2B, 0x31, 0x45), (0x3A, 0x40, 0x55)))
    tools = ['vol-add', 'vol-sub', 'portrait', 'landscape', 'clipboard', 'screenshot', 'dir', 'restart', 'gps', 'reset',
             'shake', 'SSH', 'front', 'next', 'rank', 'live', 'more']
    for name in tools:
        icon('PlayUI/img/toolbar/%s.png' % name, GLYPHS[name], 24)
        icon('PlayUI/img/moreBar/%s.png' % name, GLYPHS[name], 20)
    red = (0xF0, 0x4A, 0x4A)
    icon('PlayUI/img/toolbar/dir-red.png', GLYPHS['dir'] + [('d', .85, .2, .12)], 24, red)
    icon('PlayUI/img/moreBar/dir-red.png', GLYPHS['dir'] + [('d', .85, .2, .12)], 20, red)
    for n, segs in DIGITS.items():
        icon('PlayUI/img/delay%d.png' % n, [('l',) + SEGMENTS[s] for s in segs], 24, ACCENT)
    for name in ['home', 'back', 'task', 'max', 'max-mid', 'zd']:
        icon('PlayUI/img/%s.png' % name, GLYPHS[name], 24)
    icon('PlayUI/img/zd-sel.png', GLYPHS['zd'], 24, ACCENT)
    # The record bar: start (a dot), pause (two bars), resume (a triangle), stop (a square).
    png('PlayUI/img/record_start.png', 24, 24, glyph([('d', .5, .5, .3)], 24, (0xF0, 0x4A, 0x4A)))
    icon('PlayUI/pause_record.png', [('l', .38, .25, .38, .75), ('l', .62, .25, .62, .75)], 24)
    icon('PlayUI/start_record.png', [('l', .35, .22, .35, .78), ('l', .35, .22, .78, .5), ('l', .35, .78, .78, .5)], 24)
    icon('PlayUI/img/record_stop.png', [('l', .3, .3, .7, .3), ('l', .3, .7, .7, .7), ('l', .3, .3, .3, .7),
                                         ('l', .7, .3, .7, .7)], 24, (0xF0, 0x4A, 0x4A))


if __name__ == '__main__':
    main()
