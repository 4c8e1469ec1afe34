# Reads the screenshots the game writes (8-bit RGB or RGBA, no interlace) for the scripted runs:
# pixels(path)(x, y) is the (r, g, b) of a pixel counted from the top-left corner, and
# every_pixel(path) gives the (r, g, b) of each pixel, row by row.
import struct, zlib

def _rows(path):
    data = open(path, "rb").read()
    pos, idat, width, height, kind = 8, b"", 0, 0, 0
    while pos < len(data):
        length, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if tag == b"IHDR":
            width, height, depth, kind = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and kind in (2, 6) and body[12] == 0, "an 8-bit RGB(A) PNG without interlace"
        elif tag == b"IDAT":
            idat += body
        pos += 12 + length
    size = 4 if kind == 6 else 3
    raw, stride, rows, prior = zlib.decompress(idat), width * size, [], bytearray(width * size)
    for y in range(height):
        kind_of_filter, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - size] if i >= size else 0
            b, c = prior[i], prior[i - size] if i >= size else 0
            if kind_of_filter == 1: line[i] = (line[i] + a) & 255
            elif kind_of_filter == 2: line[i] = (line[i] + b) & 255
            elif kind_of_filter == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif kind_of_filter == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prior = line
    return rows, size

def pixels(path):
    rows, size = _rows(path)
    return lambda x, y: tuple(rows[y][x * size:x * size + 3])

def every_pixel(path):
    rows, size = _rows(path)
    for line in rows:
        for x in range(0, len(line), size):
            yield line[x], line[x + 1], line[x + 2]
