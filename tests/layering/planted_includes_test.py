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
    # Directives spelled so that a line-by-line reading misses them.
    ("platform/Scene.h", "# include \\\n  <SDL.h>", "third-party <SDL.h>"),
    ("platform/Scene.h", "#/* here */include <SDL.h>", "third-party <SDL.h>"),
    ("platform/Engine.cpp", '#define GAME_SOUND "gameplay/Services/SoundService.h"\n#include GAME_SOUND', "computes the file it includes"),
    ("platform/ui/Button.h", "#include_next <vector>", "#include_next"),
]

# Breaches that take more than one file: (files and the line each gets, the file the report names,
# text the report must carry).
PLANTED_TOGETHER = [
    # A new engine folder is engine core however it is named.
    ([("platform/net/Transport.h", "#include <curl/curl.h>"), ("platform/Http.h", '#include "platform/net/Transport.h"')],
     "platform/net/Transport.h", "third-party <curl/curl.h>"),
    # A backend nobody declared is engine core too, so its library is caught where it is included.
    ([("platform/vulkan/VulkanBackend.h", "#include <vulkan/vulkan.h>"), ("platform/Engine.h", '#include "platform/vulkan/VulkanBackend.h"')],
     "platform/vulkan/VulkanBackend.h", "third-party <vulkan/vulkan.h>"),
    # A game folder the check has never heard of is still the game.
    ([("achievements/Badge.h", "#pragma once"), ("platform/Engine.cpp", '#include "achievements/Badge.h"')],
     "platform/Engine.cpp", "of the game"),
]


def run_check(root):
    return subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)


def copy_tree(target):
    for folder in FOLDERS:
        source = os.path.join(ROOT, folder)
        if os.path.isdir(source):
            shutil.copytree(source, os.path.join(target, folder),
                            ignore=shutil.ignore_patterns("*.png", "*.wav", "*.ogg", "*.svg", "*.db"))


def plant(scratch, path, line):
    """Puts the line first in the file (made if missing); returns what the file held."""
    file = os.path.join(scratch, path)
    original = None
    if os.path.exists(file):
        with open(file, encoding="utf-8") as source:
            original = source.read()
    os.makedirs(os.path.dirname(file), exist_ok=True)
    with open(file, "w", encoding="utf-8") as planted:
        planted.write(line + "\n" + (original or ""))
    return original


def restore(scratch, path, original):
    file = os.path.join(scratch, path)
    if original is None:
        os.remove(file)
    else:
        with open(file, "w", encoding="utf-8") as restored:
            restored.write(original)


def main():
    failures = []
    result = run_check(ROOT)
    if result.returncode != 0:
        failures.append("the tree itself breaks the layering:\n" + result.stdout)
    with tempfile.TemporaryDirectory() as scratch:
        copy_tree(scratch)
        cases = [([(path, line)], path, expected) for path, line, expected in PLANTED] + PLANTED_TOGETHER
        for plants, named, expected in cases:
            originals = [plant(scratch, path, line) for path, line in plants]
            result = run_check(scratch)
            if result.returncode == 0 or not any(named in report and expected in report for report in result.stdout.splitlines()):
                failures.append(f"planting {plants!r} was not reported as '{expected}' in {named}: rc={result.returncode}\n{result.stdout}")
            for (path, _), original in reversed(list(zip(plants, originals))):
                restore(scratch, path, original)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
