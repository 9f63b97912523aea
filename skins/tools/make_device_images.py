#!/usr/bin/env python3
"""Writes the device area's bar and pop-up images under MainUI/img (run once; the PNGs are committed)."""
from make_images import ACCENT, check_mark, cover, disc, png

GREY = (0x86, 0x90, 0x9C)
DARK = (0x4E, 0x59, 0x69)


def ring(rgb):  # a 16 x 16 circle outline
    import math
    return lambda x, y: (*rgb, int(255 * cover(abs(math.hypot(x - 8, y - 8) - 6.5) - 0.6)))


def chevron(rgb):  # a 12 x 12 downward arrow
    def px(x, y):
        d = abs(abs(x - 6) - (8 - y))
        return (*rgb, int(255 * cover(d - 0.8))) if 3 <= y <= 8.5 else (0, 0, 0, 0)
    return px


def grid(rgb):  # 24 x 24: four tiles
    def px(x, y):
        inside = any(ax <= x <= ax + 6 and ay <= y <= ay + 6 for ax in (5, 13) for ay in (5, 13))
        return (*rgb, 255 if inside else 0)
    return px


def rows(rgb):  # 24 x 24: three list lines
    def px(x, y):
        inside = 5 <= x <= 19 and any(ay <= y <= ay + 2 for ay in (6, 11, 16))
        return (*rgb, 255 if inside else 0)
    return px


def frame(w, h, rgb):  # 24 x 24: a screen outline of w x h, centred
    def px(x, y):
        l, t = 12 - w / 2, 12 - h / 2
        on = (l <= x <= l + w and t <= y <= t + h) and not (l + 1.6 <= x <= l + w - 1.6 and t + 1.6 <= y <= t + h - 1.6)
        return (*rgb, 255 if on else 0)
    return px


def sync_arrows(rgb):  # a 16 x 16 circle of two arrows chasing each other
    import math

    def px(x, y):
        dx, dy = x - 8, y - 8
        a = math.degrees(math.atan2(dy, dx)) % 180  # the two halves alike
        arc = cover(abs(math.hypot(dx, dy) - 5.5) - 0.8) if 25 < a < 180 else 0.0
        # the arrow head at the end of each half: a small triangle pointing along the circle
        hx, hy = (x, y) if dy < 0 or (dy == 0 and dx > 0) else (16 - x, 16 - y)
        head = 1.0 if 11 <= hx <= 15.5 and hy <= 8.5 and (8.5 - hy) <= (hx - 11) * 0.9 + 0.2 and hy >= 8.5 - (15.5 - hx) * 0.9 else 0.0
        return (*rgb, int(255 * max(arc, head)))
    return px


def main():
    png('MainUI/img/ico-sel-s-16.png', 16, 16, disc(8, 8, 7, ACCENT, check_mark))
    png('MainUI/img/opt-nor.png', 16, 16, ring((0xC9, 0xCD, 0xD4)))
    png('MainUI/img/opt-hor.png', 16, 16, ring(ACCENT))
    png('MainUI/img/tree-b.png', 12, 12, chevron(GREY))
    png('MainUI/img/tree-b-hor.png', 12, 12, chevron(DARK))
    png('MainUI/img/ico-view.png', 24, 24, grid(GREY))
    png('MainUI/img/ico-view-hor.png', 24, 24, grid(ACCENT))
    png('MainUI/img/ico-view-list.png', 24, 24, rows(GREY))
    png('MainUI/img/ico-view-list-hor.png', 24, 24, rows(ACCENT))
    png('MainUI/img/switch-h.png', 24, 24, frame(16, 10, GREY))
    png('MainUI/img/switch-v.png', 24, 24, frame(10, 16, GREY))
    png('MainUI/img/icon_sync_unselect.png', 16, 16, sync_arrows(GREY))
    png('MainUI/img/icon_sync_selected.png', 16, 16, sync_arrows(ACCENT))


if __name__ == '__main__':
    main()
