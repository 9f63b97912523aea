#!/usr/bin/env python3
"""Writes the network-state images of the play window (run once; the PNGs are committed)."""
from make_images import cover, png

GOOD = (0x04, 0xD1, 0xB5)
FAIR = (0xF5, 0xA6, 0x23)
POOR = (0xF9, 0x6D, 0x6F)
DIM = (0x4A, 0x51, 0x70)


def bars(lit, rgb):  # four rising bars in 16 x 16; the first `lit` are coloured
    def px(x, y):
        for i in range(4):
            left, top = 1 + i * 4, 12 - i * 3
            inside = max(left - x, x - (left + 2.5), top - y, y - 15)
            a = cover(inside)
            if a > 0:
                return (*(rgb if i < lit else DIM), int(255 * a))
        return (0, 0, 0, 0)
    return px


def main():
    png('PlayUI/img/net_1.png', 16, 16, bars(4, GOOD))
    png('PlayUI/img/net_2.png', 16, 16, bars(3, FAIR))
    png('PlayUI/img/net_3.png', 16, 16, bars(1, POOR))


if __name__ == '__main__':
    main()
