#!/usr/bin/env python3
"""Writes the preview tiles' images under MainUI/img (run once; the PNGs are committed)."""
import math

from make_images import ACCENT, check_mark, cover, disc, png, rounded

ICON_SIZES = {1: 48, 2: 36, 3: 36, 4: 24, 5: 24, 6: 24}
STATES = {  # key: colour and a mark drawn inside the disc
    'loading': (0x2F, 0x6B, 0xFF), 'fail': (0xF0, 0x4A, 0x4A), 'reboot': (0x4E, 0x9F, 0xFF),
    'reset': (0x8E, 0x5C, 0xF7), 'fault': (0xF5, 0x6C, 0x6C), 'maintian': (0xFF, 0x99, 0x29),
    'expire': (0xFF, 0x4D, 0x8C)}


def state_icon(size, rgb, key):
    r = size / 2

    def px(x, y):
        d = math.hypot(x - r, y - r)
        ring = cover(abs(d - r * 0.78) - size * 0.06)
        if key == 'loading':  # three quarters of a ring
            if x > r and y < r:
                ring = 0.0
            return (*rgb, int(255 * ring))
        bar = cover(abs(x - r) - size * 0.05) if size * 0.28 < y < size * 0.58 else 0.0
        dot = cover(math.hypot(x - r, y - size * 0.7) - size * 0.06)
        return (*rgb, int(255 * max(ring, bar, dot)))
    return px


def main():
    for key, rgb in STATES.items():
        for index, size in ICON_SIZES.items():
            png('MainUI/img/%s-%d.png' % (key, index), size, size, state_icon(size, rgb, key))
    for name in ('80', '50', '30'):
        png('MainUI/img/%s-sel.png' % name, 12, 12, rounded(12, 12, 4, (255, 255, 255), ACCENT))
        png('MainUI/img/%s-unsel.png' % name, 12, 12, rounded(12, 12, 4, (255, 255, 255), (0xE5, 0xE6, 0xEB)))
    for index in range(1, 7):
        size = 20 if index <= 1 else 18 if index <= 3 else 16
        s = size / 16.0
        png('MainUI/img/ico-sel-h-%d.png' % index, size, size, disc(size / 2, size / 2, size / 2 - 1, (0xC9, 0xCD, 0xD4)))
        png('MainUI/img/ico-sel-s-%d.png' % index, size, size,
            disc(size / 2, size / 2, size / 2 - 1, ACCENT, lambda x, y, s=s: check_mark(x / s, y / s)))
        for kind, rgb in (('main', ACCENT), ('second', (0xFF, 0x99, 0x29))):
            png('MainUI/img/%s-play-%d.png' % (kind, index), 40, 20, rounded(40, 20, 6, rgb))
            png('MainUI/img/%s-play-v%d.png' % (kind, index), 20, 40, rounded(20, 40, 6, rgb))
    png('MainUI/img/mainplay.png', 40, 20, rounded(40, 20, 6, ACCENT))
    png('MainUI/img/playsecond.png', 40, 20, rounded(40, 20, 6, (0xFF, 0x99, 0x29)))
    for name, size in (('100', 24), ('60', 20), ('40', 16)):
        png('MainUI/img/second-%s.png' % name, size, size, disc(size / 2, size / 2, size / 2 - 1, (0xFF, 0x99, 0x29)))
    png('MainUI/img/ico-bk.png', 24, 24, rounded(24, 24, 8, (0xF2, 0xF3, 0xF5)))
    png('MainUI/img/opt-com-hor.png', 16, 16, disc(8, 8, 7, ACCENT, check_mark))


if __name__ == '__main__':
    main()
