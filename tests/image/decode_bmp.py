"""Decodes a BMP file with Pillow, an independent reader, and prints what the
tests compare: the file header's fields, the info header's size and depth, the
size Pillow sees, and every pixel as rrggbb, top row first.

Usage: decode_bmp.py FILE
"""
import struct
import sys

from PIL import Image


def main(path):
    with open(path, "rb") as f:
        data = f.read()
    bf_type, bf_size, _, _, bf_off_bits = struct.unpack_from("<HIHHI", data, 0)
    bi_size, bi_width, bi_height, _, bi_bit_count = struct.unpack_from("<IiiHH", data, 14)
    with Image.open(path) as image:
        image.load()
        print("type", bf_type)
        print("filesize", bf_size, len(data))
        print("offbits", bf_off_bits)
        print("header", bi_size, bi_width, bi_height, bi_bit_count)
        print("pillow", image.format, image.size[0], image.size[1])
        rgb = image.convert("RGB")
        print("pixels", " ".join("%02x%02x%02x" % p for p in rgb.getdata()))


if __name__ == "__main__":
    main(sys.argv[1])
