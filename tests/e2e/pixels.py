"""Reads the game's PNG screenshots and measures what a player sees in them:
colours of regions given in canvas units, WCAG contrast between colours."""
import struct
import zlib


class Png:
    def __init__(self, path):
        data = open(path, "rb").read()
        if data[:8] != b"\x89PNG\r\n\x1a\n":
            raise ValueError(f"{path}: not a PNG")
        pos, idat = 8, b""
        while pos < len(data):
            length, kind = struct.unpack(">I4s", data[pos:pos + 8])
            body = data[pos + 8:pos + 8 + length]
            if kind == b"IHDR":
                self.width, self.height, depth, colour = struct.unpack(">IIBB", body[:10])
                if depth != 8 or colour not in (2, 6):
                    raise ValueError(f"{path}: only 8-bit RGB(A) is read here")
                self.channels = 3 if colour == 2 else 4
            elif kind == b"IDAT":
                idat += body
            pos += 12 + length
        self.rows = self._unfilter(zlib.decompress(idat))

    def _unfilter(self, raw):
        stride, bpp, rows, prev, pos = self.width * self.channels, self.channels, [], None, 0
        for _ in range(self.height):
            kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
            pos += 1 + stride
            up = prev or bytearray(stride)
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b, c = up[i], (up[i - bpp] if i >= bpp else 0)
                if kind == 1:
                    line[i] = (line[i] + a) & 255
                elif kind == 2:
                    line[i] = (line[i] + b) & 255
                elif kind == 3:
                    line[i] = (line[i] + (a + b) // 2) & 255
                elif kind == 4:
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
            rows.append(line)
            prev = line
        return rows

    def at(self, x, y):
        o = x * self.channels
        return tuple(self.rows[y][o:o + 3])

    # Canvas units (720 x 1280, origin at the centre, y up) to pixels, as the
    # game letterboxes its canvas.
    def to_pixels(self, cx, cy):
        s = min(self.width / 720, self.height / 1280)
        return (self.width / 2 + cx * s, self.height / 2 - cy * s)

    def region(self, centre, size):
        (x0, y0), (x1, y1) = (self.to_pixels(centre[0] - size[0] / 2, centre[1] + size[1] / 2),
                              self.to_pixels(centre[0] + size[0] / 2, centre[1] - size[1] / 2))
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.width, int(x1 + 0.999)), min(self.height, int(y1 + 0.999))
        return [self.at(x, y) for y in range(y0, y1) for x in range(x0, x1)]


def luminance(rgb):
    def lin(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (lin(v) for v in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def background(pixels):
    """The most common colour of a region: what a label or outline sits on."""
    counts = {}
    for p in pixels:
        counts[p] = counts.get(p, 0) + 1
    return max(counts, key=counts.get)


def ink_contrast(pixels, behind=None):
    """Contrast of the strongest drawn pixel of a region against its
    background (the region's commonest colour unless given)."""
    bg = behind or background(pixels)
    return max(contrast(p, bg) for p in pixels), bg
