"""Writes an image as lossless WebP (cwebp, from Debian's webp) and checks that it decodes to the
very pixels the original does, transparent ones' colours too (the page uploads them unpremultiplied).
Usage: lossless_webp.py IN_IMAGE OUT_WEBP"""
import os
import subprocess
import sys


def rgba(command):
    """The 8-bit RGBA pixels and the size a decoder writes as PAM."""
    data = subprocess.run(command, check=True, capture_output=True).stdout
    header, _, pixels = data.partition(b"ENDHDR\n")
    fields = dict(line.split(b" ", 1) for line in header.splitlines()[1:] if b" " in line)
    size = (int(fields[b"WIDTH"]), int(fields[b"HEIGHT"]))
    if int(fields[b"DEPTH"]) != 4 or int(fields[b"MAXVAL"]) != 255:
        raise ValueError("not 8-bit RGBA")
    return size, pixels


def main():
    source, out = sys.argv[1:3]
    scratch = out + ".tmp"
    try:
        subprocess.run(["cwebp", "-quiet", "-lossless", "-exact", "-z", "9", "-metadata", "none",
                        source, "-o", scratch], check=True)
        original = rgba(["convert", source, "-depth", "8", "-alpha", "on", "pam:-"])
        written = rgba(["dwebp", "-quiet", "-pam", scratch, "-o", "-"])
    except (OSError, subprocess.CalledProcessError, ValueError, KeyError) as error:
        print(f"lossless_webp.py: {source}: {error}", file=sys.stderr)
        return 1
    if original != written:
        os.remove(scratch)
        print(f"lossless_webp.py: {source}: the WebP decodes to other pixels", file=sys.stderr)
        return 1
    os.replace(scratch, out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
