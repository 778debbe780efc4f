#!/usr/bin/python3
# For the syllabifier's tests and bench: pyphen's split of lines of words (letters only, one
# space between), with the hyphenation minimums the dictionary names (1 where it names none,
# as sybnew takes them), in sybnew's form: "|" at each syllable, " |" before each next word.
# Usage: pyphen_split.py DICTIONARY INPUT OUTPUT; INPUT and OUTPUT are cp1252, OUTPUT's lines
# end with CR LF.
import sys

import pyphen

dictionary, source, target = sys.argv[1:4]
minimums = {"LEFTHYPHENMIN": 1, "RIGHTHYPHENMIN": 1}
with open(dictionary, "rb") as f:
    for raw in f:
        parts = raw.split()
        if len(parts) == 2 and parts[0].decode("latin-1") in minimums:
            minimums[parts[0].decode("latin-1")] = int(parts[1])
splitter = pyphen.Pyphen(filename=dictionary, left=minimums["LEFTHYPHENMIN"], right=minimums["RIGHTHYPHENMIN"])
# The input's own last line end is no line of its own, as for sybnew.
with open(source, encoding="cp1252", newline="") as f:
    text = f.read()
if text.endswith("\r\n"):
    text = text[:-2]
lines = [line.rstrip("\r") for line in text.split("\n")]
if lines[-1] == "":
    lines.pop()
with open(target, "w", encoding="cp1252", newline="") as f:
    for line in lines:
        f.write(" |".join(splitter.inserted(word, "|") for word in line.split(" ")) + "\r\n")
