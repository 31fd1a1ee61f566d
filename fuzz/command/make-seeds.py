#!/usr/bin/env python3
"""Writes small valid requests of both message forms as starting points for the fuzz targets.

Usage: fuzz/command/make-seeds.py OUTPUT_DIR   (creates OUTPUT_DIR/binary and OUTPUT_DIR/json)
"""
import json
import os
import struct
import sys


def quad_grid(cols, rows):
    positions = [(x, y, 0.0) for y in range(rows + 1) for x in range(cols + 1)]
    corners, uvs, uv_indices, polygons = [], [], [], []
    for y in range(rows):
        for x in range(cols):
            c = y * (cols + 1) + x
            corners += [c, c + 1, c + cols + 2, c + cols + 1]
            u = (y * cols + x) * 1.5
            first = len(uvs)
            uvs += [(u, 0.0), (u + 1, 0.0), (u + 1, 1.0), (u, 1.0)]
            uv_indices += [first, first + 1, first + 2, first + 3]
            polygons.append(4)
    return positions, uvs, corners, uv_indices, polygons


def binary_request(objects, version=(1, 0, 0)):
    out = struct.pack("<3I", *version)
    out += struct.pack("<3Id?d4?3I", 1024, 1024, 0, 2.0, False, 100.0, False, True, True, False, 1, 1, 1)
    out += struct.pack("<I", len(objects))
    for ident, name, mode, (positions, uvs, corners, uv_indices, polygons), pinned, seams in objects:
        name = name.encode()
        out += struct.pack("<II", ident, len(name)) + name
        out += struct.pack("<Idd??d?d?", mode, 0.15, 90.0, False, False, 45.0, False, 45.0, True)
        out += struct.pack("<I", len(positions)) + b"".join(struct.pack("<3d", *p) for p in positions)
        out += struct.pack("<I", len(uvs)) + b"".join(struct.pack("<2d", *uv) for uv in uvs)
        for values in (corners, uv_indices, polygons, pinned):
            out += struct.pack("<I", len(values)) + struct.pack("<%dI" % len(values), *values)
        out += struct.pack("<I", len(seams)) + b"".join(struct.pack("<II", *pair) for pair in seams)
    return out


def json_request(objects, version=(1, 0, 0)):
    request = {"version": list(version), "width": 1024, "height": 1024, "padding": 2.0, "useDensity": False,
               "density": 100.0, "rotation": 1, "tilesX": 1, "tilesY": 1, "objects": []}
    for ident, name, mode, (positions, uvs, corners, uv_indices, polygons), pinned, seams in objects:
        request["objects"].append({
            "id": ident, "name": name, "unwrapMode": mode, "geoVertices": [list(p) for p in positions],
            "uvVertices": [list(uv) for uv in uvs], "geoIndices": corners, "uvIndices": uv_indices,
            "polygons": polygons, "pinned": pinned, "customSeams": [v for pair in seams for v in pair]})
    return json.dumps(request, separators=(",", ":")).encode()


def main():
    root = sys.argv[1]
    requests = {
        "one-quad": [(1, "Quad", 0, quad_grid(1, 1), [], [])],
        "two-objects": [(1, "Crate", 1, quad_grid(2, 1), [0], [(0, 1)]), (2, "Lid", 2, quad_grid(1, 2), [1], [])],
        "empty": [],
    }
    for form, write in (("binary", binary_request), ("json", json_request)):
        os.makedirs(os.path.join(root, form), exist_ok=True)
        for name, objects in requests.items():
            with open(os.path.join(root, form, name), "wb") as f:
                f.write(write(objects))


if __name__ == "__main__":
    main()
