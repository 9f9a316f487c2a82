#!/usr/bin/env python3
"""Draws the game's sprites as SVG into content/Sprites. Run by scripts/make-assets; the
outputs are committed. Everything is drawn at 100 pixels per metre."""
import math
import pathlib
import sys

OUT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "content/Sprites")


def svg(path, width, height, body, defs=""):
    path = OUT / path
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" viewBox="0 0 {width} {height}">'
        f"<defs>{defs}</defs>{body}</svg>\n", encoding="utf-8")


def gradient(name, top, bottom):
    return (f'<linearGradient id="{name}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>')


# The character: a rounded body in the look's colour, a head with eyes, legs that swing.
LOOKS = {"default": ("#2f80ed", "#1c5fbf"), "double-jump": ("#27ae60", "#1b7f45"), "magnet": ("#eb5757", "#b83b3b")}


def character(body, dark, legs=(0, 0), arms=(0, 0), eyes="open", lean=0, alpha=1.0, squash=1.0):
    left, right = legs
    up_l, up_r = arms
    eye = ('<circle cx="46" cy="30" r="5" fill="#fff"/><circle cx="47" cy="30" r="2.5" fill="#222"/>'
           '<circle cx="60" cy="30" r="5" fill="#fff"/><circle cx="61" cy="30" r="2.5" fill="#222"/>')
    if eyes == "closed":
        eye = '<path d="M41 30 h10 M55 30 h10" stroke="#222" stroke-width="3"/>'
    if eyes == "happy":
        eye = '<path d="M41 32 q5 -7 10 0 M55 32 q5 -7 10 0" stroke="#222" stroke-width="3" fill="none"/>'
    h = 128
    return (f'<g opacity="{alpha}" transform="translate(40 {h}) scale(1 {squash}) translate(-40 -{h}) rotate({lean} 40 100)">'
            f'<path d="M{32 + left} 96 l{-4 + left} 30" stroke="{dark}" stroke-width="9" stroke-linecap="round"/>'
            f'<path d="M{48 + right} 96 l{4 + right} 30" stroke="{dark}" stroke-width="9" stroke-linecap="round"/>'
            f'<rect x="16" y="44" width="48" height="58" rx="20" fill="{body}"/>'
            f'<path d="M18 64 l-8 {14 - up_l}" stroke="{dark}" stroke-width="8" stroke-linecap="round"/>'
            f'<path d="M62 64 l8 {14 - up_r}" stroke="{dark}" stroke-width="8" stroke-linecap="round"/>'
            '<circle cx="52" cy="30" r="22" fill="#ffd9b3"/>'
            f'<path d="M30 22 q22 -24 44 0 z" fill="{dark}"/>'
            f"{eye}</g>")


def characters():
    for look, (body, dark) in LOOKS.items():
        frames = {
            "run-0": character(body, dark, legs=(-8, 8), arms=(6, -6)),
            "run-1": character(body, dark, legs=(-2, 2)),
            "run-2": character(body, dark, legs=(8, -8), arms=(-6, 6)),
            "run-3": character(body, dark, legs=(2, -2)),
            "jump": character(body, dark, legs=(-6, 10), arms=(22, 22)),
            "fall": character(body, dark, legs=(4, 4), arms=(12, 12)),
            "double-jump": character(body, dark, legs=(-10, 10), arms=(28, 28), lean=-12),
            "death-0": character(body, dark, eyes="closed", lean=20),
            "death-1": character(body, dark, eyes="closed", lean=80, alpha=0.6),
            "revive": character(body, dark, alpha=0.5),
            "win-0": character(body, dark, eyes="happy", arms=(30, 30)),
            "win-1": character(body, dark, eyes="happy", arms=(10, 10), squash=0.95),
        }
        for name, drawing in frames.items():
            svg(f"Player/{look}/{name}.svg", 80, 128, drawing)


def pickups():
    svg("Level/coin.svg", 48, 48, '<circle cx="24" cy="24" r="22" fill="#f2c94c" stroke="#c9971c" stroke-width="3"/>'
        '<circle cx="24" cy="24" r="13" fill="none" stroke="#fff3c4" stroke-width="3"/>'
        '<path d="M24 15 v18" stroke="#c9971c" stroke-width="4" stroke-linecap="round"/>')
    boxes = {"coins-box": ("#b7793d", '<circle cx="48" cy="56" r="16" fill="#f2c94c" stroke="#c9971c" stroke-width="3"/>'),
             "lives-box": ("#d94f4f", '<path d="M48 70 l-17 -17 a10 10 0 0 1 17 -13 a10 10 0 0 1 17 13 z" fill="#fff"/>'),
             "promo-box": ("#8e5bd6", '<circle cx="38" cy="46" r="6" fill="#fff"/><circle cx="58" cy="66" r="6" fill="#fff"/>'
                                      '<path d="M62 42 l-28 28" stroke="#fff" stroke-width="5"/>')}
    for name, (colour, emblem) in boxes.items():
        closed = (f'<rect x="6" y="26" width="84" height="64" rx="8" fill="{colour}" stroke="#3b2a1a" stroke-width="4"/>'
                  f'<rect x="2" y="16" width="92" height="20" rx="6" fill="{colour}" stroke="#3b2a1a" stroke-width="4"/>{emblem}')
        opened = (f'<rect x="6" y="26" width="84" height="64" rx="8" fill="{colour}" stroke="#3b2a1a" stroke-width="4"/>'
                  f'<rect x="2" y="16" width="92" height="20" rx="6" fill="{colour}" stroke="#3b2a1a" stroke-width="4" '
                  f'transform="rotate(-28 6 26)"/><rect x="16" y="34" width="64" height="12" fill="#2b1d12" opacity="0.5"/>')
        svg(f"Level/{name}-closed.svg", 96, 96, closed)
        svg(f"Level/{name}-open.svg", 96, 96, opened)
    svg("Level/obstacle.svg", 64, 100, '<path d="M32 4 L60 96 H4 Z" fill="#f2994a" stroke="#8a4a12" stroke-width="4"/>'
        '<path d="M22 60 H42 M16 80 H48" stroke="#fff" stroke-width="7"/>')
    # The finish: a chequered flag on a pole at the middle of the picture, standing where the
    # level's finish trigger is.
    svg("Level/finish.svg", 120, 240, '<rect x="54" y="0" width="12" height="240" fill="#444"/><rect x="66" y="0" width="54" height="72" fill="#fff"/>'
        '<rect x="66" y="0" width="18" height="24" fill="#222"/><rect x="102" y="0" width="18" height="24" fill="#222"/>'
        '<rect x="84" y="24" width="18" height="24" fill="#222"/><rect x="66" y="48" width="18" height="24" fill="#222"/>'
        '<rect x="102" y="48" width="18" height="24" fill="#222"/>')
    svg("Level/ground.svg", 200, 100, '<rect x="0" y="0" width="200" height="100" fill="#8d5b34"/>'
        '<rect x="0" y="0" width="200" height="22" fill="#5dbb63"/><rect x="0" y="18" width="200" height="6" fill="#3e9447"/>'
        '<circle cx="40" cy="60" r="6" fill="#7a4d2b"/><circle cx="130" cy="75" r="8" fill="#7a4d2b"/>'
        '<circle cx="170" cy="45" r="4" fill="#7a4d2b"/>')
    svg("Level/magnet.svg", 64, 64, '<circle cx="32" cy="32" r="30" fill="#fff" opacity="0.7"/>'
        '<path d="M16 14 v20 a16 16 0 0 0 32 0 v-20" fill="none" stroke="#eb5757" stroke-width="12"/>'
        '<rect x="10" y="10" width="12" height="10" fill="#bdbdbd"/><rect x="42" y="10" width="12" height="10" fill="#bdbdbd"/>')
    svg("Level/double-jump.svg", 64, 64, '<circle cx="32" cy="32" r="30" fill="#fff" opacity="0.7"/>'
        '<path d="M14 34 l18 -16 l18 16 M14 50 l18 -16 l18 16" fill="none" stroke="#27ae60" stroke-width="8" '
        'stroke-linecap="round" stroke-linejoin="round"/>')
    svg("Effects/blackout.svg", 64, 64, '<rect width="64" height="64" fill="#000"/>')


# Backgrounds: 1920 x 1080, with only vertical gradients and shapes that never touch the left
# or right edge, so any two of a stage join without a seam.
STAGES = {
    "stage-1": ("#7ec8f5", "#d9f1ff", "#9aa7b8", "#6c7a8c"),
    "stage-2": ("#8fd3a8", "#e8fbe9", "#4f9d5d", "#2f7040"),
    "stage-3": ("#141a3a", "#3c2c6b", "#2b2f55", "#f2d16b"),
    "stage-4": ("#f6b26b", "#fde9c9", "#5b7f95", "#3d5a6c"),
}


def skyline(seed, near, far, night):
    shapes = []
    x = 40
    rnd = seed
    while x < 1860:
        rnd = (rnd * 1103515245 + 12345) % 2 ** 31
        width = 90 + rnd % 120
        height = 180 + (rnd // 7) % 360
        width = min(width, 1880 - x)
        shapes.append(f'<rect x="{x}" y="{820 - height}" width="{width}" height="{height}" fill="{far}"/>')
        if night:
            for wy in range(820 - height + 20, 800, 44):
                for wx in range(x + 14, x + width - 20, 30):
                    if (wx + wy + rnd) % 3:
                        shapes.append(f'<rect x="{wx}" y="{wy}" width="12" height="18" fill="{near}" opacity="0.8"/>')
        x += width + 30
    return "".join(shapes)


def trees(seed, trunk, crown):
    shapes = []
    rnd = seed
    for x in range(120, 1800, 170):
        rnd = (rnd * 1103515245 + 12345) % 2 ** 31
        size = 70 + rnd % 60
        shapes.append(f'<rect x="{x - 10}" y="{820 - size - 40}" width="20" height="{size + 40}" fill="{trunk}"/>'
                      f'<circle cx="{x}" cy="{820 - size - 40}" r="{size}" fill="{crown}"/>')
    return "".join(shapes)


def backgrounds():
    for index, (stage, (top, bottom, far, near)) in enumerate(STAGES.items()):
        defs = gradient("sky", top, bottom)
        ground = '<rect x="0" y="820" width="1920" height="260" fill="#6b4a2e"/><rect x="0" y="820" width="1920" height="24" fill="#4e9a55"/>'
        def scene(seed, extra=""):
            if stage == "stage-2":
                middle = trees(seed, "#6b4a2e", far)
            else:
                middle = skyline(seed, near, far, stage == "stage-3")
            celestial = ('<circle cx="1500" cy="200" r="80" fill="#fff7c2"/>' if stage != "stage-3"
                         else '<circle cx="1500" cy="200" r="70" fill="#f5f3e7"/><circle cx="1530" cy="180" r="60" fill="#141a3a"/>')
            return f'<rect width="1920" height="1080" fill="url(#sky)"/>{celestial}{middle}{ground}{extra}'
        svg(f"Backgrounds/{stage}/start.svg", 1920, 1080, scene(11 + index,
            '<rect x="200" y="600" width="26" height="220" fill="#555"/><rect x="140" y="560" width="150" height="70" rx="10" fill="#fff"/>'
            '<path d="M170 595 h70 v-15 l30 25 l-30 25 v-15 h-70 z" fill="#2f80ed"/>'), defs)
        for loop in range(3):
            svg(f"Backgrounds/{stage}/loop-{loop + 1}.svg", 1920, 1080, scene(101 + 17 * loop + index), defs)
        # The finish's flag is the level's own, drawn at its trigger: the end picture has none.
        svg(f"Backgrounds/{stage}/end.svg", 1920, 1080, scene(57 + index), defs)
        svg(f"Backgrounds/{stage}/level-list.svg", 1920, 1080, scene(7 + index, '<rect width="1920" height="1080" fill="#000" opacity="0.25"/>'), defs)


def interface():
    svg("Interface/icon-lives.svg", 64, 64, '<path d="M32 56 L8 32 a13 13 0 0 1 24 -17 a13 13 0 0 1 24 17 z" fill="#eb5757" stroke="#fff" stroke-width="3"/>')
    svg("Interface/icon-attempts.svg", 64, 64, '<rect x="14" y="6" width="6" height="54" fill="#fff"/>'
        '<path d="M20 8 h32 l-8 12 l8 12 h-32 z" fill="#f2994a" stroke="#fff" stroke-width="2"/>')
    svg("Interface/icon-coins.svg", 64, 64, '<circle cx="32" cy="32" r="28" fill="#f2c94c" stroke="#fff" stroke-width="3"/>'
        '<circle cx="32" cy="32" r="16" fill="none" stroke="#c9971c" stroke-width="4"/>')
    for name, (fill, edge) in {"button": ("#2f80ed", "#1c5fbf"), "button-pressed": ("#1c5fbf", "#143f80"),
                               "button-disabled": ("#a0a7b0", "#7c838c")}.items():
        svg(f"Interface/{name}.svg", 400, 120, f'<rect x="4" y="4" width="392" height="112" rx="36" fill="{fill}" stroke="{edge}" stroke-width="8"/>'
            '<rect x="28" y="14" width="344" height="22" rx="11" fill="#fff" opacity="0.25"/>')
    # The lost look of the lives and attempts rows: the same shapes, greyed.
    svg("Interface/icon-lives-lost.svg", 64, 64, '<path d="M32 56 L8 32 a13 13 0 0 1 24 -17 a13 13 0 0 1 24 17 z" fill="#8a8f99" '
        'fill-opacity="0.45" stroke="#fff" stroke-width="3"/>')
    svg("Interface/icon-attempts-lost.svg", 64, 64, '<rect x="14" y="6" width="6" height="54" fill="#fff" opacity="0.6"/>'
        '<path d="M20 8 h32 l-8 12 l8 12 h-32 z" fill="#8a8f99" fill-opacity="0.45" stroke="#fff" stroke-width="2"/>')
    # Leaderboard badges of the first three places: a medal on a ribbon with its number, drawn as
    # strokes (the game's SVG reader draws no text).
    digits = {1: "M27 33 l6 -5 v23 M26 51 h13",
              2: "M24 34 q2 -7 8 -7 q8 0 8 7 q0 5 -16 17 h16",
              3: "M24 32 q3 -5 8 -5 q8 0 8 6 q0 6 -8 6 q9 0 9 6 q0 7 -9 7 q-6 0 -9 -5"}
    for place, (metal, edge) in enumerate((("#f2c94c", "#c9971c"), ("#d5d9e0", "#9aa1ac"), ("#d89a5b", "#9c6330")), start=1):
        svg(f"Interface/place-{place}.svg", 64, 64, '<path d="M18 2 h10 l6 22 h-10 z M46 2 h-10 l-6 22 h10 z" fill="#2f80ed"/>'
            f'<circle cx="32" cy="40" r="21" fill="{metal}" stroke="{edge}" stroke-width="4"/>'
            f'<path d="{digits[place]}" fill="none" stroke="#5a4a2a" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/>')
    svg("Interface/panel.svg", 800, 600, '<rect x="6" y="6" width="788" height="588" rx="48" fill="#fffaf0" stroke="#2f80ed" stroke-width="12"/>'
        '<rect x="40" y="40" width="720" height="90" rx="30" fill="#2f80ed" opacity="0.15"/>')


characters()
pickups()
backgrounds()
interface()
