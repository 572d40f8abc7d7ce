#!/usr/bin/python3
"""Draws Zentak's toolbar buttons, icon and cursors and writes them as XPM.

Every image is 32 x 32. Buttons and the icon use the sixteen standard VGA
colours plus transparency; the cursors use black, white, transparency and
"invert the screen". Run it from anywhere; it rewrites res/images/*.xpm.
"""
import math
import os

SIZE = 32
VGA = {
    '0': '#000000', '1': '#800000', '2': '#008000', '3': '#808000',
    '4': '#000080', '5': '#800080', '6': '#008080', '7': '#C0C0C0',
    '8': '#808080', '9': '#FF0000', 'a': '#00FF00', 'b': '#FFFF00',
    'c': '#0000FF', 'd': '#FF00FF', 'e': '#00FFFF', 'f': '#FFFFFF',
}
# Cursor pixels: the invert colour is only a marker; the loaders turn '~'
# into a pixel that inverts what lies under it.
CURSOR = {'0': '#000000', 'f': '#FFFFFF', '~': '#FF00FF'}
TRANSPARENT = ' '


class Canvas:
    def __init__(self):
        self.px = [[TRANSPARENT] * SIZE for _ in range(SIZE)]

    def set(self, x, y, c):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.px[y][x] = c

    def fill(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.set(x, y0, c)
            self.set(x, y1, c)
        for y in range(y0, y1 + 1):
            self.set(x0, y, c)
            self.set(x1, y, c)

    def line(self, x0, y0, x1, y1, c, width=1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = round(x0 + (x1 - x0) * i / steps)
            y = round(y0 + (y1 - y0) * i / steps)
            for dx in range(width):
                for dy in range(width):
                    self.set(x + dx - width // 2, y + dy - width // 2, c)

    def disc(self, cx, cy, r, c):
        for y in range(SIZE):
            for x in range(SIZE):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r + r * 0.8:
                    self.set(x, y, c)

    def ring(self, cx, cy, r, c):
        for y in range(SIZE):
            for x in range(SIZE):
                d = math.hypot(x - cx, y - cy)
                if r - 0.5 <= d < r + 0.5:
                    self.set(x, y, c)

    def halo(self, around, c):
        """Outlines every pixel of colour `around` with `c` where it is transparent."""
        marks = []
        for y in range(SIZE):
            for x in range(SIZE):
                if self.px[y][x] != TRANSPARENT:
                    continue
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    nx, ny = x + dx, y + dy
                    if 0 <= nx < SIZE and 0 <= ny < SIZE and self.px[ny][nx] in around:
                        marks.append((x, y))
                        break
        for x, y in marks:
            self.set(x, y, c)


def capture_rect():
    c = Canvas()
    # Marching ants: a dashed selection around an area.
    x0, y0, x1, y1 = 3, 4, 25, 23
    border = [(x, y0) for x in range(x0, x1 + 1)] + [(x1, y) for y in range(y0 + 1, y1 + 1)]
    border += [(x, y1) for x in range(x1 - 1, x0 - 1, -1)] + [(x0, y) for y in range(y1 - 1, y0, -1)]
    for i, (x, y) in enumerate(border):
        c.set(x, y, '0' if (i // 2) % 2 == 0 else 'f')
    c.fill(x0 + 1, y0 + 1, x1 - 1, y1 - 1, 'e')
    c.fill(x0 + 3, y0 + 3, x0 + 10, y0 + 8, 'f')
    # The cross-hair that drags it, at the lower right corner.
    for d in range(2, 7):
        for (dx, dy) in ((d, 0), (-d, 0), (0, d), (0, -d)):
            c.set(x1 + dx, y1 + dy, '9')
    return c


def capture_window():
    c = Canvas()
    c.frame(2, 3, 27, 25, '0')
    c.fill(3, 4, 26, 8, '4')
    c.fill(3, 9, 26, 24, 'f')
    for bx in (20, 23):
        c.fill(bx, 5, bx + 1, 7, '7')
    c.fill(5, 11, 14, 12, '8')
    c.fill(5, 14, 11, 15, '8')
    # A pointer arrow over the window.
    arrow = [
        "0",
        "00",
        "0f0",
        "0ff0",
        "0fff0",
        "0ffff0",
        "0fffff0",
        "0ffffff0",
        "0fffffff0",
        "0ffff0000",
        "0f00f0",
        "00 0ff0",
        "0   0f0",
        "     0f0",
        "     00",
    ]
    for dy, row in enumerate(arrow):
        for dx, ch in enumerate(row):
            if ch != ' ':
                c.set(16 + dx, 14 + dy, ch)
    return c


def capture_timer():
    c = Canvas()
    c.line(6, 6, 10, 2, '1', 3)
    c.line(25, 6, 21, 2, '1', 3)
    c.disc(15.5, 17, 12, '0')
    c.disc(15.5, 17, 10.5, 'f')
    for a in range(12):
        ang = a * math.pi / 6
        r = 9 if a % 3 else 8
        c.set(round(15.5 + r * math.sin(ang)), round(17 - r * math.cos(ang)), '0')
    c.line(15, 17, 15, 9, '4', 2)
    c.line(15, 17, 21, 17, '4', 2)
    c.fill(15, 16, 16, 17, '9')
    return c


def about():
    c = Canvas()
    c.disc(15.5, 15.5, 13, '4')
    c.disc(15.5, 15.5, 11.5, 'c')
    c.fill(14, 6, 17, 9, 'f')
    c.fill(14, 12, 17, 23, 'f')
    c.fill(12, 12, 13, 13, 'f')
    c.fill(12, 23, 19, 24, 'f')
    return c


def save_as():
    c = Canvas()
    c.fill(3, 3, 25, 26, '4')
    c.frame(3, 3, 25, 26, '0')
    c.fill(9, 3, 20, 10, '7')
    c.fill(16, 4, 18, 9, '4')
    c.fill(7, 15, 21, 26, 'f')
    for y in (18, 21, 24):
        c.fill(9, y, 19, y, '8')
    # A pencil: the file gets a name.
    c.line(29, 14, 20, 27, 'b', 3)
    c.line(30, 14, 29, 13, '9', 2)
    c.line(19, 28, 19, 28, '0', 2)
    return c


def clipboard():
    c = Canvas()
    c.fill(5, 5, 26, 30, '3')
    c.frame(5, 5, 26, 30, '0')
    c.fill(8, 9, 23, 28, 'f')
    for y in (13, 16, 19, 22, 25):
        c.fill(10, y, 21, y, '8')
    c.fill(11, 2, 20, 7, '7')
    c.frame(11, 2, 20, 7, '0')
    c.fill(14, 1, 17, 2, '0')
    return c


def paint():
    c = Canvas()
    # A palette with its colours.
    c.disc(12, 20, 10, '0')
    c.disc(12, 20, 9, 'f')
    c.disc(15, 24, 2, TRANSPARENT)
    for (x, y, col) in ((6, 18, '9'), (9, 13, 'b'), (15, 13, 'a'), (7, 24, 'c'), (18, 18, 'd')):
        c.fill(x, y, x + 2, y + 2, col)
    # A brush across it.
    c.line(29, 2, 19, 12, '1', 3)
    c.fill(16, 12, 19, 15, '7')
    c.line(16, 15, 13, 18, '0', 3)
    return c


def printer():
    c = Canvas()
    c.fill(8, 2, 23, 12, 'f')
    c.frame(8, 2, 23, 12, '0')
    for y in (5, 8):
        c.fill(10, y, 21, y, '8')
    c.fill(2, 12, 29, 24, '7')
    c.frame(2, 12, 29, 24, '0')
    c.fill(3, 21, 28, 23, '8')
    c.fill(24, 15, 26, 16, 'a')
    c.fill(8, 20, 23, 29, 'f')
    c.frame(8, 20, 23, 29, '0')
    for y in (23, 26):
        c.fill(10, y, 21, y, '8')
    return c


def print_preview():
    c = Canvas()
    c.fill(3, 1, 20, 28, 'f')
    c.frame(3, 1, 20, 28, '0')
    for y in range(5, 26, 3):
        c.fill(6, y, 17, y, '8')
    c.disc(19, 18, 7, '0')
    c.disc(19, 18, 5.5, 'e')
    c.fill(16, 15, 17, 16, 'f')
    c.line(24, 23, 29, 28, '0', 3)
    return c


def delete_file():
    c = Canvas()
    c.line(6, 7, 25, 26, '1', 5)
    c.line(25, 7, 6, 26, '1', 5)
    c.line(6, 6, 25, 25, '9', 4)
    c.line(25, 6, 6, 25, '9', 4)
    return c


def main_icon():
    c = Canvas()
    # A screen with a selection and a cross-hair: taking a part of it.
    c.fill(1, 3, 30, 24, '0')
    c.fill(3, 5, 28, 22, '6')
    c.fill(13, 25, 18, 27, '8')
    c.fill(8, 28, 23, 29, '8')
    c.frame(8, 28, 23, 29, '0')
    x0, y0, x1, y1 = 7, 8, 22, 18
    border = [(x, y0) for x in range(x0, x1 + 1)] + [(x1, y) for y in range(y0 + 1, y1 + 1)]
    border += [(x, y1) for x in range(x1 - 1, x0 - 1, -1)] + [(x0, y) for y in range(y1 - 1, y0, -1)]
    for i, (x, y) in enumerate(border):
        c.set(x, y, 'f' if (i // 2) % 2 == 0 else 'b')
    for d in range(2, 6):
        for (dx, dy) in ((d, 0), (-d, 0), (0, d), (0, -d)):
            c.set(x1 + dx, y1 + dy, '9')
    return c


def rect_cursor():
    c = Canvas()
    hx, hy = 10, 10
    for d in range(-10, 11):
        if abs(d) > 1:
            c.set(hx + d, hy, '~')
            c.set(hx, hy + d, '~')
    c.set(hx, hy, '~')
    # Small scissors below right of the cross-hair.
    c.ring(17.5, 27, 2.2, '0')
    c.ring(26, 27, 2.2, '0')
    c.line(19, 24, 25, 15, '0')
    c.line(25, 24, 19, 15, '0')
    c.halo({'0'}, 'f')
    return c


def window_cursor():
    c = Canvas()
    hx, hy = 15, 15
    c.ring(hx, hy, 9, '0')
    for d in range(3, 14):
        for (dx, dy) in ((d, 0), (-d, 0), (0, d), (0, -d)):
            c.set(hx + dx, hy + dy, '0')
    c.set(hx, hy, '0')
    c.halo({'0'}, 'f')
    return c


def write_xpm(path, name, canvas, palette):
    used = sorted({ch for row in canvas.px for ch in row})
    lines = ['/* XPM */', f'static const char* const {name}[] = {{', f'"{SIZE} {SIZE} {len(used)} 1",']
    for ch in used:
        colour = 'None' if ch == TRANSPARENT else palette[ch]
        lines.append(f'"{ch} c {colour}",')
    rows = [f'"{"".join(row)}"' for row in canvas.px]
    lines.append(',\n'.join(rows))
    lines.append('};')
    with open(path, 'w') as f:
        f.write('\n'.join(lines) + '\n')


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'images')
    os.makedirs(out, exist_ok=True)
    images = {
        'capture_rect': (capture_rect, VGA), 'capture_window': (capture_window, VGA),
        'capture_timer': (capture_timer, VGA), 'about': (about, VGA), 'save_as': (save_as, VGA),
        'clipboard': (clipboard, VGA), 'paint': (paint, VGA), 'print': (printer, VGA),
        'print_preview': (print_preview, VGA), 'delete_file': (delete_file, VGA),
        'main_icon': (main_icon, VGA), 'rect_cursor': (rect_cursor, CURSOR),
        'window_cursor': (window_cursor, CURSOR),
    }
    for name, (draw, palette) in images.items():
        write_xpm(os.path.join(out, name + '.xpm'), name + '_xpm', draw(), palette)


if __name__ == '__main__':
    main()
