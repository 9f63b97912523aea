#!/usr/bin/env python3
"""Writes the small flat images of the window framework's skins (run once; the PNGs are committed)."""
import math, os, struct, sys, zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ACCENT = (0x2F, 0x6B, 0xFF)


def png(path, w, h, pixel):
    rows = b''
    for y in range(h):
        rows += b'\0' + b''.join(bytes(pixel(x + 0.5, y + 0.5)) for x in range(w))
    def chunk(t, d):
        return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
    data += chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b'')
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    open(full, 'wb').write(data)


def cover(d):  # anti-aliased coverage of a signed distance
    return max(0.0, min(1.0, 0.5 - d))


def disc(cx, cy, r, rgb, mark=None):
    def px(x, y):
        a = cover(math.hypot(x - cx, y - cy) - r)
        c = rgb
        if mark and mark(x, y):
            c = (255, 255, 255)
        return (*c, int(255 * a))
    return px


def check_mark(x, y):
    # two strokes of a tick inside a 16x16 icon
    def seg(ax, ay, bx, by):
        t = max(0, min(1, ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / ((bx - ax) ** 2 + (by - ay) ** 2)))
        return math.hypot(x - (ax + t * (bx - ax)), y - (ay + t * (by - ay)))
    return min(seg(4.5, 8.5, 7, 11), seg(7, 11, 11.5, 5.5)) < 1.1


def cross_mark(x, y):
    return (abs((x - 8) - (y - 8)) < 1.2 or abs((x - 8) + (y - 8)) < 1.2) and abs(x - 8) < 3.6 and abs(y - 8) < 3.6


def rounded(w, h, r, fill, border=None):
    def px(x, y):
        dx = max(r - x, 0, x - (w - r))
        dy = max(r - y, 0, y - (h - r))
        d = math.hypot(dx, dy) - r
        a = cover(d)
        c = fill
        if border and d > -1.2:
            c = border
        return (*c, int(255 * a))
    return px


def main():
    # Waiting frames: twelve dots, the lit one moving clockwise.
    for i in range(12):
        def px(x, y, i=i):
            best = (0, 0, 0, 0)
            for k in range(12):
                ang = 2 * math.pi * k / 12 - math.pi / 2
                cx, cy = 25 + 17 * math.cos(ang), 25 + 17 * math.sin(ang)
                a = cover(math.hypot(x - cx, y - cy) - 3.6)
                if a > 0:
                    age = (i - k) % 12
                    alpha = int(255 * a * max(0.15, 1 - age / 8))
                    best = (*ACCENT, alpha)
            return best
        png('Waiting/%02d.png' % i, 50, 50, px)
    png('MsgBox/img/toast-bk.png', 24, 24, rounded(24, 24, 8, (255, 255, 255), (0xE3, 0xE6, 0xEC)))
    png('MsgBox/success_icon_16.png', 16, 16, disc(8, 8, 7.5, (0x22, 0xB5, 0x73), check_mark))
    png('MsgBox/err-16.png', 16, 16, disc(8, 8, 7.5, (0xF0, 0x4A, 0x4A), cross_mark))
    png('MsgBox/img/close.png', 16, 16, lambda x, y: ((0x8A, 0x93, 0xA3, 255) if cross_mark(x, y) else (0, 0, 0, 0)))
    png('MsgBox/img/close-hot.png', 16, 16, lambda x, y: ((0x1F, 0x23, 0x29, 255) if cross_mark(x, y) else (0, 0, 0, 0)))
    png('MsgBox/img/info.png', 40, 40, disc(20, 20, 19, ACCENT, lambda x, y: (abs(x - 20) < 2 and 17 < y < 30) or math.hypot(x - 20, y - 12) < 2.4))
    png('Style/img/opt.png', 16, 16, rounded(16, 16, 3, (255, 255, 255), (0xC4, 0xCA, 0xD4)))
    png('Style/img/opt-hor.png', 16, 16, rounded(16, 16, 3, (255, 255, 255), ACCENT))
    sel = rounded(16, 16, 3, ACCENT)
    png('Style/img/opt-sel.png', 16, 16, lambda x, y: ((255, 255, 255, 255) if check_mark(x, y) else sel(x, y)))
    png('Style/img/opt-half.png', 16, 16, lambda x, y: ((255, 255, 255, 255) if abs(y - 8) < 1.2 and 4 < x < 12 else sel(x, y)))
    for name, left, hot in (('expand-left', True, False), ('expand-left-hor', True, True),
                            ('expand-right', False, False), ('expand-right-hor', False, True)):
        col = ACCENT if hot else (0x8A, 0x93, 0xA3)
        def px(x, y, left=left, col=col):
            dx = (7 - x) if left else (x - 7)
            return (*col, 255) if abs(y - 40) < 5 - abs(dx) and abs(dx) < 2.5 else (0, 0, 0, 0)
        png('MainUI/img/%s.png' % name, 14, 80, px)
    png('MainUI/img/expand-bk.png', 16, 80, lambda x, y: (0xEE, 0xF1, 0xF6, 255))
    for name, up, down in (('ico-sort', True, True), ('ico-sort-up', True, False), ('ico-sort-down', False, True)):
        def px(x, y, up=up, down=down):
            if up and y < 6 and abs(x - 6) < (y - 0.5) * 0.9:
                return (*ACCENT, 255)
            if down and y > 6 and abs(x - 6) < (11.5 - y) * 0.9:
                return (*ACCENT, 255)
            return (0, 0, 0, 0)
        png('MainUI/img/%s.png' % name, 12, 12, px)
    for name, rgb in (('Grant/pad_ios_vip.png', (0x1F, 0x23, 0x29)), ('Grant/pad_android_vip.png', (0x22, 0xB5, 0x73)),
                      ('Grant/pad_android_gvip.png', (0xF5, 0xA6, 0x23)), ('Grant/pad_android_kvip.png', (0x8E, 0x5C, 0xF7)),
                      ('Grant/pad_android_xvip.png', (0xF0, 0x4A, 0x4A)), ('TreeList/pad_type.png', (0x8A, 0x93, 0xA3))):
        png(name, 28, 16, rounded(28, 16, 4, rgb))
    exchange_reason_images()


def exchange_reason_images():
    # The reason drop-down's arrows (10 x 10, drawn at the button's right end) and its tick.
    grey = (0x86, 0x90, 0x9C)
    png('Style/arr_down.png', 10, 10, lambda x, y: (*grey, 255) if 3 < y < 7.5 and abs(x - 5) < (7.5 - y) * 1.1 else (0, 0, 0, 0))
    png('Style/arr_up.png', 10, 10, lambda x, y: (*grey, 255) if 2.5 < y < 7 and abs(x - 5) < (y - 2.5) * 1.1 else (0, 0, 0, 0))
    png('Style/gou.png', 10, 10, lambda x, y: (*ACCENT, 255) if check_mark(x * 1.6, y * 1.6) else (0, 0, 0, 0))


if __name__ == '__main__':
    if sys.argv[1:] == ['exchange-reasons']:
        exchange_reason_images()
    else:
        main()
