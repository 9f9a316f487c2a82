#!/usr/bin/env python3
"""Draws the game's sprites as SVG into content/Sprites. Run by scripts/make-assets; the
outputs are committed. Everything is drawn at 100 pixels per metre, lit from the top left.

The game's SVG reader draws shapes, paths, gradients and opacity; no text, no clipping, no
<use>, no filters, so every picture here keeps to those."""
import math
import pathlib
import sys

OUT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "content/Sprites")
OUTLINE = "#2b1b3d"


def svg(path, width, height, body, defs="", scale=1):
    """A picture drawn on a width x height page, made scale times its page's pixels."""
    path = OUT / path
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{f(width * scale)}" height="{f(height * scale)}" viewBox="0 0 {width} {height}">'
        f"<defs>{defs}</defs>{body}</svg>\n", encoding="utf-8")


def picture(path, width, height, defs, body):
    """A picture whose gradients come first, as they are read."""
    svg(path, width, height, body, defs)


def gradient(name, *stops, horizontal=False):
    """A linear gradient over the shape's box; stops are colours spread evenly or (offset, colour)."""
    spread = []
    for i, stop in enumerate(stops):
        offset, colour = stop if isinstance(stop, tuple) else (i / max(1, len(stops) - 1), stop)
        spread.append(f'<stop offset="{offset:.3f}" stop-color="{colour}"/>')
    direction = 'x2="1" y2="0"' if horizontal else 'x2="0" y2="1"'
    return f'<linearGradient id="{name}" x1="0" y1="0" {direction}>{"".join(spread)}</linearGradient>'


def radial(name, inner, outer, inner_opacity=1.0, outer_opacity=0.0):
    return (f'<radialGradient id="{name}" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="{inner}" stop-opacity="{inner_opacity}"/>'
            f'<stop offset="1" stop-color="{outer}" stop-opacity="{outer_opacity}"/></radialGradient>')


class Random:
    """A small linear congruential generator, so the pictures come out the same on every run."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) % 2 ** 31
        return self.state

    def range(self, low, high):
        return low + self.next() % max(1, high - low)

    def chance(self, percent):
        return self.next() % 100 < percent


def f(value):
    return f"{value:.1f}".rstrip("0").rstrip(".")


# The character: a runner in a violet hoodie with a big head and a cap, 160 x 220 pixels, the
# feet on the picture's bottom edge (the game lines that edge up with the body's), the hips at
# x 80. A look changes the cap and the shoes; the magnet's look has its field around it.
CHARACTER_W, CHARACTER_H = 160, 220
HOODIE, HOODIE_DARK, SKIN, PANTS = "#8a3ffc", "#6424c9", "#ffd8b5", "#2e2f6e"
LOOKS = {
    "default": {"cap": "#ffb020", "shoe": "#ffffff", "aura": None},
    "double-jump": {"cap": "#1fcf6f", "shoe": "#1fcf6f", "aura": None},
    "magnet": {"cap": "#ff4d6d", "shoe": "#ffffff", "aura": "#ff4d6d"},
}


def limb(start, angles, lengths, colour, width):
    """A limb of two bones from start, each at its angle from straight down (positive = forward)."""
    points = [start]
    x, y = start
    for angle, length in zip(angles, lengths):
        x += length * math.sin(math.radians(angle))
        y += length * math.cos(math.radians(angle))
        points.append((x, y))
    path = " ".join(f"{f(px)} {f(py)}" for px, py in points)
    return (f'<polyline points="{path}" fill="none" stroke="{OUTLINE}" stroke-width="{width + 7}" stroke-linecap="round" stroke-linejoin="round"/>'
            f'<polyline points="{path}" fill="none" stroke="{colour}" stroke-width="{width}" stroke-linecap="round" stroke-linejoin="round"/>'), points[-1]


def pose(look, legs=((20, -10), (-20, -40)), arms=((-30, 60), (30, 60)), squash=1.0, bob=0.0, lean=6, spin=0,
         eyes="open", mouth="smile", flash=False, lift=0.0, alpha=1.0):
    """legs and arms: (upper angle, lower angle) for the near and the far limb; squash scales the
    height (the width follows, keeping the area); lift raises the whole figure."""
    style = LOOKS[look]
    hip = (80, 146 + bob)
    shoulder = (80, 108 + bob)
    parts = []
    if style["aura"]:
        parts.append(f'<ellipse cx="80" cy="118" rx="76" ry="100" fill="{style["aura"]}" fill-opacity="0.13" '
                     f'stroke="{style["aura"]}" stroke-opacity="0.55" stroke-width="5" stroke-dasharray="18 12"/>'
                     f'<ellipse cx="80" cy="118" rx="62" ry="86" fill="none" stroke="#ffffff" stroke-opacity="0.45" stroke-width="3"/>')
    figure = []
    (near_leg, far_leg), (near_arm, far_arm) = legs, arms
    # The far limbs first, a shade darker.
    drawn, foot = limb(hip, (far_leg[0], far_leg[0] + far_leg[1]), (32, 32), "#23245a", 17)
    figure.append(drawn + f'<ellipse cx="{f(foot[0] + 6)}" cy="{f(foot[1])}" rx="13" ry="8" fill="#d8d8e8" stroke="{OUTLINE}" stroke-width="4"/>')
    drawn, _ = limb(shoulder, (far_arm[0], far_arm[0] + far_arm[1]), (26, 24), HOODIE_DARK, 13)
    figure.append(drawn)
    # The body: a rounded hoodie with a light edge on its upper left.
    figure.append(f'<rect x="54" y="{f(94 + bob)}" width="52" height="64" rx="22" fill="{HOODIE}" stroke="{OUTLINE}" stroke-width="5"/>'
                  f'<path d="M62 {f(108 + bob)} q4 -8 14 -9" stroke="#c7a4ff" stroke-width="6" fill="none" stroke-linecap="round"/>'
                  f'<rect x="68" y="{f(132 + bob)}" width="26" height="10" rx="5" fill="{HOODIE_DARK}"/>')
    drawn, foot = limb(hip, (near_leg[0], near_leg[0] + near_leg[1]), (32, 32), PANTS, 18)
    figure.append(drawn + f'<ellipse cx="{f(foot[0] + 7)}" cy="{f(foot[1])}" rx="14" ry="9" fill="{style["shoe"]}" stroke="{OUTLINE}" stroke-width="4"/>')
    # The head: big, with a cap whose peak points the way the character runs.
    head = (86, 58 + bob)
    hx, hy = head
    figure.append(f'<circle cx="{hx}" cy="{f(hy)}" r="42" fill="{SKIN}" stroke="{OUTLINE}" stroke-width="5"/>'
                  f'<circle cx="{hx - 14}" cy="{f(hy - 14)}" r="12" fill="#ffffff" opacity="0.35"/>'
                  f'<path d="M{hx - 42} {f(hy - 6)} a42 42 0 0 1 84 0 z" fill="{style["cap"]}" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>'
                  f'<path d="M{hx + 30} {f(hy - 8)} q22 -2 34 6 q-16 6 -36 4 z" fill="{style["cap"]}" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>'
                  f'<path d="M{hx - 30} {f(hy - 24)} q14 -14 34 -14" stroke="#ffffff" stroke-opacity="0.5" stroke-width="5" fill="none" stroke-linecap="round"/>')
    ex, ey = hx + 16, hy + 10
    if eyes == "open":
        figure.append(f'<ellipse cx="{ex - 12}" cy="{f(ey)}" rx="7" ry="10" fill="#ffffff" stroke="{OUTLINE}" stroke-width="3"/>'
                      f'<ellipse cx="{ex + 10}" cy="{f(ey)}" rx="7" ry="10" fill="#ffffff" stroke="{OUTLINE}" stroke-width="3"/>'
                      f'<circle cx="{ex - 9}" cy="{f(ey + 1)}" r="4" fill="{OUTLINE}"/><circle cx="{ex + 13}" cy="{f(ey + 1)}" r="4" fill="{OUTLINE}"/>')
    elif eyes == "happy":
        figure.append(f'<path d="M{ex - 19} {f(ey + 2)} q7 -10 14 0 M{ex + 3} {f(ey + 2)} q7 -10 14 0" stroke="{OUTLINE}" stroke-width="4" fill="none" stroke-linecap="round"/>')
    elif eyes == "hurt":
        figure.append(f'<path d="M{ex - 18} {f(ey - 6)} l12 12 m0 -12 l-12 12 M{ex + 4} {f(ey - 6)} l12 12 m0 -12 l-12 12" stroke="{OUTLINE}" stroke-width="4" stroke-linecap="round"/>')
    elif eyes == "wide":
        figure.append(f'<circle cx="{ex - 12}" cy="{f(ey)}" r="9" fill="#ffffff" stroke="{OUTLINE}" stroke-width="3"/>'
                      f'<circle cx="{ex + 10}" cy="{f(ey)}" r="9" fill="#ffffff" stroke="{OUTLINE}" stroke-width="3"/>'
                      f'<circle cx="{ex - 11}" cy="{f(ey - 2)}" r="3.5" fill="{OUTLINE}"/><circle cx="{ex + 11}" cy="{f(ey - 2)}" r="3.5" fill="{OUTLINE}"/>')
    if mouth == "smile":
        figure.append(f'<path d="M{ex - 8} {f(ey + 18)} q8 8 16 0" stroke="{OUTLINE}" stroke-width="4" fill="none" stroke-linecap="round"/>')
    elif mouth == "open":
        figure.append(f'<ellipse cx="{ex}" cy="{f(ey + 20)}" rx="7" ry="6" fill="#b5343f" stroke="{OUTLINE}" stroke-width="3"/>')
    elif mouth == "ouch":
        figure.append(f'<path d="M{ex - 9} {f(ey + 22)} q9 -8 18 0" stroke="{OUTLINE}" stroke-width="4" fill="none" stroke-linecap="round"/>')
    drawn, _ = limb(shoulder, (near_arm[0], near_arm[0] + near_arm[1]), (26, 24), HOODIE, 14)
    figure.append(drawn)
    # Squash about the feet, a lean about the hips, a spin about the middle.
    sx = 1 / math.sqrt(squash) if squash != 1 else 1
    transform = (f"translate(80 {CHARACTER_H - 2 - lift}) scale({sx:.3f} {squash:.3f}) translate(-80 -{CHARACTER_H - 2}) "
                 f"rotate({lean} 80 146) rotate({spin} 80 118)")
    body = "".join(figure)
    if flash:
        # A hit shows the silhouette white: the same drawing with every colour washed out.
        body = f'<g>{body}</g><g opacity="0.8">{body.replace(OUTLINE, "#ffffff").replace(HOODIE, "#ffffff").replace(PANTS, "#ffffff")}</g>'
    parts.append(f'<g transform="{transform}">{body}</g>')
    return f'<g opacity="{alpha}">{"".join(parts)}</g>'


def characters():
    """The frames every look has; scripts/make-animations.py plays them."""
    for look in LOOKS:
        frames = {}
        # The run: eight frames, legs in a full stride, arms against them, the body bobbing.
        for i in range(8):
            phase = 2 * math.pi * i / 8
            swing = math.sin(phase)
            near = (34 * swing, -10 - 50 * max(0.0, -math.cos(phase)))
            far = (-34 * swing, -10 - 50 * max(0.0, math.cos(phase)))
            arm = 42 * swing
            frames[f"run-{i}"] = pose(look, legs=(near, far), arms=((-arm, 70), (arm, 70)), bob=-5 * abs(math.cos(phase)), lean=8)
        frames["idle"] = pose(look, legs=((4, -4), (-4, -4)), arms=((-12, 20), (12, 20)), lean=0)
        frames["take-off"] = pose(look, legs=((30, -70), (-10, -50)), arms=((-50, 30), (-40, 40)), squash=0.86, lean=14)
        frames["rise"] = pose(look, legs=((40, -60), (-30, -10)), arms=((150, 20), (120, 30)), squash=1.08, lean=4, mouth="open")
        frames["apex"] = pose(look, legs=((30, -70), (-10, -60)), arms=((110, 30), (90, 40)), lean=0, mouth="open")
        frames["fall"] = pose(look, legs=((20, -20), (-14, -30)), arms=((160, -20), (140, -30)), squash=1.04, lean=-4, eyes="wide", mouth="open")
        frames["land"] = pose(look, legs=((50, -90), (-30, -70)), arms=((-40, 60), (40, 60)), squash=0.86, lean=10)
        for i in range(4):
            frames[f"double-jump-{i}"] = pose(look, legs=((70, -110), (60, -120)), arms=((100, 80), (80, 90)), spin=90 * (i + 1),
                                              squash=0.92, lift=10, mouth="open")
        frames["hit-flash"] = pose(look, legs=((-20, -30), (30, -40)), arms=((-130, 20), (-100, 30)), lean=-22, eyes="hurt",
                                   mouth="ouch", flash=True)
        frames["hit"] = pose(look, legs=((-20, -30), (30, -40)), arms=((-130, 20), (-100, 30)), lean=-22, eyes="hurt", mouth="ouch")
        frames["knocked"] = pose(look, legs=((-40, -20), (20, -30)), arms=((-160, 0), (-140, 10)), lean=-70, eyes="hurt", mouth="ouch",
                                 lift=-30)
        frames["revive"] = pose(look, legs=((4, -4), (-4, -4)), arms=((-12, 20), (12, 20)), lean=0, alpha=0.55)
        for i, (arms, lift, squash) in enumerate((((170, 10), 0, 0.9), ((160, -20), 26, 1.06), ((175, 0), 40, 1.0), ((165, -10), 14, 1.04))):
            frames[f"win-{i}"] = pose(look, legs=((24, -50), (-20, -40)) if lift else ((10, -30), (-10, -30)),
                                      arms=(arms, (arms[0] - 10, arms[1])), lift=lift, squash=squash, lean=0, eyes="happy", mouth="open")
        for name, drawing in frames.items():
            svg(f"Player/{look}/{name}.svg", CHARACTER_W, CHARACTER_H, drawing)


# Level pieces. A hazard's opaque shape is its collider's: a rock fills its whole rectangle, a
# round hazard its circle, a pit's floor its rectangle (tools/levels checks it); saturated warm
# colours with a dark outline, which no backdrop uses.
def obstacles():
    defs = gradient("rock", "#ff7a45", "#e0442c")
    stripes = "".join(f'<path d="M4 {y} L60 {y - 28} L60 {y - 14} L4 {y + 14} Z" fill="#ffd23f"/>' for y in (34, 64, 94))
    svg("Level/obstacle.svg", 64, 100,
        f'<rect x="0" y="0" width="64" height="100" rx="3" fill="{OUTLINE}"/>'
        f'<rect x="4" y="4" width="56" height="92" rx="2" fill="url(#rock)"/>{stripes}'
        '<rect x="4" y="4" width="56" height="10" fill="#ffffff" opacity="0.35"/>'
        '<rect x="4" y="4" width="8" height="92" fill="#ffffff" opacity="0.2"/>'
        '<rect x="52" y="4" width="8" height="92" fill="#000000" opacity="0.15"/>', defs)
    # The floor of a pit: a bed of spikes on a dark base filling its rectangle.
    spikes = "".join(f'<path d="M{x} 56 L{x + 10} 18 L{x + 20} 56 Z" fill="#e8e3f0" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>'
                     f'<path d="M{x + 10} 18 L{x + 13} 56 L{x + 20} 56 Z" fill="#9d93b5"/>' for x in range(0, 160, 20))
    svg("Level/obstacle-pit.svg", 160, 60, f'<rect width="160" height="60" fill="{OUTLINE}"/><rect y="0" width="160" height="22" fill="#4a1f3a"/>{spikes}'
        '<rect y="52" width="160" height="8" fill="#1a1024"/>')
    svg("Level/obstacle-round.svg", 100, 100,
        f'<circle cx="50" cy="50" r="50" fill="{OUTLINE}"/><circle cx="50" cy="50" r="45" fill="#e8452c"/>'
        '<circle cx="50" cy="50" r="45" fill="url(#ball)"/>'
        '<path d="M50 8 v84 M8 50 h84" stroke="#ffd23f" stroke-width="8"/>'
        '<ellipse cx="34" cy="30" rx="14" ry="9" fill="#ffffff" opacity="0.45" transform="rotate(-35 34 30)"/>',
        radial("ball", "#ff9a5a", "#d8352a", 1, 1))


# Each stage's ground: (edge, edge highlight, edge shade, body gradient top and bottom, pit wall
# light and dark, the body's texture). Edges are 26 px of the 240 px page (13 px at 1080p once
# made at half), lit from above by a lighter line.
GROUNDS = {
    # The city: a pavement kerb of light stone over warm brickwork.
    "stage-1": ("#cfc7b8", "#f4efe6", "#8f877a", "#b8603f", "#8a4530", "#5e3426", "#2e1a14", "bricks"),
    # The park: grass over soil in strata with stones.
    "stage-2": ("#5cb845", "#a9ea7d", "#3d7d34", "#9a6640", "#6e4329", "#5a3a26", "#2a1a14", "soil"),
    # The night megapolis: a steel walkway lit by a cyan strip over dark tiles with magenta seams.
    "stage-3": ("#3b3f63", "#39e6ff", "#1d1f3a", "#2c2756", "#171433", "#2c2756", "#0b0a1c", "tiles"),
    # The harbour at dusk: a pier's planks over blocks of blue-grey granite.
    "stage-4": ("#a8764e", "#e0b487", "#6b4429", "#62707f", "#3f4854", "#3f4854", "#1b2027", "granite"),
}


def ground_body(texture, rnd):
    """The body below the edge: a texture that tiles across the 480 px page."""
    shapes = []
    if texture == "soil":
        shapes.append('<rect y="96" width="480" height="10" fill="#000000" opacity="0.08"/><rect y="168" width="480" height="12" fill="#000000" opacity="0.1"/>')
        for _ in range(26):
            x, y, r = rnd.range(10, 470), rnd.range(60, 225), rnd.range(6, 14)
            tone = ("#b3875f", "#7d5234", "#a57a55")[rnd.next() % 3]
            for dx in (-480, 0, 480):
                if -r < x + dx < 480 + r:
                    shapes.append(f'<ellipse cx="{x + dx}" cy="{y}" rx="{r + 4}" ry="{r}" fill="{tone}"/>'
                                  f'<ellipse cx="{x + dx - 3}" cy="{y - 3}" rx="{r // 2 + 1}" ry="{r // 3 + 1}" fill="#ffffff" opacity="0.25"/>')
    elif texture == "bricks":
        # Courses of 80 x 34 bricks, every other one shifted by half a brick, with light mortar.
        for row, y in enumerate(range(38, 240, 34)):
            for x in range(-40 if row % 2 else 0, 480, 80):
                # A brick cut by the tile's edge is one brick: its tone follows its place, not the draw.
                tone = ("#c4694a", "#b05a3d", "#cf7753")[((x % 480) // 80 * 7 + row * 5) % 3]
                shapes.append(f'<rect x="{x + 2}" y="{y + 2}" width="76" height="30" rx="4" fill="{tone}"/>'
                              f'<rect x="{x + 6}" y="{y + 5}" width="40" height="5" rx="2" fill="#ffffff" opacity="0.18"/>')
    elif texture == "tiles":
        # Square panels with magenta seams and a few lit cells.
        for y in range(38, 240, 50):
            shapes.append(f'<rect y="{y}" width="480" height="3" fill="#ff3fb4" opacity="0.55"/>')
        for x in range(0, 480, 60):
            shapes.append(f'<rect x="{x}" y="38" width="3" height="202" fill="#ff3fb4" opacity="0.35"/>')
        for _ in range(7):
            x, y = rnd.range(0, 8) * 60 + 12, rnd.range(0, 4) * 50 + 50
            shapes.append(f'<rect x="{x}" y="{y}" width="36" height="26" rx="4" fill="#39e6ff" opacity="0.18"/>')
    elif texture == "granite":
        # Big dressed blocks in two courses, joints dark, the faces lit at the top left.
        for row, (y, h) in enumerate(((40, 96), (140, 100))):
            for x in range(-60 if row else 0, 480, 120):
                tone = ("#6b7a8a", "#5b6877", "#74818f")[((x % 480) // 120 * 7 + row * 5) % 3]
                shapes.append(f'<rect x="{x + 3}" y="{y + 2}" width="114" height="{h - 4}" rx="8" fill="{tone}"/>'
                              f'<rect x="{x + 10}" y="{y + 8}" width="60" height="8" rx="4" fill="#ffffff" opacity="0.15"/>')
    return "".join(shapes)


def ground_edge(stage, edge, light, shade):
    """The top edge: 26 px of the stage's surface with its own detail, a highlight on top and a
    shade line under it."""
    detail = ""
    if stage == "stage-1":
        detail = "".join(f'<rect x="{x}" y="4" width="3" height="22" fill="{shade}" opacity="0.6"/>' for x in range(0, 480, 96))
    elif stage == "stage-2":
        detail = "".join(f'<path d="M{x} 22 l4 -10 l4 10 z" fill="#7fd45a"/>' for x in range(2, 480, 12))
    elif stage == "stage-3":
        detail = "".join(f'<rect x="{x}" y="12" width="24" height="6" rx="3" fill="#ffffff" opacity="0.22"/>' for x in range(20, 480, 80))
    elif stage == "stage-4":
        detail = "".join(f'<rect x="{x}" y="6" width="3" height="20" fill="{shade}"/><circle cx="{x + 10}" cy="16" r="2.5" fill="#3a2a1e"/>'
                         for x in range(0, 480, 60))
    return (f'<rect y="0" width="480" height="26" fill="{edge}"/><rect y="0" width="480" height="6" fill="{light}"/>'
            f'{detail}<rect y="24" width="480" height="8" fill="{shade}"/><rect y="32" width="480" height="6" fill="#000000" opacity="0.15"/>')


def ground():
    """A tile of the ground twice as wide as high, laid side by side along each ground piece (a
    2.4 m high piece has tiles of 4.8 m), one per stage in its palette: the stage's edge with a
    light top line over a textured body; the pieces' ends show a dark inner wall. Drawn on a
    480 x 240 page, made at half that, since the ground covers a third of every frame and its
    texture is what is copied. The park's is also the level pieces' own look."""
    for stage, (edge, light, shade, top, bottom, wall_light, wall_dark, texture) in GROUNDS.items():
        rnd = Random(7)
        body = f'<rect width="480" height="240" fill="url(#body)"/>{ground_body(texture, rnd)}{ground_edge(stage, edge, light, shade)}'
        defs = gradient("body", top, bottom)
        wall = (f'<rect x="{{x}}" y="30" width="26" height="210" fill="url(#wall)"/>'
                f'<rect x="{{x}}" y="0" width="26" height="30" fill="{shade}"/>')
        names = [f"Level/{stage}/ground"] + (["Level/ground"] if stage == "stage-2" else [])
        for name in names:
            svg(f"{name}.svg", 480, 240, body, defs, 0.5)
            svg(f"{name}-end-left.svg", 480, 240, body + wall.format(x=0), defs + gradient("wall", wall_dark, wall_light, horizontal=True), 0.5)
            svg(f"{name}-end-right.svg", 480, 240, body + wall.format(x=454), defs + gradient("wall", wall_light, wall_dark, horizontal=True), 0.5)


def pickups():
    picture("Level/coin.svg", 48, 48, radial("glow", "#fff6b0", "#fff6b0", 0.7, 0) + gradient("gold", "#ffe36b", "#f2a81c"),
        '<circle cx="24" cy="24" r="24" fill="url(#glow)"/>'
        '<circle cx="24" cy="24" r="18" fill="url(#gold)" stroke="#b86e0a" stroke-width="3"/>'
        '<circle cx="24" cy="24" r="11" fill="none" stroke="#fff1a8" stroke-width="2.5"/>'
        '<path d="M24 16 v16" stroke="#c07a12" stroke-width="4" stroke-linecap="round"/>'
        '<path d="M14 17 q4 -6 10 -7" stroke="#ffffff" stroke-width="3" fill="none" stroke-linecap="round" opacity="0.8"/>')
    boxes = {"coins-box": ("#f2a81c", "#b86e0a", '<circle cx="48" cy="60" r="14" fill="#ffe36b" stroke="#b86e0a" stroke-width="3"/>'
                                                 '<path d="M48 52 v16" stroke="#b86e0a" stroke-width="4" stroke-linecap="round"/>'),
             "lives-box": ("#ff4d6d", "#a82040", '<path d="M48 74 l-16 -16 a9.5 9.5 0 0 1 16 -12 a9.5 9.5 0 0 1 16 12 z" fill="#ffffff"/>'),
             "promo-box": ("#3fa9ff", "#1d5fb0", '<circle cx="38" cy="50" r="6" fill="#ffffff"/><circle cx="58" cy="70" r="6" fill="#ffffff"/>'
                                                 '<path d="M62 46 l-28 28" stroke="#ffffff" stroke-width="5" stroke-linecap="round"/>')}
    for name, (colour, edge, emblem) in boxes.items():
        defs = radial("glow", "#ffffff", "#ffffff", 0.55, 0) + gradient("side", colour, edge)
        crate = (f'<rect x="8" y="32" width="80" height="60" rx="10" fill="url(#side)" stroke="{OUTLINE}" stroke-width="4"/>'
                 '<rect x="14" y="38" width="12" height="48" rx="5" fill="#ffffff" opacity="0.25"/>')
        lid = f'<rect x="2" y="20" width="92" height="22" rx="9" fill="{colour}" stroke="{OUTLINE}" stroke-width="4"/>' \
              '<rect x="10" y="24" width="60" height="6" rx="3" fill="#ffffff" opacity="0.45"/>'
        svg(f"Level/{name}-closed.svg", 96, 96, '<ellipse cx="48" cy="56" rx="48" ry="44" fill="url(#glow)"/>' + crate + lid + emblem, defs)
        svg(f"Level/{name}-open.svg", 96, 96, crate + '<rect x="14" y="36" width="68" height="12" rx="5" fill="#2b1b3d" opacity="0.6"/>'
            f'<g transform="rotate(-34 8 34) translate(0 -8)">{lid}</g>', defs)
    picture("Level/magnet.svg", 64, 64, radial("glow", "#ffffff", "#ffffff", 0.8, 0),
        '<circle cx="32" cy="32" r="32" fill="url(#glow)"/>'
        f'<path d="M16 14 v20 a16 16 0 0 0 32 0 v-20" fill="none" stroke="{OUTLINE}" stroke-width="17"/>'
        '<path d="M16 14 v20 a16 16 0 0 0 32 0 v-20" fill="none" stroke="#ff4d6d" stroke-width="11"/>'
        '<rect x="8" y="8" width="16" height="11" rx="2" fill="#e8e8f0" stroke="#2b1b3d" stroke-width="3"/>'
        '<rect x="40" y="8" width="16" height="11" rx="2" fill="#e8e8f0" stroke="#2b1b3d" stroke-width="3"/>')
    picture("Level/double-jump.svg", 64, 64, radial("glow", "#ffffff", "#ffffff", 0.8, 0),
        '<circle cx="32" cy="32" r="32" fill="url(#glow)"/>'
        f'<path d="M14 34 l18 -16 l18 16 M14 50 l18 -16 l18 16" fill="none" stroke="{OUTLINE}" stroke-width="13" '
        'stroke-linecap="round" stroke-linejoin="round"/>'
        '<path d="M14 34 l18 -16 l18 16 M14 50 l18 -16 l18 16" fill="none" stroke="#1fcf6f" stroke-width="7" '
        'stroke-linecap="round" stroke-linejoin="round"/>')


def effects():
    svg("Effects/blackout.svg", 64, 64, '<rect width="64" height="64" fill="#000"/>')
    # White pictures that the effects tint: a soft dot, a four-pointed sparkle, a dust puff and a
    # confetti strip.
    picture("Effects/particle.svg", 32, 32, radial("dot", "#ffffff", "#ffffff", 1, 0), '<circle cx="16" cy="16" r="16" fill="url(#dot)"/>')
    picture("Effects/sparkle.svg", 48, 48, radial("dot", "#ffffff", "#ffffff", 0.8, 0),
        '<circle cx="24" cy="24" r="12" fill="url(#dot)"/><path d="M24 0 Q27 21 48 24 Q27 27 24 48 Q21 27 0 24 Q21 21 24 0 Z" fill="#ffffff"/>')
    svg("Effects/dust.svg", 64, 48, '<circle cx="22" cy="28" r="18" fill="#ffffff" opacity="0.8"/><circle cx="40" cy="24" r="20" fill="#ffffff" opacity="0.8"/>'
        '<circle cx="32" cy="32" r="14" fill="#ffffff"/>')
    svg("Effects/confetti.svg", 16, 24, '<rect width="16" height="24" rx="3" fill="#ffffff"/>')


# Backdrops: three layers a stage, each 1920 pixels wide and seamless across its width, drawn
# from the view's bottom edge: the far layer (the sky, its light and the far skyline or hills,
# opaque and as high as the view; below the ground line it is the dark seen down a pit), the
# middle layer (buildings or trees with their details) and the near layer (street furniture).
# The game scrolls them at 0.15, 0.4 and 0.75 of the camera's speed. The ground line is 840
# pixels from the view's top, 160 pixels from the middle layer's top and 120 from the near one's.
WIDTH = 1920
FAR_H, MIDDLE_H, NEAR_H = 1080, 700, 360
GROUND_IN = {"far": 840, "middle": 460, "near": 120}


def wrapped(x, width, draw):
    """Draws at x, and again a picture's width to the side where it crosses an edge."""
    shapes = [draw(x)]
    if x + width > WIDTH:
        shapes.append(draw(x - WIDTH))
    if x < 0:
        shapes.append(draw(x + WIDTH))
    return "".join(shapes)


def windows(x, top, width, height, lit, dark, rnd, lit_share, size=(14, 20), step=(30, 40)):
    shapes = []
    for wy in range(top + 22, top + height - 30, step[1]):
        for wx in range(x + 14, x + width - size[0] - 10, step[0]):
            colour = lit if rnd.chance(lit_share) else dark
            shapes.append(f'<rect x="{wx}" y="{wy}" width="{size[0]}" height="{size[1]}" rx="2" fill="{colour}"/>')
    return "".join(shapes)


def skyline_far(rnd, ground, colour, window, window_share, low=160, high=420):
    shapes = []
    x = rnd.range(0, 60)
    while x < WIDTH:
        width, height = rnd.range(70, 150), rnd.range(low, high)
        seed = rnd.next()
        def building(at, width=width, height=height, seed=seed):
            local = Random(seed)
            top = ground - height
            body = f'<rect x="{at}" y="{top}" width="{width}" height="{height + 4}" fill="{colour}"/>'
            if local.chance(40):
                body += f'<rect x="{at + width // 2 - 3}" y="{top - 40}" width="6" height="40" fill="{colour}"/>'
            if window:
                body += windows(at, top, width, height, window, colour, local, window_share, (8, 10), (18, 26))
            return body
        shapes.append(wrapped(x, width, building))
        x += width + rnd.range(0, 26)
    return "".join(shapes)


def hills(rnd, ground, colour, height, bumps):
    """A seamless row of round hills: arcs that repeat exactly every picture's width."""
    step = WIDTH / bumps
    path = [f"M0 {ground + 10} L0 {ground - height // 2}"]
    for i in range(bumps):
        peak = height * (0.6 + 0.4 * ((i * 7919) % 5) / 4)
        path.append(f"Q{f(step * i + step / 2)} {f(ground - peak * 1.6)} {f(step * (i + 1))} {ground - height // 2}")
    path.append(f"L{WIDTH} {ground + 10} Z")
    return f'<path d="{" ".join(path)}" fill="{colour}"/>'


def tree(x, ground, size, trunk, crown, light, shade):
    return (f'<rect x="{x - size * 0.1:.0f}" y="{ground - size * 1.6:.0f}" width="{size * 0.2:.0f}" height="{size * 1.6 + 6:.0f}" rx="6" fill="{trunk}"/>'
            f'<circle cx="{x:.0f}" cy="{ground - size * 1.7:.0f}" r="{size:.0f}" fill="{crown}"/>'
            f'<circle cx="{x - size * 0.55:.0f}" cy="{ground - size * 1.3:.0f}" r="{size * 0.7:.0f}" fill="{crown}"/>'
            f'<circle cx="{x + size * 0.6:.0f}" cy="{ground - size * 1.35:.0f}" r="{size * 0.72:.0f}" fill="{shade}"/>'
            f'<circle cx="{x - size * 0.3:.0f}" cy="{ground - size * 2.0:.0f}" r="{size * 0.45:.0f}" fill="{light}"/>')


def lamp(x, ground, pole, glow, height=190):
    return (f'<rect x="{x - 5}" y="{ground - height}" width="10" height="{height}" fill="{pole}"/>'
            f'<rect x="{x - 14}" y="{ground - 14}" width="28" height="14" rx="4" fill="{pole}"/>'
            f'<path d="M{x} {ground - height} q0 -24 30 -24" stroke="{pole}" stroke-width="8" fill="none"/>'
            f'<circle cx="{x + 30}" cy="{ground - height - 14}" r="34" fill="{glow}" opacity="0.25"/>'
            f'<rect x="{x + 18}" y="{ground - height - 24}" width="24" height="16" rx="6" fill="{glow}"/>')


def bench(x, ground, wood, metal):
    return (f'<rect x="{x}" y="{ground - 44}" width="110" height="10" rx="4" fill="{wood}"/>'
            f'<rect x="{x}" y="{ground - 66}" width="110" height="10" rx="4" fill="{wood}"/>'
            f'<rect x="{x + 8}" y="{ground - 70}" width="8" height="70" fill="{metal}"/><rect x="{x + 94}" y="{ground - 70}" width="8" height="70" fill="{metal}"/>')


def bush(x, ground, colour, light):
    return (f'<ellipse cx="{x}" cy="{ground - 22}" rx="46" ry="30" fill="{colour}"/>'
            f'<ellipse cx="{x + 34}" cy="{ground - 16}" rx="30" ry="22" fill="{colour}"/>'
            f'<ellipse cx="{x - 12}" cy="{ground - 36}" rx="18" ry="10" fill="{light}"/>')


def city():
    g = GROUND_IN
    rnd = Random(101)
    defs = gradient("sky", "#8fd3ff", "#e8f7ff") + radial("sun", "#fff7c2", "#fff7c2", 1, 0)
    far = (f'<rect width="{WIDTH}" height="{g["far"] + 10}" fill="url(#sky)"/>'
           '<circle cx="320" cy="190" r="190" fill="url(#sun)"/><circle cx="320" cy="190" r="70" fill="#fffbe0"/>'
           '<ellipse cx="900" cy="170" rx="120" ry="30" fill="#ffffff" opacity="0.8"/><ellipse cx="960" cy="150" rx="70" ry="36" fill="#ffffff" opacity="0.8"/>'
           '<ellipse cx="1500" cy="260" rx="150" ry="28" fill="#ffffff" opacity="0.7"/><ellipse cx="1560" cy="240" rx="80" ry="34" fill="#ffffff" opacity="0.7"/>'
           + skyline_far(rnd, g["far"], "#c3dcef", "#d8eaf7", 60) + skyline_far(rnd, g["far"], "#a9c6de", "#c6dcee", 50, 100, 300)
           + f'<rect y="{g["far"]}" width="{WIDTH}" height="{FAR_H - g["far"]}" fill="#3a2c2a"/>')
    middle = []
    x = 0
    palette = ("#f3e3c3", "#9cc3e6", "#f6d6b8", "#b9d7ef", "#efe7d8")
    while x < WIDTH:
        width, height = rnd.range(150, 260), rnd.range(220, 400)
        colour, seed = palette[rnd.next() % len(palette)], rnd.next()
        def building(at, width=width, height=height, colour=colour, seed=seed):
            local = Random(seed)
            top = g["middle"] - height
            roof = local.next() % 3
            shape = f'<rect x="{at}" y="{top}" width="{width}" height="{height + 10}" fill="{colour}"/>'
            shape += f'<rect x="{at}" y="{top}" width="10" height="{height + 10}" fill="#ffffff" opacity="0.3"/>'
            shape += f'<rect x="{at + width - 14}" y="{top}" width="14" height="{height + 10}" fill="#000000" opacity="0.08"/>'
            if roof == 0:
                shape += f'<path d="M{at - 8} {top} L{at + width / 2:.0f} {top - 50} L{at + width + 8} {top} Z" fill="#d9775a"/>'
            elif roof == 1:
                shape += (f'<rect x="{at - 6}" y="{top - 12}" width="{width + 12}" height="14" rx="4" fill="#7b8fa6"/>'
                          f'<rect x="{at + 20}" y="{top - 60}" width="36" height="48" rx="6" fill="#a0735a"/>'
                          f'<path d="M{at + 16} {top - 60} h44 l-22 -18 z" fill="#7a5340"/>')
            else:
                shape += f'<rect x="{at - 6}" y="{top - 12}" width="{width + 12}" height="14" rx="4" fill="#7b8fa6"/>'
            shape += windows(at, top, width, height - 40, "#fff3b0", "#6f93b8", local, 35, (22, 30), (40, 52))
            door = at + width // 2 - 20
            shape += f'<rect x="{door}" y="{g["middle"] - 64}" width="40" height="64" rx="6" fill="#5e7896"/>'
            shape += f'<rect x="{at + 10}" y="{g["middle"] - 96}" width="{width - 20}" height="14" rx="4" fill="#e86a5a" opacity="0.85"/>'
            return shape
        middle.append(wrapped(x, width, building))
        x += width + rnd.range(16, 60)
    near = []
    for i, x in enumerate(range(60, WIDTH, 320)):
        kind = i % 3
        if kind == 0:
            near.append(lamp(x, g["near"], "#3f5670", "#ffe9a0", 200 - 120 + 80))
        elif kind == 1:
            near.append(f'<rect x="{x}" y="{g["near"] - 60}" width="64" height="60" rx="8" fill="#4d6a86"/>'
                        + tree(x + 32, g["near"] - 56, 34, "#5b4636", "#4f9a5a", "#79c27b", "#3f7f4a"))
        else:
            near.append(bench(x, g["near"], "#b0724a", "#3f5670")
                        + f'<rect x="{x + 150}" y="{g["near"] - 40}" width="26" height="40" rx="8" fill="#e8544a"/>'
                        f'<rect x="{x + 146}" y="{g["near"] - 46}" width="34" height="10" rx="4" fill="#c23d35"/>')
    return defs, far, "".join(middle), "".join(near)


def park():
    g = GROUND_IN
    rnd = Random(202)
    defs = gradient("sky", "#a6e3ff", "#fff5cf") + radial("sun", "#fff2b0", "#fff2b0", 1, 0)
    far = (f'<rect width="{WIDTH}" height="{g["far"] + 10}" fill="url(#sky)"/>'
           '<circle cx="420" cy="220" r="210" fill="url(#sun)"/><circle cx="420" cy="220" r="80" fill="#fff8d8"/>'
           '<ellipse cx="1200" cy="200" rx="140" ry="34" fill="#ffffff" opacity="0.85"/><ellipse cx="1250" cy="176" rx="80" ry="40" fill="#ffffff" opacity="0.85"/>'
           + hills(rnd, g["far"], "#cfe9bf", 230, 4) + hills(rnd, g["far"], "#b2dca0", 150, 6)
           + "".join(wrapped(x, 60, lambda at: f'<circle cx="{at + 30}" cy="{g["far"] - 120}" r="30" fill="#9fd08c"/>'
                                                    f'<rect x="{at + 26}" y="{g["far"] - 120}" width="8" height="60" fill="#9fd08c"/>')
                     for x in range(30, WIDTH, 140))
           + f'<rect y="{g["far"]}" width="{WIDTH}" height="{FAR_H - g["far"]}" fill="#2f2418"/>')
    middle = []
    for i, x in enumerate(range(80, WIDTH, 200)):
        size = rnd.range(60, 95)
        shade = ("#3f8f45", "#4a9b3e", "#5aa844")[i % 3]
        middle.append(wrapped(x - size * 2, size * 4, lambda at, size=size, shade=shade:
                              tree(at + size * 2, g["middle"], size, "#7a5a3a", shade, "#8fd16a", "#2f7a3a")))
    middle.insert(0, f'<path d="M0 {g["middle"] - 30} H{WIDTH} V{g["middle"] + 10} H0 Z" fill="#6fbf5a"/>')
    near = []
    for i, x in enumerate(range(40, WIDTH, 240)):
        kind = i % 4
        if kind == 0:
            near.append(lamp(x, g["near"], "#3d4a3a", "#fff1a8", 170))
        elif kind == 1:
            near.append(bench(x, g["near"], "#c98a4b", "#3d4a3a"))
        elif kind == 2:
            near.append(bush(x + 40, g["near"], "#3f8f45", "#7fc75e")
                        + "".join(f'<circle cx="{x + dx}" cy="{g["near"] - dy}" r="6" fill="{c}"/>'
                                  for dx, dy, c in ((10, 30, "#ff6fae"), (40, 44, "#ffd23f"), (70, 26, "#ffffff"), (58, 36, "#ff6fae"))))
        else:
            near.append("".join(f'<rect x="{x + dx}" y="{g["near"] - 50}" width="10" height="50" rx="4" fill="#f5efe0"/>' for dx in range(0, 140, 28))
                        + f'<rect x="{x - 4}" y="{g["near"] - 40}" width="126" height="8" rx="3" fill="#f5efe0"/>')
    return defs, far, "".join(middle), "".join(near)


def megapolis():
    g = GROUND_IN
    rnd = Random(303)
    defs = gradient("sky", "#1b1f4a", "#3a2f6b") + radial("moon", "#f5f3e7", "#f5f3e7", 0.5, 0)
    stars = "".join(f'<circle cx="{rnd.range(0, WIDTH)}" cy="{rnd.range(20, 520)}" r="{rnd.range(1, 4)}" fill="#ffffff" opacity="0.{rnd.range(4, 9)}"/>'
                    for _ in range(90))
    far = (f'<rect width="{WIDTH}" height="{g["far"] + 10}" fill="url(#sky)"/>{stars}'
           '<circle cx="360" cy="180" r="150" fill="url(#moon)"/><circle cx="360" cy="180" r="62" fill="#f5f3e7"/>'
           '<circle cx="386" cy="160" r="56" fill="#232654"/>'
           + skyline_far(rnd, g["far"], "#2c2f66", "#6a6fb8", 30, 260, 560) + skyline_far(rnd, g["far"], "#262857", "#8a7fd0", 25, 140, 360)
           + f'<rect y="{g["far"]}" width="{WIDTH}" height="{FAR_H - g["far"]}" fill="#0c0b1c"/>')
    middle = []
    x = 0
    neon = ("#ff3fb4", "#3ff0ff", "#ffd36b")
    while x < WIDTH:
        width, height = rnd.range(140, 240), rnd.range(300, 520)
        seed = rnd.next()
        def building(at, width=width, height=height, seed=seed):
            local = Random(seed)
            top = g["middle"] - height
            accent = neon[local.next() % 3]
            shape = (f'<rect x="{at}" y="{top}" width="{width}" height="{height + 10}" fill="#2f2a5e"/>'
                     f'<rect x="{at}" y="{top}" width="8" height="{height + 10}" fill="#5a52a0" opacity="0.7"/>'
                     f'<rect x="{at - 4}" y="{top - 8}" width="{width + 8}" height="10" fill="{accent}" opacity="0.9"/>')
            shape += windows(at, top + 10, width, height - 30, "#ffd36b", "#242050", local, 45, (16, 22), (30, 42))
            if local.chance(60):
                sx, sy = at + 20, top + local.range(40, max(41, height // 2))
                shape += (f'<rect x="{sx - 6}" y="{sy - 6}" width="{min(120, width - 28)}" height="56" rx="12" fill="{accent}" opacity="0.3"/>'
                          f'<rect x="{sx}" y="{sy}" width="{min(108, width - 40)}" height="44" rx="8" fill="#1b1740" stroke="{accent}" stroke-width="5"/>'
                          f'<path d="M{sx + 14} {sy + 30} l14 -16 l14 16 l14 -16 l14 16" stroke="{accent}" stroke-width="5" fill="none" stroke-linecap="round"/>')
            if local.chance(50):
                shape += (f'<rect x="{at + width // 2 - 2}" y="{top - 70}" width="4" height="62" fill="#5a52a0"/>'
                          f'<circle cx="{at + width // 2}" cy="{top - 72}" r="6" fill="#ff3f5a"/>')
            return shape
        middle.append(wrapped(x, width, building))
        x += width + rnd.range(10, 40)
    near = []
    for i, x in enumerate(range(50, WIDTH, 300)):
        colour = neon[i % 2]
        near.append(f'<rect x="{x - 5}" y="{g["near"] - 210}" width="10" height="210" fill="#15132e"/>'
                    f'<rect x="{x - 20}" y="{g["near"] - 226}" width="40" height="14" rx="7" fill="{colour}"/>'
                    f'<ellipse cx="{x}" cy="{g["near"] - 200}" rx="60" ry="26" fill="{colour}" opacity="0.2"/>')
        if i % 2:
            near.append(f'<rect x="{x + 70}" y="{g["near"] - 150}" width="150" height="86" rx="10" fill="#15132e" stroke="{neon[2]}" stroke-width="5"/>'
                        f'<rect x="{x + 88}" y="{g["near"] - 134}" width="114" height="18" rx="9" fill="{neon[0]}" opacity="0.8"/>'
                        f'<rect x="{x + 88}" y="{g["near"] - 106}" width="70" height="18" rx="9" fill="{neon[1]}" opacity="0.8"/>'
                        f'<rect x="{x + 90}" y="{g["near"] - 64}" width="10" height="64" fill="#15132e"/><rect x="{x + 190}" y="{g["near"] - 64}" width="10" height="64" fill="#15132e"/>')
        near.append(f'<rect x="{x + 20}" y="{g["near"] - 36}" width="260" height="6" rx="3" fill="#3a3470"/>'
                    + "".join(f'<rect x="{x + 20 + dx}" y="{g["near"] - 36}" width="5" height="36" fill="#3a3470"/>' for dx in range(0, 260, 40)))
    return defs, far, "".join(middle), "".join(near)


def harbour():
    g = GROUND_IN
    rnd = Random(404)
    defs = (gradient("sky", (0, "#4b3f8c"), (0.55, "#c56f9a"), (1, "#ffb38a")) + radial("sun", "#ffd9a0", "#ff9a6b", 1, 0)
            + gradient("sea", "#3d6f9a", "#1f3b5c"))
    stars = "".join(f'<circle cx="{rnd.range(0, WIDTH)}" cy="{rnd.range(20, 260)}" r="{rnd.range(1, 3)}" fill="#ffffff" opacity="0.6"/>'
                    for _ in range(30))
    horizon = 620
    glints = "".join(f'<rect x="{rnd.range(0, WIDTH - 80)}" y="{rnd.range(horizon + 10, g["far"] - 10)}" width="{rnd.range(30, 90)}" height="4" rx="2" '
                     f'fill="#ffc9a0" opacity="0.{rnd.range(3, 8)}"/>' for _ in range(36))
    far = (f'<rect width="{WIDTH}" height="{horizon + 10}" fill="url(#sky)"/>{stars}'
           f'<circle cx="1260" cy="{horizon}" r="260" fill="url(#sun)" opacity="0.7"/><circle cx="1260" cy="{horizon}" r="96" fill="#ffd38a"/>'
           + hills(rnd, horizon, "#6a4f86", 90, 3)
           + f'<rect x="360" y="{horizon - 160}" width="26" height="160" fill="#54406e"/><path d="M352 {horizon - 160} h42 l-21 -26 z" fill="#54406e"/>'
           f'<rect x="364" y="{horizon - 148}" width="18" height="12" fill="#ffe6a0"/>'
           f'<path d="M383 {horizon - 142} L640 {horizon - 190} L640 {horizon - 94} Z" fill="#ffe6a0" opacity="0.18"/>'
           f'<rect y="{horizon}" width="{WIDTH}" height="{g["far"] - horizon + 10}" fill="url(#sea)"/>{glints}'
           f'<rect y="{g["far"]}" width="{WIDTH}" height="{FAR_H - g["far"]}" fill="#10121f"/>')
    middle = []
    for i, x in enumerate(range(0, WIDTH, 480)):
        # A warehouse, a crane and a moored boat in each stretch.
        seed = rnd.next()
        def stretch(at, seed=seed):
            local = Random(seed)
            base = g["middle"]
            w = local.range(200, 260)
            colour = ("#3b4f7a", "#4a3f73", "#2f5a6e")[local.next() % 3]
            shape = (f'<rect x="{at}" y="{base - 170}" width="{w}" height="180" fill="{colour}"/>'
                     f'<path d="M{at - 10} {base - 170} L{at + w / 2:.0f} {base - 230} L{at + w + 10} {base - 170} Z" fill="#2a3358"/>'
                     f'<rect x="{at + 30}" y="{base - 110}" width="{w - 60}" height="110" rx="6" fill="#22284a"/>'
                     + "".join(f'<rect x="{at + 34 + k}" y="{base - 106}" width="6" height="104" fill="{colour}"/>' for k in range(16, w - 66, 24))
                     + f'<rect x="{at + 20}" y="{base - 150}" width="22" height="16" rx="3" fill="#ffcf7a"/>'
                     f'<rect x="{at + w - 44}" y="{base - 150}" width="22" height="16" rx="3" fill="#ffcf7a"/>')
            cx = at + w + 90
            shape += (f'<path d="M{cx - 30} {base} L{cx - 10} {base - 360} L{cx + 10} {base - 360} L{cx + 30} {base} Z" fill="none" stroke="#c2553f" stroke-width="8"/>'
                      + "".join(f'<path d="M{cx - 28 + k / 18:.0f} {base - k} L{cx + 28 - k / 18:.0f} {base - k - 40}" stroke="#c2553f" stroke-width="5"/>' for k in range(40, 340, 60))
                      + f'<rect x="{cx - 40}" y="{base - 376}" width="210" height="18" fill="#c2553f"/>'
                      f'<path d="M{cx + 150} {base - 358} v120" stroke="#2a3358" stroke-width="3"/><rect x="{cx + 136}" y="{base - 240}" width="28" height="20" fill="#e0a040"/>')
            return shape
        middle.append(wrapped(x, 460, stretch))
    near = []
    for i, x in enumerate(range(30, WIDTH, 240)):
        kind = i % 4
        if kind == 0:
            near.append(f'<rect x="{x}" y="{g["near"] - 40}" width="34" height="40" rx="10" fill="#2b2f45"/>'
                        f'<rect x="{x - 4}" y="{g["near"] - 46}" width="42" height="12" rx="6" fill="#3d4360"/>'
                        f'<path d="M{x + 34} {g["near"] - 30} q60 30 120 0" stroke="#d8c7a0" stroke-width="6" fill="none"/>')
        elif kind == 1:
            near.append(f'<rect x="{x}" y="{g["near"] - 70}" width="80" height="70" rx="6" fill="#8a5a3a"/>'
                        f'<rect x="{x + 6}" y="{g["near"] - 64}" width="68" height="58" rx="4" fill="none" stroke="#6a4028" stroke-width="5"/>'
                        f'<path d="M{x + 8} {g["near"] - 8} L{x + 72} {g["near"] - 64}" stroke="#6a4028" stroke-width="5"/>'
                        f'<rect x="{x + 90}" y="{g["near"] - 44}" width="50" height="44" rx="5" fill="#3f7f9a"/>')
        elif kind == 2:
            near.append(f'<rect x="{x + 10}" y="{g["near"] - 180}" width="10" height="180" fill="#2b2f45"/>'
                        f'<rect x="{x - 2}" y="{g["near"] - 210}" width="34" height="34" rx="8" fill="#2b2f45"/>'
                        f'<rect x="{x + 4}" y="{g["near"] - 204}" width="22" height="22" rx="5" fill="#ffcf7a"/>'
                        f'<circle cx="{x + 15}" cy="{g["near"] - 193}" r="40" fill="#ffcf7a" opacity="0.22"/>')
        else:
            near.append(f'<rect x="{x}" y="{g["near"] - 56}" width="12" height="56" rx="4" fill="#6a4a36"/>'
                        f'<rect x="{x + 60}" y="{g["near"] - 56}" width="12" height="56" rx="4" fill="#6a4a36"/>'
                        f'<path d="M{x + 6} {g["near"] - 46} q30 20 60 0" stroke="#d8c7a0" stroke-width="5" fill="none"/>')
    return defs, far, "".join(middle), "".join(near)


STAGES = {"stage-1": city, "stage-2": park, "stage-3": megapolis, "stage-4": harbour}
# The start and the finish, in each stage's accent: a start sign beside the character and a
# chequered gate over the finish line. Their posts run 0.6 m below the ground line, where the
# ground hides them, so a start or a finish a little higher stands on its ground just as well.
ACCENTS = {"stage-1": "#2f80ed", "stage-2": "#27ae60", "stage-3": "#ff3fb4", "stage-4": "#ff8a3d"}


def markers(stage, accent):
    post = f'fill="#e8e4f0" stroke="{OUTLINE}" stroke-width="4"'
    svg(f"Backgrounds/{stage}/start.svg", 260, 420,
        f'<rect x="40" y="120" width="16" height="296" rx="6" {post}/><rect x="204" y="120" width="16" height="296" rx="6" {post}/>'
        f'<rect x="10" y="40" width="240" height="110" rx="18" fill="{accent}" stroke="{OUTLINE}" stroke-width="5"/>'
        '<rect x="22" y="50" width="216" height="18" rx="9" fill="#ffffff" opacity="0.35"/>'
        '<path d="M70 95 h80 v-22 l44 37 l-44 37 v-22 h-80 z" fill="#ffffff" stroke="#2b1b3d" stroke-width="4" stroke-linejoin="round"/>')
    squares = "".join(f'<rect x="{40 + 40 * i}" y="{30 + 40 * j}" width="40" height="40" fill="{"#ffffff" if (i + j) % 2 else "#2b1b3d"}"/>'
                      for i in range(11) for j in range(2))
    svg(f"Backgrounds/{stage}/end.svg", 520, 520,
        f'<rect x="30" y="20" width="28" height="496" rx="8" {post}/><rect x="462" y="20" width="28" height="496" rx="8" {post}/>'
        f'<rect x="30" y="20" width="460" height="100" rx="12" fill="{accent}" stroke="{OUTLINE}" stroke-width="5"/>{squares}'
        f'<rect x="40" y="30" width="440" height="80" fill="none" stroke="{OUTLINE}" stroke-width="4"/>'
        f'<circle cx="44" cy="20" r="18" fill="{accent}" stroke="{OUTLINE}" stroke-width="4"/><circle cx="476" cy="20" r="18" fill="{accent}" stroke="{OUTLINE}" stroke-width="4"/>'
        '<circle cx="38" cy="14" r="6" fill="#ffffff" opacity="0.6"/><circle cx="470" cy="14" r="6" fill="#ffffff" opacity="0.6"/>')


def backgrounds():
    for stage, paint in STAGES.items():
        defs, far, middle, near = paint()
        svg(f"Backgrounds/{stage}/loop-1.svg", WIDTH, FAR_H, far, defs)
        svg(f"Backgrounds/{stage}/loop-2.svg", WIDTH, MIDDLE_H, middle)
        svg(f"Backgrounds/{stage}/loop-3.svg", WIDTH, NEAR_H, near)
        markers(stage, ACCENTS[stage])
        # The level list's backdrop: the three layers as the level's first view shows them, with
        # the stage's ground edge along the ground line, dimmed a little under the buttons.
        edge, light, shade, body = GROUNDS[stage][:4]
        ground = (f'<rect y="840" width="{WIDTH}" height="240" fill="{body}"/><rect y="840" width="{WIDTH}" height="26" fill="{edge}"/>'
                  f'<rect y="840" width="{WIDTH}" height="6" fill="{light}"/><rect y="864" width="{WIDTH}" height="8" fill="{shade}"/>')
        scene = f'{far}<g transform="translate(0 {FAR_H - MIDDLE_H})">{middle}</g><g transform="translate(0 {FAR_H - NEAR_H})">{near}</g>{ground}'
        svg(f"Backgrounds/{stage}/level-list.svg", WIDTH, FAR_H, f'{scene}<rect width="{WIDTH}" height="{FAR_H}" fill="#000000" opacity="0.18"/>', defs)
        # The menu's home view stands in the first stage's street.
        if stage == "stage-1":
            svg("Backgrounds/menu.svg", WIDTH, FAR_H, f'{scene}<rect width="{WIDTH}" height="{FAR_H}" fill="#ffffff" opacity="0.12"/>', defs)


def interface():
    svg("Interface/icon-lives.svg", 64, 64, '<path d="M32 56 L8 32 a13 13 0 0 1 24 -17 a13 13 0 0 1 24 17 z" fill="#eb5757" stroke="#fff" stroke-width="3"/>')
    svg("Interface/icon-attempts.svg", 64, 64, '<rect x="14" y="6" width="6" height="54" fill="#fff"/>'
        '<path d="M20 8 h32 l-8 12 l8 12 h-32 z" fill="#f2994a" stroke="#fff" stroke-width="2"/>')
    svg("Interface/icon-coins.svg", 64, 64, '<circle cx="32" cy="32" r="28" fill="#f2c94c" stroke="#fff" stroke-width="3"/>'
        '<circle cx="32" cy="32" r="16" fill="none" stroke="#c9971c" stroke-width="4"/>')
    # Buttons: a face over a darker lip, lit from the top left; pressed, the face sits 8 pixels
    # lower on no lip, as if pushed in.
    for name, (fill, edge, pressed) in {"button": ("#2f80ed", "#1a4fa0", False), "button-pressed": ("#2a72d6", "#1a4fa0", True),
                                        "button-disabled": ("#a0a7b0", "#6f767f", False)}.items():
        top = 12 if pressed else 4
        lip = "" if pressed else f'<rect x="4" y="14" width="392" height="102" rx="36" fill="{edge}" stroke="{OUTLINE}" stroke-width="4"/>'
        svg(f"Interface/{name}.svg", 400, 120, lip +
            f'<rect x="4" y="{top}" width="392" height="{104 if not pressed else 104}" rx="36" fill="{fill}" stroke="{OUTLINE}" stroke-width="4"/>'
            f'<rect x="28" y="{top + 10}" width="344" height="22" rx="11" fill="#ffffff" opacity="0.3"/>')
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
    # The interface's icons: white symbols with a dark edge, drawn over the blue buttons, and the
    # sound switch's two states on a round badge (green with waves, grey struck through).
    def icon(name, shapes, badge=None):
        back = (f'<circle cx="48" cy="48" r="46" fill="{badge}" stroke="{OUTLINE}" stroke-width="4"/>'
                '<path d="M20 34 a32 32 0 0 1 40 -20" stroke="#ffffff" stroke-opacity="0.45" stroke-width="6" fill="none" stroke-linecap="round"/>') if badge else ""
        svg(f"Interface/icon-{name}.svg", 96, 96, back + shapes)
    edge = f'stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"'
    speaker = f'<path d="M22 38 h12 l16 -14 v48 l-16 -14 h-12 z" fill="#ffffff" {edge}/>'
    icon("sound-on", speaker + '<path d="M58 36 q8 12 0 24 M66 28 q14 20 0 40" stroke="#ffffff" stroke-width="6" fill="none" stroke-linecap="round"/>',
         "#27ae60")
    icon("sound-off", speaker + f'<path d="M60 36 l18 24 M78 36 l-18 24" stroke="#ffffff" stroke-width="7" stroke-linecap="round"/>', "#8a8f99")
    icon("pause", f'<rect x="26" y="20" width="16" height="56" rx="5" fill="#ffffff" {edge}/><rect x="54" y="20" width="16" height="56" rx="5" fill="#ffffff" {edge}/>')
    icon("help", f'<path d="M34 36 q0 -16 14 -16 q16 0 16 14 q0 10 -12 14 q-4 2 -4 10" stroke="{OUTLINE}" stroke-width="17" fill="none" stroke-linecap="round"/>'
         '<path d="M34 36 q0 -16 14 -16 q16 0 16 14 q0 10 -12 14 q-4 2 -4 10" stroke="#ffffff" stroke-width="10" fill="none" stroke-linecap="round"/>'
         f'<circle cx="48" cy="74" r="7" fill="#ffffff" {edge}/>')
    arrow = f'<path d="M62 18 L30 48 L62 78" stroke="{OUTLINE}" stroke-width="22" fill="none" stroke-linecap="round" stroke-linejoin="round"/>' \
            '<path d="M62 18 L30 48 L62 78" stroke="#ffffff" stroke-width="13" fill="none" stroke-linecap="round" stroke-linejoin="round"/>'
    icon("arrow-left", arrow)
    icon("arrow-right", f'<g transform="translate(96 0) scale(-1 1)">{arrow}</g>')
    # Back: a turn-round arrow, its head to the left.
    turn = "M36 24 L18 42 L36 60 M20 42 H56 Q76 42 76 60 Q76 78 56 78 H44"
    icon("back", f'<path d="{turn}" stroke="{OUTLINE}" stroke-width="20" fill="none" stroke-linecap="round" stroke-linejoin="round"/>'
         f'<path d="{turn}" stroke="#ffffff" stroke-width="11" fill="none" stroke-linecap="round" stroke-linejoin="round"/>')
    svg("Interface/panel.svg", 800, 600, '<rect x="6" y="6" width="788" height="588" rx="48" fill="#fffaf0" stroke="#2f80ed" stroke-width="12"/>'
        '<rect x="40" y="40" width="720" height="90" rx="30" fill="#2f80ed" opacity="0.15"/>')


characters()
obstacles()
ground()
pickups()
effects()
backgrounds()
interface()
