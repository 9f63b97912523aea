#!/usr/bin/env python3
"""Writes the key-setting images under PlayUI/img/keySetting (run once; the PNGs are committed)."""
import math

from make_images import ACCENT, cover, disc, png, rounded, cross_mark

D = 'PlayUI/img/keySetting/'
RED = (0xFF, 0x01, 0x5B)
GREY = (0x8A, 0x93, 0xA3)
DARK = (0x1B, 0x20, 0x33)


def ring(size, fill, edge, width=2.0):  # a filled disc with an edge ring, for the cross
    c = size / 2
    def px(x, y):
        d = math.hypot(x - c, y - c) - (c - 1)
        a = cover(d)
        col = edge if d > -width else fill
        return (*col, int(a * (255 if d > -width else 150)))
    return px


def keyicon(cross, enabled):  # the panel's 24 x 24 add buttons
    col = (0xFF, 0xFF, 0xFF) if enabled else GREY
    def px(x, y):
        if cross:
            on = (abs(x - 12) < 2 and abs(y - 12) < 9) or (abs(y - 12) < 2 and abs(x - 12) < 9)
        else:
            d = max(abs(x - 12) - 8, abs(y - 12) - 8)
            on = -2 < d < 0 or (abs(x - 12) < 1.2 and abs(y - 12) < 4) or (abs(y - 12) < 1.2 and abs(x - 12) < 4)
        return (*col, 255 if on else 0)
    return px


def close(hot):
    back = disc(8, 8, 7.5, RED if hot else GREY, cross_mark)
    return back


def main():
    png(D + 'cross.png', 160, 160, ring(160, DARK, (0xFF, 0xFF, 0xFF)))
    png(D + 'crossen.png', 160, 160, ring(160, DARK, ACCENT))
    png(D + 'crosseh.png', 160, 160, ring(160, DARK, ACCENT, 4.0))
    png(D + 'crossed.png', 160, 160, ring(160, DARK, RED))
    png(D + 'crosser.png', 160, 160, ring(160, DARK, RED, 4.0))
    png(D + 'crosseding.png', 160, 160, ring(160, (0x2B, 0x31, 0x45), ACCENT, 3.0))
    png(D + 'clsh.png', 16, 16, close(True))
    png(D + 'clsn.png', 16, 16, close(False))
    png(D + 'close-single-h.png', 16, 16, close(True))
    png(D + 'close-single.png', 16, 16, close(False))
    png(D + 'single.png', 40, 40, rounded(40, 40, 20, DARK))
    png(D + 'single-n.png', 40, 40, rounded(40, 40, 20, DARK, (0xFF, 0xFF, 0xFF)))
    png(D + 'single-h.png', 40, 40, rounded(40, 40, 20, DARK, ACCENT))
    png(D + 'single-c.png', 40, 40, rounded(40, 40, 20, DARK, RED))
    png(D + 'edit-focus.png', 28, 28, rounded(28, 28, 14, (0x2B, 0x31, 0x45), ACCENT))
    png(D + 'keysingle.png', 24, 24, keyicon(False, True))
    png(D + 'keysingle-d.png', 24, 24, keyicon(False, False))
    png(D + 'keycross.png', 24, 24, keyicon(True, True))
    png(D + 'keycross-d.png', 24, 24, keyicon(True, False))


if __name__ == '__main__':
    main()
