#!/usr/bin/env python3
"""Reads the drawn pictures back as a program would: the icon's directory and images, the busy
animation's frames and timing, and every PNG's chunks and size.

Usage: art_test.py ART_FOLDER
"""
import os
import random
import struct
import sys
import unittest
import zlib

sys.dont_write_bytecode = True
import gif  # noqa: E402

ART = None

# Each picture and the slot it fills (drawn at twice the slot); the check rows' pictures keep
# their own larger size.
PNG_SIZES = {
    "home_banner.png": (572, 336), "home_logo.png": (72, 72),
    "feature_oneclick.png": (64, 64), "feature_systems.png": (64, 64),
    "feature_check.png": (64, 64), "feature_speed.png": (64, 64),
    "toolbar_home.png": (64, 64), "toolbar_reinstall.png": (64, 64), "toolbar_backup.png": (64, 64),
    "toolbar_software.png": (64, 64), "toolbar_tools.png": (64, 64),
    "box_info.png": (64, 64), "box_question.png": (64, 64), "box_warning.png": (64, 64), "box_error.png": (64, 64),
    "question.png": (200, 200), "ok.png": (200, 200), "fail.png": (200, 200),
}

# Pictures painted on a ground of their own; every other one is a shape on transparency.
OPAQUE_GROUND = {"home_banner.png"}


def read(name):
    with open(os.path.join(ART, name), "rb") as f:
        return f.read()


def png_pixels(data):
    """(width, height, rows of RGBA bytes) of an 8-bit RGBA PNG; fails on any broken chunk."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "PNG signature"
    at, chunks = 8, []
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        (crc,) = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        assert crc == zlib.crc32(kind + body) & 0xFFFFFFFF, f"CRC of {kind}"
        chunks.append((kind, body))
        at += 12 + length
    assert at == len(data) and chunks[0][0] == b"IHDR" and chunks[-1][0] == b"IEND"
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[0][1])
    assert (depth, colour, interlace) == (8, 6, 0), "8-bit RGBA, not interlaced"
    raw = zlib.decompress(b"".join(body for kind, body in chunks if kind == b"IDAT"))
    stride = 1 + 4 * width
    assert len(raw) == height * stride
    assert all(raw[y * stride] == 0 for y in range(height)), "rows are stored unfiltered"
    return width, height, [raw[y * stride + 1:(y + 1) * stride] for y in range(height)]


def lzw_decode(data, min_code_size):
    """GIF's LZW decoder, written from the format's description independently of the encoder."""
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    bits = int.from_bytes(data, "little")
    at, size = 0, min_code_size + 1
    table, previous, out = None, None, []

    def reset():
        return [[i] for i in range(clear)] + [None, None]
    table = reset()
    while True:
        code = (bits >> at) & ((1 << size) - 1)
        at += size
        if at > len(data) * 8:
            raise AssertionError("data ends without an end code")
        if code == clear:
            table, size, previous = reset(), min_code_size + 1, None
            continue
        if code == end:
            return out
        if previous is None:
            entry = table[code]
        else:
            entry = table[code] if code < len(table) else previous + previous[:1]
            if len(table) < 4096:
                table.append(previous + entry[:1])
        out += entry
        previous = entry
        if len(table) == (1 << size) and size < 12:
            size += 1


def gif_frames(data):
    """(width, height, loops, [(delay in ms, transparent index, pixels)]) of a GIF89a."""
    assert data[:6] == b"GIF89a"
    width, height, flags = struct.unpack("<HHB", data[6:11])
    at = 13 + ((3 << ((flags & 7) + 1)) if flags & 0x80 else 0)
    frames, loops, control = [], False, None
    while data[at] != 0x3B:
        if data[at] == 0x21:
            label, at = data[at + 1], at + 2
            blocks = b""
            while data[at]:
                blocks += data[at + 1:at + 1 + data[at]]
                at += 1 + data[at]
            at += 1
            if label == 0xF9:
                packed, delay, transparent = struct.unpack("<BHB", blocks[:4])
                control = (delay * 10, transparent if packed & 1 else None)
            elif label == 0xFF and blocks.startswith(b"NETSCAPE2.0"):
                loops = True
        elif data[at] == 0x2C:
            left, top, w, h, local = struct.unpack("<HHHHB", data[at + 1:at + 10])
            assert (left, top, w, h, local) == (0, 0, width, height, 0), "full frames on the global palette"
            min_code_size, at = data[at + 10], at + 11
            blocks = b""
            while data[at]:
                blocks += data[at + 1:at + 1 + data[at]]
                at += 1 + data[at]
            at += 1
            frames.append((control[0], control[1], lzw_decode(blocks, min_code_size)))
            control = None
        else:
            raise AssertionError(f"unexpected block {data[at]:#x} at {at}")
    return width, height, loops, frames


class ProgramIcon(unittest.TestCase):
    def test_holds_16_32_and_48_pixel_images_that_windows_can_read(self):
        data = read("starsail.ico")
        reserved, kind, count = struct.unpack("<HHH", data[:6])
        self.assertEqual((reserved, kind, count), (0, 1, 3))
        expected_offset = 6 + 16 * count
        for index, size in enumerate((16, 32, 48)):
            w, h, colours, _, planes, bpp, length, offset = struct.unpack(
                "<BBBBHHII", data[6 + 16 * index:22 + 16 * index])
            self.assertEqual((w, h, colours, planes, bpp), (size, size, 0, 1, 32))
            self.assertEqual(offset, expected_offset, "images follow one another")
            image = data[offset:offset + length]
            header, dib_w, dib_h, dib_planes, dib_bpp = struct.unpack("<IiiHH", image[:16])
            self.assertEqual((header, dib_w, dib_h, dib_planes, dib_bpp), (40, size, 2 * size, 1, 32))
            mask_stride = (size + 31) // 32 * 4
            self.assertEqual(length, 40 + 4 * size * size + mask_stride * size)
            colour = image[40:40 + 4 * size * size]
            mask = image[40 + 4 * size * size:]
            for y in range(size):
                for x in range(size):
                    transparent = colour[4 * (y * size + x) + 3] == 0
                    masked = bool(mask[y * mask_stride + x // 8] & (0x80 >> (x % 8)))
                    self.assertEqual(masked, transparent, f"AND mask at {x},{y} of the {size} image")
            expected_offset += length
        self.assertEqual(expected_offset, len(data), "nothing after the last image")


class BusyAnimation(unittest.TestCase):
    def test_twelve_looping_frames_of_80_ms_in_which_the_bright_dot_moves_a_step(self):
        width, height, loops, frames = gif_frames(read("busy.gif"))
        self.assertTrue(loops)
        self.assertEqual(len(frames), 12)
        for delay, transparent, pixels in frames:
            self.assertEqual((delay, transparent, len(pixels)), (80, 0, width * height))
        for (_, _, now), (_, _, later) in zip(frames, frames[1:] + frames[:1]):
            self.assertIn(1, now)
            # Index 1 is the bright dot, 12 the faintest: each dot fades a step, the faintest lights up.
            self.assertEqual(later, [0 if p == 0 else p % 12 + 1 for p in now])

    def test_encoder_output_decodes_to_its_input_across_table_resets(self):
        rng = random.Random(7)
        cases = [[0], [3] * 5000, [rng.randrange(16) for _ in range(30000)],
                 [rng.choice((0, 0, 0, 5)) for _ in range(30000)]]
        for indices in cases:
            self.assertEqual(lzw_decode(gif.lzw_encode(indices, 4), 4), indices)


class Pictures(unittest.TestCase):
    def test_each_png_is_whole_and_twice_its_slot(self):
        for name, size in PNG_SIZES.items():
            with self.subTest(name):
                width, height, rows = png_pixels(read(name))
                self.assertEqual((width, height), size)
                alphas = {row[x] for row in rows for x in range(3, len(row), 4)}
                self.assertIn(255, alphas, "opaque inside its shape")
                if name in OPAQUE_GROUND:
                    self.assertEqual(alphas, {255}, "no hole in the ground")
                else:
                    self.assertIn(0, alphas, "transparent round its shape")


if __name__ == "__main__":
    ART = sys.argv.pop(1)
    unittest.main()
