"""Animated GIF: GIF's variable-length LZW and a writer for looping palette frames."""
import struct


def lzw_encode(indices, min_code_size):
    """Codes packed from the least significant bit; the table resets when it is full. A string
    is known by (code of its prefix, last index), so extending one costs no copying."""
    clear_code, end_code = 1 << min_code_size, (1 << min_code_size) + 1
    out = bytearray()
    bits = count = 0

    def emit(code, size):
        nonlocal bits, count
        bits |= code << count
        count += size
        while count >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            count -= 8

    table, next_code, code_size = {}, end_code + 1, min_code_size + 1
    emit(clear_code, code_size)
    word = None
    for index in indices:
        if word is None:
            word = index
            continue
        longer = table.get((word, index))
        if longer is not None:
            word = longer
            continue
        emit(word, code_size)
        if next_code < 4096:
            table[(word, index)] = next_code
            next_code += 1
            if next_code > (1 << code_size) and code_size < 12:
                code_size += 1
        else:
            emit(clear_code, code_size)
            table, next_code, code_size = {}, end_code + 1, min_code_size + 1
        word = index
    if word is not None:
        emit(word, code_size)
    emit(end_code, code_size)
    if count:
        out.append(bits & 0xFF)
    return bytes(out)


def animation(width, height, palette, frames, delay_ms):
    """A looping GIF of frames (lists of palette indices, row by row); index 0 is transparent.
    The palette holds at most 16 colours."""
    palette = list(palette) + [(0, 0, 0)] * (16 - len(palette))
    gif = bytearray(b"GIF89a" + struct.pack("<HHBBB", width, height, 0xF3, 0, 0))
    gif += b"".join(bytes(c) for c in palette)
    gif += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    for indices in frames:
        # Restore to background before the next frame, index 0 transparent.
        gif += b"\x21\xF9\x04" + struct.pack("<BHBB", (2 << 2) | 1, delay_ms // 10, 0, 0)
        gif += b"\x2C" + struct.pack("<HHHHB", 0, 0, width, height, 0)
        data = lzw_encode(indices, 4)
        gif += b"\x04"
        for at in range(0, len(data), 255):
            block = data[at:at + 255]
            gif += bytes([len(block)]) + block
        gif += b"\x00"
    gif += b"\x3B"
    return bytes(gif)
