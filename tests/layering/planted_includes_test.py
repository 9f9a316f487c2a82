#!/usr/bin/env python3
"""The layering check passes on the tree and fails on each planted breach, naming it."""
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(sys.argv[1])
CHECK = os.path.join(ROOT, "scripts", "check-layering")
FOLDERS = ("platform", "core", "progress", "remote", "gameplay", "screens", "app", "android", "tools", "tests", "bench")

# (file to change, line to add, text the report must carry)
PLANTED = [
    ("platform/Event.h", '#include "gameplay/Services/SoundService.h"', "of the game"),
    ("platform/Engine.cpp", "#include <gameplay/Services/SoundService.h>", "of the game"),
    ("platform/Scene.h", '#include "../core/Services.h"', "of the game"),
    ("platform/Scene.h", "#include <box2d/box2d.h>", "third-party <box2d/box2d.h>"),
    ("platform/ui/Button.h", "#include <SDL.h>", "third-party <SDL.h>"),
    ("platform/ui/Button.h", '#include "box2d/box2d.h"', 'third-party "box2d/box2d.h"'),
    ("platform/Event.h", '#  include   "SDL.h"', 'third-party "SDL.h"'),
    ("platform/Engine.cpp", "#include <box2d/box2d.h>", "third-party <box2d/box2d.h>"),
    ("platform/ResourceStore.cpp", "#include <nlohmann/json.hpp>", "third-party <nlohmann/json.hpp>"),
    ("platform/Engine.h", "#include <unistd.h>", "third-party <unistd.h>"),
    ("platform/Engine.cpp", '#include "platform/sdl/SdlBackend.h"', "backend header"),
    ("platform/Engine.cpp", "#include <platform/sdl/SdlBackend.h>", "backend header"),
    ("platform/engine/RoutineScheduler.cpp", '#include "../box2d/Box2dPhysicsWorld.h"', "backend header"),
    ("platform/Vector.h", '#include "platform/Engine.h"', "include cycle"),
    # A header of a kind the check might not look at, pulled in by an engine header.
    ("platform/Detail.hpp", "#include <box2d/box2d.h>", "platform/Detail.hpp: the engine core includes the third-party"),
]


def run_check(root):
    return subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)


def copy_tree(target):
    for folder in FOLDERS:
        source = os.path.join(ROOT, folder)
        if os.path.isdir(source):
            shutil.copytree(source, os.path.join(target, folder),
                            ignore=shutil.ignore_patterns("*.png", "*.wav", "*.ogg", "*.svg", "*.db"))


def main():
    failures = []
    result = run_check(ROOT)
    if result.returncode != 0:
        failures.append("the tree itself breaks the layering:\n" + result.stdout)
    with tempfile.TemporaryDirectory() as scratch:
        copy_tree(scratch)
        for path, line, expected in PLANTED:
            file = os.path.join(scratch, path)
            original = None
            if os.path.exists(file):
                with open(file, encoding="utf-8") as source:
                    original = source.read()
            with open(file, "w", encoding="utf-8") as planted:
                planted.write(line + "\n" + (original or ""))
            result = run_check(scratch)
            if result.returncode == 0 or expected not in result.stdout or path not in result.stdout:
                failures.append(f"planting {line!r} in {path} was not reported as '{expected}': rc={result.returncode}\n{result.stdout}")
            if original is None:
                os.remove(file)
            else:
                with open(file, "w", encoding="utf-8") as restored:
                    restored.write(original)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
