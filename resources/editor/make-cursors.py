# Draws the editor's cursor pictures (32 x 32, anti-aliased) as PNG files.
import math, struct, zlib, sys
out = sys.argv[1]
N = 32
SS = 4

def seg(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0, min(1, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)

def render(shapes):
    # shapes: list of (distance function, half width, colour); later ones on top.
    img = []
    for y in range(N):
        row = []
        for x in range(N):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    px, py = x + (sx + 0.5) / SS, y + (sy + 0.5) / SS
                    c = None
                    for f, w, col in shapes:
                        if f(px, py) <= w:
                            c = col
                    if c:
                        acc[0] += c[0]; acc[1] += c[1]; acc[2] += c[2]; acc[3] += 255
            a = acc[3] / (SS * SS)
            if a:
                k = SS * SS * (a / 255)
                row.append((int(acc[0] / k + .5), int(acc[1] / k + .5), int(acc[2] / k + .5), int(a + .5)))
            else:
                row.append((0, 0, 0, 0))
        img.append(row)
    return img

def png(path, img):
    raw = b''.join(b'\0' + b''.join(struct.pack('4B', *p) for p in row) for row in img)
    def chunk(t, d):
        return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', N, N, 8, 6, 0, 0, 0))
                + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))

W, B = (255, 255, 255), (0, 0, 0)
def line(ax, ay, bx, by):
    return lambda x, y: seg(x, y, ax, ay, bx, by)
def stroke(f, w):  # black line with a white outline
    return [(f, w + 1.0, W), (f, w, B)]

# The tool cursors: a small cross (hot spot 7,7) and the tool's sign at the lower right.
cross = stroke(line(7.5, 1, 7.5, 14), 0.5) + stroke(line(1, 7.5, 14, 7.5), 0.5)
def box(l, t, r, b):
    return lambda x, y: min(seg(x, y, l, t, r, t), seg(x, y, r, t, r, b), seg(x, y, r, b, l, b), seg(x, y, l, b, l, t))
def circle(cx, cy, r):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r)
def disc(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r
signs = {
    'arrow': stroke(line(15, 29, 28, 16), 0.9) + stroke(line(28, 16, 21, 17), 0.9) + stroke(line(28, 16, 27, 23), 0.9),
    'shape': stroke(box(15, 17, 29, 28), 0.8),
    'sequence': [(disc(22, 22, 7.5), 0, W), (disc(22, 22, 6.5), 0, B)] + [(line(22.5, 18, 22.5, 26), 0.9, W), (line(20.5, 19.5, 22.5, 18), 0.8, W)],
    'text': stroke(line(16, 17, 28, 17), 0.9) + stroke(line(22, 17, 22, 29), 0.9),
    'crop': stroke(line(19, 15, 19, 26), 0.8) + stroke(line(19, 26, 30, 26), 0.8)
            + stroke(line(15, 19, 26, 19), 0.8) + stroke(line(26, 19, 26, 30), 0.8),
    'blur': [(lambda x, y: max(abs(x - 22) - 7, abs(y - 22) - 7), 0, W), (lambda x, y: max(abs(x - 22) - 6, abs(y - 22) - 6), 0, B)]
            + [(disc(cx, cy, 1.2), 0, (160, 160, 160)) for cx in (18.5, 22, 25.5) for cy in (18.5, 22, 25.5)],
}
for name, sign in signs.items():
    png(f'{out}/{name}.png', render(cross + sign))

# The pan cursor: an open hand (hot spot 15,15).
hand = []
fingers = [(9.5, 14, 9.5, 7), (13, 13, 13, 4.5), (16.5, 13, 16.5, 4), (20, 14, 20, 6)]
palm = lambda x, y: max(abs(x - 15) - 6.5, abs(y - 18.5) - 6) - 1.5
thumb = line(22, 20, 26, 14)
parts = [line(*f) for f in fingers] + [thumb]
for f in parts:
    hand.append((f, 2.6, B))
hand.append((palm, 1.0, B))
for f in parts:
    hand.append((f, 1.6, W))
hand.append((palm, 0.0, W))
png(f'{out}/pan.png', render(hand))

# The point cursor: four arrows around a small square (hot spot 15,15).
pt = []
for (ax, ay, bx, by) in [(15.5, 2, 15.5, 29), (2, 15.5, 29, 15.5)]:
    pt += stroke(line(ax, ay, bx, by), 0.5)
for (tx, ty, dx, dy) in [(15.5, 2, 0, 1), (15.5, 29, 0, -1), (2, 15.5, 1, 0), (29, 15.5, -1, 0)]:
    for s in (-1, 1):
        pt += stroke(line(tx, ty, tx + 4 * dx + 4 * s * dy, ty + 4 * dy + 4 * s * dx), 0.5)
pt += [(lambda x, y: max(abs(x - 15.5), abs(y - 15.5)) - 3.5, 0, B), (lambda x, y: max(abs(x - 15.5), abs(y - 15.5)) - 2.5, 0, W)]
png(f'{out}/point.png', render(pt))
