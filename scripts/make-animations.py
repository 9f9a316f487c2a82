#!/usr/bin/env python3
"""Writes the animator controllers of the character (one per look) and of the level's boxes
into content/Animations. Run by scripts/make-assets; the outputs are committed."""
import json
import pathlib
import sys

OUT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "content/Animations")


def controller(look):
    frames = lambda *names: [f"Sprites/Player/{look}/{name}" for name in names]
    grounded_run = [{"bool": "IsRunning", "is": True}, {"bool": "IsGrounded", "is": True}]
    return {
        "parameters": [{"name": n, "kind": "bool"} for n in ("IsRunning", "IsGrounded", "IsRevive", "IsLoading")]
        + [{"name": n, "kind": "trigger"} for n in ("Win", "Death", "DoubleJump")],
        "clips": [
            {"name": "idle", "frames": frames("run-1"), "fps": 1},
            {"name": "run", "frames": frames("run-0", "run-1", "run-2", "run-3"), "fps": 12},
            {"name": "jump", "frames": frames("jump"), "fps": 1},
            {"name": "fall", "frames": frames("fall"), "fps": 1},
            {"name": "double-jump", "frames": frames("double-jump", "jump"), "fps": 8, "loop": False},
            {"name": "death", "frames": frames("death-0", "death-1"), "fps": 6, "loop": False},
            {"name": "revive", "frames": frames("revive", "run-1"), "fps": 6},
            {"name": "win", "frames": frames("win-0", "win-1"), "fps": 4},
        ],
        "states": [
            {"name": "Idle", "clip": "idle", "transitions": [{"to": "Run", "when": grounded_run},
                                                            {"to": "Air", "when": [{"bool": "IsGrounded", "is": False}, {"bool": "IsRunning", "is": True}]}]},
            {"name": "Run", "clip": "run", "transitions": [{"to": "Air", "when": [{"bool": "IsGrounded", "is": False}]},
                                                          {"to": "Idle", "when": [{"bool": "IsRunning", "is": False}]}]},
            {"name": "Air", "clip": "jump", "transitions": [{"to": "Run", "when": grounded_run},
                                                           {"to": "Idle", "when": [{"bool": "IsRunning", "is": False}, {"bool": "IsGrounded", "is": True}]}]},
            {"name": "DoubleJump", "clip": "double-jump", "transitions": [{"to": "Run", "when": grounded_run}]},
            {"name": "Death", "clip": "death", "transitions": [{"to": "Revive", "when": [{"bool": "IsRevive", "is": True}]}]},
            {"name": "Revive", "clip": "revive", "transitions": [{"to": "Idle", "when": [{"bool": "IsRevive", "is": False}]}]},
            {"name": "Win", "clip": "win"},
            {"name": "Loading", "clip": "run", "transitions": [{"to": "Idle", "when": [{"bool": "IsLoading", "is": False}]}]},
        ],
        "anyState": [
            {"to": "Win", "when": [{"trigger": "Win"}]},
            {"to": "Death", "when": [{"trigger": "Death"}]},
            {"to": "DoubleJump", "when": [{"trigger": "DoubleJump"}]},
            {"to": "Loading", "when": [{"bool": "IsLoading", "is": True}]},
        ],
        "defaultState": "Idle",
    }


def box_controller(sprite):
    """A box stands closed until its "Open" trigger fires, then shows itself open."""
    return {
        "parameters": [{"name": "Open", "kind": "trigger"}],
        "clips": [
            {"name": "closed", "frames": [f"Sprites/Level/{sprite}-closed"], "fps": 1},
            {"name": "open", "frames": [f"Sprites/Level/{sprite}-open"], "fps": 1},
        ],
        "states": [
            {"name": "Closed", "clip": "closed", "transitions": [{"to": "Open", "when": [{"trigger": "Open"}]}]},
            {"name": "Open", "clip": "open"},
        ],
        "defaultState": "Closed",
    }


OUT.mkdir(parents=True, exist_ok=True)
for look in ("default", "double-jump", "magnet"):
    (OUT / f"Player-{look}.json").write_text(json.dumps(controller(look), indent=2) + "\n", encoding="utf-8")
for name, sprite in (("CoinsBox", "coins-box"), ("LivesBox", "lives-box"), ("PromoCodeBox", "promo-box")):
    (OUT / f"{name}.json").write_text(json.dumps(box_controller(sprite), indent=2) + "\n", encoding="utf-8")
