#!/usr/bin/python3
"""Writes tiny Jet 3 and Jet 4 database files of our own, for the tests of the older-database
import: the page layout (header, table definitions, usage maps, data pages) as mdbtools
documents it. Only what a reader needs: no indexes, no long values.

  make_jet_fixture.py OUT.mdb jet3|jet4 SPEC.json
SPEC: {"tables": [{"name": ..., "columns": [[name, "long"|"int"|"text"], ...],
                   "rows": [[value, ...], ...]}]}   (null for Null)
"""
import json
import struct
import sys

LONG, INT, TEXT, OLE = 0x04, 0x03, 0x0A, 0x0B


class Format:
    def __init__(self, jet4):
        self.jet4 = jet4
        self.page = 4096 if jet4 else 2048
        self.row_count = 0x0C if jet4 else 0x08
        self.map_bytes = 64 if jet4 else 128


def rc4(key, data):
    s = list(range(256))
    j = 0
    for i in range(256):
        j = (j + s[i] + key[i % len(key)]) & 0xFF
        s[i], s[j] = s[j], s[i]
    out = bytearray()
    i = j = 0
    for byte in data:
        i = (i + 1) & 0xFF
        j = (j + s[i]) & 0xFF
        s[i], s[j] = s[j], s[i]
        out.append(byte ^ s[(s[i] + s[j]) & 0xFF])
    return bytes(out)


def header_page(f):
    page = bytearray(f.page)
    page[0:4] = b"\x00\x01\x00\x00"
    page[4:20] = b"Standard Jet DB\x00"
    page[0x14] = 1 if f.jet4 else 0
    # Database key 0 (at 0x3E): the pages are not encrypted. Text code page Windows-1252.
    struct.pack_into("<H", page, 0x3C, 1252)
    size = 128 if f.jet4 else 126
    page[0x18:0x18 + size] = rc4(b"\xC7\xDA\x39\x6B", bytes(page[0x18:0x18 + size]))
    return page


def text_bytes(f, value):
    return value.encode("utf-16-le") if f.jet4 else value.encode("cp1252")


def column_size(f, kind):
    return {LONG: 4, INT: 2, TEXT: 510 if f.jet4 else 255, OLE: 0}[kind]


def fixed(kind):
    return kind in (LONG, INT)


def encode_fixed(kind, value):
    return struct.pack("<i" if kind == LONG else "<h", value or 0)


def data_page(f, tdef_page, rows):
    page = bytearray(f.page)
    page[0] = 1
    page[1] = 1
    struct.pack_into("<I", page, 4, tdef_page)
    end = f.page
    offsets = []
    for row in rows:
        start = end - len(row)
        page[start:end] = row
        offsets.append(start)
        end = start
    struct.pack_into("<H", page, f.row_count, len(rows))
    for i, offset in enumerate(offsets):
        struct.pack_into("<H", page, f.row_count + 2 + 2 * i, offset)
    free = end - (f.row_count + 2 + 2 * len(rows))
    assert free >= 0, "rows do not fit one page"
    struct.pack_into("<H", page, 2, free)
    return page


def encode_row(f, columns, values):
    n = len(columns)
    count = struct.pack("<H", n) if f.jet4 else bytes([n])
    fixed_part = b"".join(encode_fixed(k, v) for (_, k), v in zip(columns, values) if fixed(k))
    var_values = [(k, v) for (_, k), v in zip(columns, values) if not fixed(k)]
    body = count + fixed_part
    var_offsets = []
    for kind, value in var_values:
        var_offsets.append(len(body))
        if value is not None:
            body += text_bytes(f, value) if kind == TEXT else bytes(value)
    eod = len(body)
    mask = bytearray((n + 7) // 8)
    for i, v in enumerate(values):
        if v is not None:
            mask[i // 8] |= 1 << (i % 8)
    width = "<H" if f.jet4 else "<B"
    table = struct.pack(width, eod) + b"".join(struct.pack(width, o) for o in reversed(var_offsets))
    row = body + table + struct.pack(width, len(var_values)) + bytes(mask)
    assert f.jet4 or len(row) < 256, "a Jet 3 row of 256 bytes or more needs a jump table"
    return row


def tdef_page(f, columns, row_count, usage_pointer, free_pointer):
    page = bytearray(f.page)
    page[0] = 2
    page[1] = 1
    var_count = sum(1 for _, k in columns if not fixed(k))
    if f.jet4:
        block = struct.pack("<IIII", 0, 1625, row_count, 0) + bytes(4 + 4 + 8) + b"\x4e"
    else:
        block = struct.pack("<III", 0, row_count, 0) + b"\x4e"
    block += struct.pack("<HHH", len(columns), var_count, len(columns))
    block += struct.pack("<IIII", 0, 0, usage_pointer, free_pointer)
    fixed_offset = 0
    var_index = 0
    for i, (name, kind) in enumerate(columns):
        is_fixed = fixed(kind)
        flags = 0x03 if is_fixed else 0x02
        offset_f = fixed_offset if is_fixed else 0
        offset_v = 0 if is_fixed else var_index
        size = column_size(f, kind)
        if f.jet4:
            block += struct.pack("<BIHHHHHBBIHH", kind, 1625, i, offset_v, i, 0x409 if kind == TEXT else 0, 0,
                                 flags, 0, 0, offset_f, size)
        else:
            block += struct.pack("<BHHHHHHBHH", kind, i, offset_v, i, 0, 0x409 if kind == TEXT else 0,
                                 1252 if kind == TEXT else 0, flags, offset_f, size)
        if is_fixed:
            fixed_offset += size
        else:
            var_index += 1
    for name, _ in columns:
        encoded = text_bytes(f, name)
        block += (struct.pack("<H", len(encoded)) if f.jet4 else bytes([len(encoded)])) + encoded
    block = bytearray(block)
    struct.pack_into("<I", block, 0, len(block))
    if f.jet4:
        struct.pack_into("<H", page, 2, f.page - 8 - len(block) - 8)
    else:
        page[2:4] = b"VC"
    page[8:8 + len(block)] = block
    return page


def usage_map(f, pages):
    bitmap = bytearray(f.map_bytes)
    for p in pages:
        bitmap[p // 8] |= 1 << (p % 8)
    return b"\x00" + struct.pack("<I", 0) + bytes(bitmap)


def build(jet4, spec):
    f = Format(jet4)
    catalog_columns = [("Id", LONG), ("ParentId", LONG), ("Name", TEXT), ("Type", INT), ("Flags", LONG), ("LvProp", OLE)]
    tables = spec["tables"]
    # Pages: 0 header, 1 global map, 2 catalog definition, 3 catalog rows, 4 usage maps, then
    # each table's definition and its rows.
    pages = {0: header_page(f), 1: bytearray([5, 1]) + bytearray(f.page - 2)}
    maps = []
    catalog_rows = []
    for t, table in enumerate(tables):
        tdef, data = 5 + 2 * t, 6 + 2 * t
        columns = [(c[0], {"long": LONG, "int": INT, "text": TEXT}[c[1]]) for c in table["columns"]]
        pointer = (4 << 8) | len(maps)
        maps += [usage_map(f, [data]), usage_map(f, [])]
        pages[tdef] = tdef_page(f, columns, len(table["rows"]), pointer, pointer + 1)
        pages[data] = data_page(f, tdef, [encode_row(f, columns, row) for row in table["rows"]])
        catalog_rows.append(encode_row(f, catalog_columns, [tdef, 0x0F000000, table["name"], 1, 0, None]))
    pointer = (4 << 8) | len(maps)
    maps += [usage_map(f, [3]), usage_map(f, [])]
    pages[2] = tdef_page(f, catalog_columns, len(catalog_rows), pointer, pointer + 1)
    pages[3] = data_page(f, 2, catalog_rows)
    pages[4] = data_page(f, 0, maps)
    return b"".join(bytes(pages[p]) for p in range(max(pages) + 1))


def main():
    out, version, spec = sys.argv[1], sys.argv[2], json.load(open(sys.argv[3], encoding="utf-8"))
    with open(out, "wb") as target:
        target.write(build(version == "jet4", spec))


if __name__ == "__main__":
    main()
