#!/usr/bin/env python3
"""Writes the sync and macro marks of the device area's tiles and rows under MainUI/img (run once; the PNGs are
committed): 16 x 16 ("-max") and 14 x 14 ("-min") discs with a tick, a dash or a cross; and the 12 x 12 refresh
arrow beside the list's name column."""
from make_images import ACCENT, check_mark, cross_mark, disc, png

GREEN = (0x22, 0xB5, 0x73)
GREY = (0xA9, 0xAE, 0xB8)
RED = (0xF0, 0x4A, 0x4A)
ORANGE = (0xFF, 0x7D, 0x00)


def dash_mark(x, y):
    return 4.5 <= x <= 11.5 and 7 <= y <= 9


def ring_mark(x, y):  # an open circle: the pad restarting
    import math
    d = math.hypot(x - 8, y - 8)
    return abs(d - 3.6) < 1.0 and not (x > 8 and y < 8)


def refresh_arrow(rgb):  # 12 x 12: an open circle with an arrow head at its end
    import math

    def px(x, y):
        d = math.hypot(x - 6, y - 6)
        a = math.degrees(math.atan2(y - 6, x - 6)) % 360
        arc = abs(d - 4) < 0.9 and not (300 < a < 360)
        head = 8.5 <= x <= 11.5 and 1 <= y <= 4.5 and (x - 8.5) >= (y - 1) * 0.6
        return (*rgb, 255 if arc or head else 0)
    return px


def scaled(mark, size):  # a mark drawn for 16 x 16 at another size
    return None if mark is None else (lambda x, y: mark(x * 16 / size, y * 16 / size))


def main():
    marks = {'succ': check_mark, 'dis': dash_mark, 'failed': cross_mark}
    colours = {'sync': {'succ': GREEN, 'dis': GREY, 'failed': RED},
               'macro': {'succ': ACCENT, 'dis': GREY, 'failed': ORANGE}}
    for size, suffix in ((16, 'max'), (14, 'min')):
        r = size / 2
        for kind, by_state in colours.items():
            for state, rgb in by_state.items():
                png('MainUI/img/p-%s-%s-%s.png' % (kind, state, suffix), size, size,
                    disc(r, r, r - 0.5, rgb, scaled(marks[state], size)))
        png('MainUI/img/ios-reboot-%s.png' % suffix, size, size, disc(r, r, r - 0.5, ACCENT, scaled(ring_mark, size)))
    png('MainUI/img/list-macro-succ.png', 16, 16, disc(8, 8, 7.5, ACCENT, check_mark))
    png('MainUI/img/ico-name-refesh.png', 12, 12, refresh_arrow((0x86, 0x90, 0x9C)))
    png('MainUI/img/list-ios-reboot.png', 16, 16, disc(8, 8, 7.5, ACCENT, ring_mark))


if __name__ == '__main__':
    main()
