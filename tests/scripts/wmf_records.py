#!/usr/bin/env python3
"""Counts the records of one function in a placeable WMF.

usage: wmf_records.py WMF FUNCTION    (FUNCTION as a number, e.g. 0x0418 for META_ELLIPSE)
"""
import struct
import sys

with open(sys.argv[1], 'rb') as f:
    data = f.read()
function = int(sys.argv[2], 0)
pos = 22 if data[:4] == b'\xd7\xcd\xc6\x9a' else 0  # the placeable header
pos += struct.unpack_from('<H', data, pos + 2)[0] * 2  # the standard header's size in words
count = 0
while pos + 6 <= len(data):
    size, kind = struct.unpack_from('<IH', data, pos)
    if size < 3 or kind == 0:
        break
    count += kind == function
    pos += size * 2
print(count)
