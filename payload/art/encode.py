"""File formats for finished canvases: PNG, and ICO with one 32-bit image per size."""
import struct
import zlib


def png(canvas):
    raw = b"".join(b"\0" + row for row in canvas.rows())  # each row unfiltered

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")


def icon_image(canvas):
    """A 32-bit bottom-up DIB with its AND mask, the form every Windows version since XP reads."""
    w, h = canvas.width, canvas.height
    rows = list(reversed(canvas.rows()))
    xor = bytearray()
    for row in rows:
        for x in range(0, len(row), 4):
            xor += bytes((row[x + 2], row[x + 1], row[x], row[x + 3]))
    mask_stride = ((w + 31) // 32) * 4
    mask = bytearray()
    for row in rows:
        bits = bytearray(mask_stride)
        for x in range(w):
            if row[4 * x + 3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    info = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return info + xor + bytes(mask)


def ico(canvases):
    """An icon file holding one image per canvas, smallest first."""
    canvases = sorted(canvases, key=lambda c: c.width)
    images = [icon_image(c) for c in canvases]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    for canvas, image in zip(canvases, images):
        directory += struct.pack("<BBBBHHII", canvas.width % 256, canvas.height % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return directory + b"".join(images)
