#!/usr/bin/env python3
"""Writes the file-kind icons of the cloud disk's lists under Upload/img/file_img (run once; the PNGs are
committed): a page with a folded corner in the kind's colour and a white band, 32 x 32 for the lists and
54 x 54 ("big/") for the file tiles."""
import math

from make_images import cover, png

KINDS = {
    'apk': (0x3D, 0xB8, 0x6B), 'doc': (0x2F, 0x6B, 0xFF), 'ipk': (0x4E, 0x59, 0x69), 'picture': (0xFF, 0x8A, 0x1F),
    'txt': (0x5B, 0x8D, 0xC9), 'video': (0x8E, 0x5B, 0xE8), 'zip': (0xF2, 0xB2, 0x1B), 'general': (0x9A, 0xA3, 0xAF),
}


def page(size, rgb):
    left, right = size * 0.16, size * 0.84
    top, bottom = size * 0.06, size * 0.94
    fold = size * 0.26
    radius = size * 0.06
    flap = tuple(min(255, int(v + (255 - v) * 0.45)) for v in rgb)

    def px(x, y):
        # A rounded page whose top-right corner is folded over along its diagonal.
        dx = max(left + radius - x, x - (right - radius), 0)
        dy = max(top + radius - y, y - (bottom - radius), 0)
        a = cover(math.hypot(dx, dy) - radius)
        beyond = (x - (right - fold)) - (y - top)  # > 0 on the cut-off side of the fold
        if x >= right - fold and y <= top + fold:
            if beyond > 0:
                a *= cover(beyond / math.sqrt(2))
            else:
                return (*flap, int(255 * a))
        # A white band across the lower half tells a page from a blot at small sizes.
        if size * 0.3 <= x <= size * 0.7 and size * 0.6 <= y <= size * 0.68:
            return (255, 255, 255, int(255 * a))
        return (*rgb, int(255 * a))
    return px


def main():
    for name, rgb in KINDS.items():
        png('Upload/img/file_img/%s.png' % name, 32, 32, page(32, rgb))
    for name in ('apk', 'ipk', 'zip', 'general'):
        png('Upload/img/file_img/big/%s.png' % name, 54, 54, page(54, KINDS[name]))


if __name__ == '__main__':
    main()
