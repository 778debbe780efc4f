"""The explorer's index and saved-edits files as another program writes and reads them."""
import csv
import struct
import sys

RECORD = struct.Struct("<64s64sh")


def write_index(path, count, folder, paths):
    with open(path, "w", newline="", encoding="utf-8") as f:
        w = csv.writer(f, quoting=csv.QUOTE_ALL, lineterminator="\r\n")
        for value in [count, folder] + paths:
            w.writerow([value])


def read_index(path):
    with open(path, newline="", encoding="utf-8") as f:
        return [row[0] for row in csv.reader(f)]


def key(path):
    raw = path.encode("cp1252")
    return b"\0" * (64 - len(raw)) + raw


def write_saves(path, records):
    with open(path, "wb") as f:
        for p, note, shift in records:
            f.write(RECORD.pack(key(p), note.encode("cp1252").ljust(64, b" "), shift))


def read_saves(path):
    data = open(path, "rb").read()
    out = []
    for i in range(len(data) // RECORD.size):
        k, note, shift = RECORD.unpack_from(data, i * RECORD.size)
        out.append("%s|%s|%d" % (k.lstrip(b"\0").decode("cp1252"), note.decode("cp1252").rstrip(" "), shift))
    return out


if __name__ == "__main__":
    mode, path, rest = sys.argv[1], sys.argv[2], sys.argv[3:]
    if mode == "write-index":
        write_index(path, rest[0], rest[1], rest[2:])
    elif mode == "read-index":
        print("\n".join(read_index(path)))
    elif mode == "write-saves":
        write_saves(path, [(rest[i], rest[i + 1], int(rest[i + 2])) for i in range(0, len(rest), 3)])
    elif mode == "read-saves":
        print("\n".join(read_saves(path)))
