#!/usr/bin/env python3
"""Draws the window's 16 x 16 button images, and the grey outline each shows while disabled.

Run from the project root: python3 tools/draw_icons.py (writes window/icons/*.png).
"""
import struct
import zlib
from pathlib import Path

COLOURS = {
    ".": None,
    "k": (0, 0, 0), "g": (128, 128, 128), "s": (192, 192, 192), "w": (255, 255, 255),
    "r": (220, 0, 0), "R": (128, 0, 0), "y": (255, 210, 0), "b": (150, 90, 30),
    "B": (90, 50, 10), "c": (0, 90, 200),
}

IMAGES = {
    # Two cables joined in a junction box.
    "junction": [
        "................",
        "................",
        "................",
        "......kkkk......",
        ".....kssssk.....",
        "....ksswwssk....",
        "kkkkkswsssgkkkkk",
        "cccckssssggkcccc",
        "cccckssssggkcccc",
        "kkkkksgggggkkkkk",
        "....ksgggggk....",
        ".....kggggk.....",
        "......kkkk......",
        "................",
        "................",
        "................",
    ],
    "arrow-up": [
        "................",
        ".......kk.......",
        "......krrk......",
        ".....krrrrk.....",
        "....krrrrrRk....",
        "...krrrrrrrRk...",
        "..krrrrrrrrrRk..",
        ".kkkkkrrrRkkkkk.",
        ".....krrrRk.....",
        ".....krrrRk.....",
        ".....krrrRk.....",
        ".....krrrRk.....",
        ".....krrrRk.....",
        ".....krrrRk.....",
        ".....kkkkkk.....",
        "................",
    ],
    "door": [
        "................",
        "..kkkkkkkkkkk...",
        "..kBk......yk...",
        "..kBbk.....yk...",
        "..kBbbk....yk...",
        "..kBbbbk...yk...",
        "..kBbbbk...yk...",
        "..kBbbbk...yk...",
        "..kBbykk...yk...",
        "..kBbbbk...yk...",
        "..kBbbbk...yk...",
        "..kBbbbk...yk...",
        "..kBbbbk...yk...",
        "..kBbbk....yk...",
        "..kkkkkkkkkkk...",
        "................",
    ],
}
IMAGES["arrow-down"] = list(reversed(IMAGES["arrow-up"]))


def pixels_of(rows):
    return [[COLOURS[ch] for ch in row] for row in rows]


def outline(pixels):
    """The shape's edge in grey over a white shadow, as buttons show a disabled image."""
    size = len(pixels)

    def edge(x, y):
        if pixels[y][x] is None:
            return False
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            nx, ny = x + dx, y + dy
            if not (0 <= nx < size and 0 <= ny < size) or pixels[ny][nx] is None:
                return True
        return pixels[y][x] == (0, 0, 0)

    result = [[None] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            if edge(x, y) and x + 1 < size and y + 1 < size:
                result[y + 1][x + 1] = (255, 255, 255)
    for y in range(size):
        for x in range(size):
            if edge(x, y):
                result[y][x] = (128, 128, 128)
    return result


def write_png(path, pixels):
    raw = b""
    for row in pixels:
        raw += b"\x00" + b"".join(
            bytes((0, 0, 0, 0)) if p is None else bytes((*p, 255)) for p in row)
    size = len(pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                     chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    folder = Path(__file__).resolve().parent.parent / "window" / "icons"
    folder.mkdir(parents=True, exist_ok=True)
    for name, rows in IMAGES.items():
        assert len(rows) == 16 and all(len(r) == 16 for r in rows), name
        pixels = pixels_of(rows)
        write_png(folder / f"{name}.png", pixels)
        write_png(folder / f"{name}-disabled.png", outline(pixels))


if __name__ == "__main__":
    main()
