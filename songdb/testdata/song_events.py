#!/usr/bin/env python3
"""Events files as python3's csv writes and reads them, apart from our own reader and writer.

song_events.py write PATH  writes an event of every type, texts with quotes, commas and
                           line breaks among them;
song_events.py check PATH  exits 0 when PATH holds those events again.
"""
import csv
import sys

ROWS = [
    [1000, 1, 176, 0, 5, 0, "0: Default"],
    [2000, 2, 0, 0, 0, 0, "F0 7E 7F 09 01 F7"],
    [3000, 3, 0, 0, 0, -2, ""],
    [4000, 4, 0, 0, 0, 120, ""],
    [5000, 5, 0, 0, 0, 0, "C:\\songs\\new pic.jpg"],
    [6000, 6, 0, 0, 0, 3, "A"],
    [7000, 7, 255, 255, 1, 0, "Style"],
    [8000, 8, 100, 0, 0, 0, "/samples/a,b.wav"],
    [9000, 9, 80, 120, 0, 0, ""],
    [10000, 10, 0, 0, 0, 0, ""],
    [11000, 11, 1, 0, 0, 0, ""],
    [12000, 12, 2, 0, 0, 0, ""],
    [13000, 13, 0, 0, 0, 0, ""],
    [14000, 14, 0, 0, 0, 0, ""],
    [15000, 15, 1, 0, 0, 0, 'She said "hello", then\nleft "'],
    [16000, 16, 0, 0, 0, 255, ""],
    [17000, 17, 10, 0, 0, 150, ""],
    [18000, 18, 1, 0, 0, 0, ""],
    [19000, 19, 0, 0, 0, 0, ""],
    [20000, 20, 5, 0, 0, 0, ""],
]


def main():
    mode, path = sys.argv[1], sys.argv[2]
    if mode == "write":
        with open(path, "w", newline="", encoding="cp1252") as f:
            csv.writer(f, lineterminator="\r\n", quoting=csv.QUOTE_NONNUMERIC).writerows(ROWS)
        return 0
    with open(path, newline="", encoding="cp1252") as f:
        rows = [[int(v) for v in r[:6]] + [r[6].replace("\r\n", "\n")] for r in csv.reader(f)]
    if rows != ROWS:
        print(rows, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
