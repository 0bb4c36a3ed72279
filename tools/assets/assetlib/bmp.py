"""Writers of Windows bitmaps: 8 bits per pixel with a palette, uncompressed or run-length
coded (RLE8), and 24 bits per pixel. Rows are stored bottom-up, as Windows expects."""
import struct

import numpy as np


def _headers(width, height, bits, compression, image_size, palette_count):
    palette_bytes = palette_count * 4
    offset = 14 + 40 + palette_bytes
    file_header = struct.pack("<2sIHHI", b"BM", offset + image_size, 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression, image_size,
                       2835, 2835, palette_count, 0)
    return file_header + info


def _palette_bytes(palette):
    out = bytearray()
    for r, g, b in palette:
        out += bytes((b, g, r, 0))
    return bytes(out)


def encode_rle8_row(row):
    """One row of indices in RLE8: repeated runs, literal runs of three or more, no end code."""
    out = bytearray()
    n = len(row)
    i = 0
    while i < n:
        # Length of the run of equal values starting at i.
        j = i + 1
        while j < n and row[j] == row[i] and j - i < 255:
            j += 1
        if j - i >= 2:
            out += bytes((j - i, row[i]))
            i = j
            continue
        # Collect a literal stretch until a run of 3 equal values starts (or 255 values).
        k = i
        while k < n and k - i < 255:
            if k + 2 < n and row[k] == row[k + 1] == row[k + 2]:
                break
            k += 1
        literal = row[i:k]
        if len(literal) >= 3:
            out += bytes((0, len(literal))) + bytes(int(v) for v in literal)
            if len(literal) & 1:
                out += b"\0"
        else:
            for v in literal:
                out += bytes((1, int(v)))
        i = k
    return bytes(out)


def write_bmp8(path, indices, palette, rle=False):
    """indices: 2-D uint8 array (top row first); palette: list of up to 256 (r, g, b)."""
    indices = np.asarray(indices, dtype=np.uint8)
    height, width = indices.shape
    if int(indices.max()) >= len(palette):
        raise ValueError("index beyond the palette")
    palette = list(palette)
    rows = indices[::-1]
    if rle:
        data = bytearray()
        for row in rows:
            data += encode_rle8_row(row.tolist())
            data += b"\0\0"
        data[-2:] = b"\0\1"  # the last row's end code becomes the end of the picture
        data = bytes(data)
    else:
        stride = (width + 3) // 4 * 4
        padded = np.zeros((height, stride), dtype=np.uint8)
        padded[:, :width] = rows
        data = padded.tobytes()
    header = _headers(width, height, 8, 1 if rle else 0, len(data), len(palette))
    with open(path, "wb") as f:
        f.write(header + _palette_bytes(palette) + data)


def write_bmp24(path, rgb):
    """rgb: uint8 array (height, width, 3), top row first."""
    rgb = np.asarray(rgb, dtype=np.uint8)
    height, width, _ = rgb.shape
    stride = (width * 3 + 3) // 4 * 4
    padded = np.zeros((height, stride), dtype=np.uint8)
    padded[:, :width * 3] = rgb[::-1, :, ::-1].reshape(height, width * 3)
    data = padded.tobytes()
    with open(path, "wb") as f:
        f.write(_headers(width, height, 24, 0, len(data), 0) + data)
