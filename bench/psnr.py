#!/usr/bin/python3
"""psnr.py SOURCE OUTPUT...: prints the PSNR in dB of each OUTPUT against SOURCE
over the three colour channels (peak 255), one number a line ("inf" when equal)."""
import math
import sys

from PIL import Image, ImageChops, ImageStat


def psnr(source, path):
    with Image.open(path) as picture:
        picture = picture.convert("RGB")
    if picture.size != source.size:
        raise SystemExit(f"{path}: size {picture.size} differs from the source's {source.size}")
    squares = ImageStat.Stat(ImageChops.difference(source, picture)).sum2
    mse = sum(squares) / (3 * source.size[0] * source.size[1])
    return math.inf if mse == 0 else 10 * math.log10(255 * 255 / mse)


def main():
    with Image.open(sys.argv[1]) as source:
        source = source.convert("RGB")
    for path in sys.argv[2:]:
        print(f"{psnr(source, path):.2f}")


if __name__ == "__main__":
    main()
