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
    airborne = {"bool": "IsGrounded", "is": False}
    landed = {"to": "Land", "when": [{"bool": "IsGrounded", "is": True}, {"bool": "IsRunning", "is": True}]}
    stopped = {"to": "Idle", "when": [{"bool": "IsRunning", "is": False}, {"bool": "IsGrounded", "is": True}]}
    return {
        "parameters": [{"name": n, "kind": "bool"} for n in ("IsRunning", "IsGrounded", "IsRising", "IsRevive", "IsLoading")]
        + [{"name": n, "kind": "trigger"} for n in ("Win", "Death", "DoubleJump")],
        "clips": [
            {"name": "idle", "frames": frames("idle"), "fps": 1},
            # Eight frames of a stride at 14 a second: a step every 0.29 s at the run's speed.
            {"name": "run", "frames": frames(*(f"run-{i}" for i in range(8))), "fps": 14},
            # The take-off's crouch, then stretched while rising.
            {"name": "rise", "frames": frames("take-off", "rise"), "fps": 12, "loop": False},
            {"name": "fall", "frames": frames("apex", "fall"), "fps": 6, "loop": False},
            # The landing's squash, 0.1 s before the run goes on.
            {"name": "land", "frames": frames("land"), "fps": 10, "loop": False},
            {"name": "double-jump", "frames": frames(*(f"double-jump-{i}" for i in range(4)), "rise"), "fps": 16, "loop": False},
            # The hit flashes white twice, then the character is knocked back.
            {"name": "death", "frames": frames("hit-flash", "hit", "hit-flash", "hit", "knocked"), "fps": 12, "loop": False},
            {"name": "revive", "frames": frames("revive", "idle"), "fps": 6},
            {"name": "win", "frames": frames(*(f"win-{i}" for i in range(4))), "fps": 8},
        ],
        "states": [
            {"name": "Idle", "clip": "idle", "transitions": [{"to": "Run", "when": grounded_run},
                                                            {"to": "Air", "when": [airborne, {"bool": "IsRunning", "is": True}]}]},
            {"name": "Run", "clip": "run", "transitions": [{"to": "Air", "when": [airborne, {"bool": "IsRising", "is": True}]},
                                                          {"to": "Fall", "when": [airborne]},
                                                          {"to": "Idle", "when": [{"bool": "IsRunning", "is": False}]}]},
            {"name": "Air", "clip": "rise", "transitions": [landed, stopped, {"to": "Fall", "when": [{"bool": "IsRising", "is": False}]}]},
            {"name": "Fall", "clip": "fall", "transitions": [landed, stopped]},
            {"name": "Land", "clip": "land", "transitions": [{"to": "Air", "when": [airborne]}, {"to": "Run", "when": [{"after": 0.1}]}]},
            {"name": "DoubleJump", "clip": "double-jump", "transitions": [landed, stopped,
                                                                          {"to": "Fall", "when": [{"after": 0.3}, {"bool": "IsRising", "is": False}]}]},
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
