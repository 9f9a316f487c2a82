#!/usr/bin/env python3
"""The package's assets as android/pack-assets lays them out: the game's content without the
level editor's files (also absent from the index), the font given, and the licence of every
library and font shipped.

Usage: pack_assets_test.py TREE
"""
import os
import subprocess
import sys
import tempfile

EDITOR_SUFFIXES = (".tiled-project", ".tiled-session")
SHIPPED = ["SDL 2", "SDL_image", "SDL_ttf", "FreeType", "SDL_mixer", "Box2D", "curl", "Mbed TLS",
           "nlohmann/json", "LLVM libc++", "Comfortaa font"]


def is_editor_file(name):
    return name == "README.md" or name.endswith(EDITOR_SUFFIXES)


def main():
    tree = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        font = os.path.join(work, "Other.ttf")
        with open(font, "wb") as stream:
            stream.write(b"not the default font")
        out = os.path.join(work, "assets")
        subprocess.run([os.path.join(tree, "android", "pack-assets"), out, font], check=True)

        packed = []
        for directory, _, names in os.walk(os.path.join(out, "content")):
            packed += [os.path.relpath(os.path.join(directory, n), os.path.join(out, "content")) for n in names]
        if not any(is_editor_file(name) for _, _, names in os.walk(os.path.join(tree, "content")) for name in names):
            failures.append("the tree's content has no editor file to leave out")
        failures += [f"editor file packed: {p}" for p in packed if is_editor_file(os.path.basename(p))]
        with open(os.path.join(out, "content-index.txt"), encoding="utf-8") as stream:
            indexed = stream.read().split()
        failures += [f"editor file indexed: {p}" for p in indexed if is_editor_file(p.rsplit("/", 1)[-1])]
        for directory, _, names in os.walk(os.path.join(tree, "content")):
            for name in names:
                path = os.path.relpath(os.path.join(directory, name), os.path.join(tree, "content"))
                # The pictures are packed drawn: Sprites/x.svg as Sprites/x.png.
                if path.startswith("Sprites" + os.sep) and path.endswith(".svg"):
                    path = path[: -len(".svg")] + ".png"
                if not is_editor_file(name) and not name.startswith(".") and path not in packed:
                    failures.append(f"content file left out: {path}")
        with open(os.path.join(out, "fonts", "Comfortaa-Bold.ttf"), "rb") as stream:
            if stream.read() != b"not the default font":
                failures.append("the font given is not the one packed")
        with open(os.path.join(out, "third-party-notices.txt"), encoding="utf-8") as stream:
            notices = stream.read()
        failures += [f"no notice for {name}" for name in SHIPPED if f"==== {name} ====" not in notices]
        if "Copyright" not in notices:
            failures.append("the notices hold no copyright lines")

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
