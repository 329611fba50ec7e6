#!/usr/bin/env python3
"""Writes Qt Designer .ui files as Designer does: one element a line, one space of indent a level."""
import sys
import xml.etree.ElementTree as ET
from xml.sax.saxutils import escape, quoteattr


def write(el, depth, out):
    pad = " " * depth
    attrs = "".join(f" {k}={quoteattr(v)}" for k, v in el.attrib.items())
    children = list(el)
    text = el.text if el.text and el.text.strip() else (el.text if el.text and not children else None)
    if not children:
        if text is None or text == "":
            out.append(f"{pad}<{el.tag}{attrs}/>")
        else:
            out.append(f"{pad}<{el.tag}{attrs}>{escape(text)}</{el.tag}>")
        return
    out.append(f"{pad}<{el.tag}{attrs}>")
    for c in children:
        write(c, depth + 1, out)
    out.append(f"{pad}</{el.tag}>")


for path in sys.argv[1:]:
    root = ET.parse(path).getroot()
    out = ['<?xml version="1.0" encoding="UTF-8"?>']
    write(root, 0, out)
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")
