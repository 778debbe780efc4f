#!/usr/bin/env python3
"""The sound files' layouts, read and written on their own with struct.

check KIND PATH  exits 0 when the file holds what the C++ tests put in it
write KIND PATH  writes such a file for the C++ tests to read
KIND: voicelist, bank, usr, udk, remap
"""
import struct
import sys

REC = 128


def record(data, n):
    return data[n * REC:(n + 1) * REC]


def voicelist_check(data):
    assert len(data) >= 2176 * REC, len(data)
    # family 2, entry 3 and family 0, entry 1
    name, prog, msb, lsb = struct.unpack_from("<24sBBB", data, (2 * 128 + 2) * REC)
    assert name == b"Glock Bright".ljust(24), name
    assert (prog, msb, lsb) == (9, 3, 1), (prog, msb, lsb)
    assert struct.unpack_from("<24sBBB", data, 0)[0] == b"Kit Var".ljust(24)
    assert data[(5 * 128) * REC] == 0  # an empty entry starts with NUL


def voicelist_write(path):
    data = bytearray(2176 * REC)
    struct.pack_into("<24sBBB", data, (16 * 128 + 0) * REC, b"Py Effect".ljust(24), 120, 7, 2)
    with open(path, "wb") as f:
        f.write(bytes(data[:(16 * 128) * REC + 27]))  # the last slot ends after its data


def bank_check(data):
    assert len(data) >= 16 * REC, len(data)
    use_msb, use_lsb, msb, lsb = struct.unpack_from("<hhBB", data, 2 * REC)  # channel 3
    assert (use_msb, use_lsb, msb, lsb) == (-1, 0, 8, 0), (use_msb, use_lsb, msb, lsb)
    assert struct.unpack_from("<hhBB", data, 15 * REC) == (0, -1, 0, 3)


def bank_write(path):
    data = bytearray(16 * REC)
    struct.pack_into("<hhBB", data, 0, 1, 0, 5, 0)  # channel 1: a use value of 1
    struct.pack_into("<hhBB", data, 9 * REC, -1, -1, 127, 9)
    with open(path, "wb") as f:
        f.write(data)


def usr_check(data):
    assert len(data) >= 96 * REC, len(data)
    name, prog, msb, lsb = struct.unpack_from("<32sBBB", data, 4 * REC)  # sound 5
    assert name == b"Strings".ljust(32) and (prog, msb, lsb) == (48, 1, 2)
    assert struct.unpack_from("<8B", data, 4 * REC + 35) == (1, 2, 3, 4, 5, 6, 7, 8)
    assert data[0:32] == bytes(32)  # a name never set


def usr_write(path):
    data = bytearray(96 * REC)
    struct.pack_into("<32sBBB8B", data, 95 * REC, b"Py Lead".ljust(32), 81, 0, 0, 10, 20, 30, 40, 50, 60, 70, 80)
    with open(path, "wb") as f:
        f.write(data)


def udk_check(data):
    assert len(data) >= 129 * REC, len(data)
    name, base, msb, lsb = struct.unpack_from("<32sBBB", data, 0)
    assert name == b"Rock".ljust(32) and (base, msb, lsb) == (16, 0, 0)
    assert struct.unpack_from("<10B", data, (1 + 36) * REC) == (38, 120, 70, 60, 50, 10, 20, 30, 0, 0)
    assert struct.unpack_from("<10B", data, (1 + 37) * REC) == (37, 100, 64, 64, 64, 0, 0, 64, 0, 0)


def udk_write(path):
    data = bytearray(129 * REC)
    struct.pack_into("<32sBBB", data, 0, b"Py Kit".ljust(32), 25, 0, 0)
    for n in range(128):
        struct.pack_into("<10B", data, (1 + n) * REC, n, 100, 64, 64, 64, 0, 0, 0, 0, 0)  # pans all 0
    struct.pack_into("<10B", data, (1 + 40) * REC, 41, 90, 76, 64, 64, 0, 0, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(data)


def remap_check(data):
    assert len(data) == 256 * REC, len(data)
    assert struct.unpack_from("<4B", data, 3 * 2 * REC) == (5, 0, 40, 0)  # instrument entry 3
    assert struct.unpack_from("<4B", data, (3 * 2 + 1) * REC) == (25, 0, 130, 0)  # drum entry 3
    assert struct.unpack_from("<4B", data, 0) == (255, 255, 255, 255)


def remap_write(path):
    data = bytearray(256 * REC)
    for r in range(256):
        struct.pack_into("<4B", data, r * REC, 255, 255, 255, 255)
    struct.pack_into("<4B", data, 2 * REC, 24, 0, 25, 8)  # instrument entry 1
    with open(path, "wb") as f:
        f.write(data)


def main():
    mode, kind, path = sys.argv[1:4]
    if mode == "check":
        with open(path, "rb") as f:
            globals()[kind + "_check"](f.read())
    else:
        globals()[kind + "_write"](path)


if __name__ == "__main__":
    main()
