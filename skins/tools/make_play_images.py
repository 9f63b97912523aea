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


def main():
    png('PlayUI/img/down.png', 10, 10, chevron)
    png('PlayUI/img/flash_logo.png', 368, 123, logo)
    png('PlayUI/img/right.png', 16, 16, arrow(True))
    png('PlayUI/img/left.png', 16, 16, arrow(False))
    png('PlayUI/img/popup-bk.png', 24, 24, rounded(24, 24, 6, (0x2B, 0x31, 0x45), (0x3A, 0x40, 0x55)))


if __name__ == '__main__':
    main()
