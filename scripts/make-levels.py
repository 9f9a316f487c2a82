#!/usr/bin/env python3
"""Writes the first versions of the level maps as Tiled maps (JSON, .tmj) into content/Levels,
following content/Levels/README.md: ground with gaps (a pit at the bottom of each), obstacles,
coin rows and arcs, a coins box and a lives box, magnet and double-jump pick-ups, the spawn
point, the finish and the promo code box. Designers take the maps on from here in Tiled; run
this again only to start a level over. The outputs are committed."""
import json
import pathlib
import sys

OUT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "content/Levels")

PPM = 100            # pixels per metre
TILE = 40            # grid of the map in Tiled
ROWS = 27            # 1080 pixels: the height of the view, centred on y = 0
GROUND_TOP = 840     # pixels from the top: 3 m below the middle of the view
BOTTOM = ROWS * TILE
TILESET = "Morvane.tsj"
# The tileset's tiles, one a sprite the game draws for the class: placed objects of these classes
# are tile objects of the class's tile, so Tiled shows the level as the game draws it. Pits and
# ground stay plain shapes (a stretched sprite says nothing there).
TILES = [  # class, sprite, size in the sprite's pixels
    ("Coin", "Level/coin.svg", 48, 48),
    ("Obstacle", "Level/obstacle.svg", 64, 100),
    ("CoinsBox", "Level/coins-box-closed.svg", 96, 96),
    ("LivesBox", "Level/lives-box-closed.svg", 96, 96),
    ("MagnetBonus", "Level/magnet.svg", 64, 64),
    ("DoubleJumpBonus", "Level/double-jump.svg", 64, 64),
    ("PromoCodeBox", "Level/promo-box-closed.svg", 96, 96),
    ("PlayerSpawnPoint", "Player/default/run-0.svg", 80, 128),
    ("Ground", "Level/ground.svg", 200, 100),
]
FIRST_GID = 1
TILE_OF = {kind: FIRST_GID + index for index, (kind, _, _, _) in enumerate(TILES)}
class Map:
    def __init__(self, length):
        self.length = length
        self.next_id = 1
        self.layers = {"Ground": [], "Hazards": [], "PickUps": [], "Level": []}

    def add(self, layer, kind, x, y, width, height, name="", properties=None, **shape):
        item = {"id": self.next_id, "name": name, "type": kind, "x": round(x, 2), "y": round(y, 2),
                "width": round(width, 2), "height": round(height, 2), "rotation": 0, "visible": True}
        item.update(shape)
        if kind in TILE_OF and not shape and name != "pit":
            # A tile object stands on its bottom edge.
            item["gid"] = TILE_OF[kind]
            item["y"] = round(y + height, 2)
        if properties:
            item["properties"] = [{"name": n, "type": t, "value": v} for n, t, v in properties]
        self.next_id += 1
        self.layers[layer].append(item)
        return item

    def ground(self, start, end):
        self.add("Ground", "", start * PPM, GROUND_TOP, (end - start) * PPM, BOTTOM - GROUND_TOP)

    def platform(self, start, end, rise):
        """Ground that steps up by rise metres for its middle part: one level-and-upright polygon."""
        top = GROUND_TOP - rise * PPM
        a, b = (start + 2) * PPM, (end - 2) * PPM
        width = (end - start) * PPM
        points = [(0, 0), (a - start * PPM, 0), (a - start * PPM, top - GROUND_TOP), (b - start * PPM, top - GROUND_TOP),
                  (b - start * PPM, 0), (width, 0), (width, BOTTOM - GROUND_TOP), (0, BOTTOM - GROUND_TOP)]
        self.add("Ground", "", start * PPM, GROUND_TOP, 0, 0, polygon=[{"x": x, "y": y} for x, y in points])

    def pit(self, start, end):
        """Falling into a gap costs an attempt: an obstacle lies at its bottom."""
        self.add("Hazards", "Obstacle", start * PPM, BOTTOM - 60, (end - start) * PPM, 60, name="pit")

    def obstacle(self, x, height):
        self.add("Hazards", "Obstacle", x * PPM - 25, GROUND_TOP - height * PPM, 50, height * PPM)

    def coin(self, x, above):
        # A square coin: its side is the pick diameter, as a circle's would be.
        self.add("PickUps", "Coin", x * PPM - 30, GROUND_TOP - above * PPM - 30, 60, 60)

    def pick_up(self, kind, x, above, properties=None, size=64):
        self.add("PickUps", kind, x * PPM - size / 2, GROUND_TOP - above * PPM - size / 2, size, size, properties=properties)

    def tmj(self):
        layers = []
        for number, (name, objects) in enumerate(self.layers.items(), start=1):
            layers.append({"id": number, "name": name, "type": "objectgroup", "draworder": "topdown", "opacity": 1,
                           "visible": True, "x": 0, "y": 0, "objects": objects})
        return {
            "type": "map", "version": "1.10", "tiledversion": "1.10.2", "orientation": "orthogonal",
            "renderorder": "right-down", "infinite": False, "compressionlevel": -1,
            "width": int((self.length + 10) * PPM / TILE) + 1, "height": ROWS, "tilewidth": TILE, "tileheight": TILE,
            "nextlayerid": len(layers) + 1, "nextobjectid": self.next_id,
            "properties": [{"name": "PixelsPerMetre", "type": "float", "value": PPM}],
            "tilesets": [{"firstgid": FIRST_GID, "source": TILESET}], "layers": layers,
        }


# Each level's own run, written by hand: what comes, in order, and the metres to the next thing.
#   coins N      a row of N coins at running height (a breather)
#   rock H       a rock H metres high, with an arc of coins over it
#   pit W        a gap W metres wide, a hazard at its bottom and coins over it
#   step H L     the ground steps up H metres for L metres, then down again
#   tall H       a rock too high for one jump, with the double jump 5 m before it
#   magnet N     the magnet, then a field of N coins in two rows
#   box KIND     the coins box, lives box or promo code box, at running height
# A number alone is the metres to the next thing (6 unless given).
LEVELS = {
    # Stage 1: single jumps over rocks and pits, the first with plenty of time to learn.
    "1-1": "coins 5 12 rock 0.8 14 box coins 6 coins 5 12 rock 0.8 14 box promo 8 coins 4 10 rock 0.9 12 box lives 10",
    "1-2": "coins 5 12 rock 0.9 12 pit 1.0 12 coins 5 10 box coins 6 rock 1.0 12 box promo 8 pit 1.2 12 box lives 8",
    "1-3": "coins 4 10 pit 1.2 10 rock 1.0 10 box coins 8 rock 1.0 9 pit 1.4 12 coins 6 10 box promo 6 rock 1.1 10 box lives 8",
    "1-4": "coins 4 10 rock 1.1 8 rock 1.0 12 box coins 8 pit 1.6 10 coins 5 10 rock 1.1 9 pit 1.5 12 box promo 8 rock 1.2 8 rock 1.1 12 box lives 8",
    "1-5": "coins 4 10 pit 1.8 9 rock 1.2 12 coins 6 10 box coins 6 rock 1.2 8 pit 1.6 8 rock 1.1 12 box promo 8 coins 5 10 pit 2.0 10 rock 1.3 12 box lives 8",
    "1-6": "coins 4 10 rock 1.3 8 pit 1.8 8 rock 1.2 12 box coins 8 coins 6 10 pit 2.0 8 rock 1.3 8 rock 1.2 12 box promo 8 pit 2.2 9 rock 1.3 7 pit 1.8 12 box lives 10 coins 5 10",
    "1-7": "coins 4 10 rock 1.2 7 rock 1.3 7 rock 1.2 12 box coins 8 pit 2.2 8 pit 2.0 12 coins 6 10 box promo 6 rock 1.4 8 pit 2.3 8 rock 1.3 12 box lives 8 coins 4 10 rock 1.4 7 rock 1.4 12",
    "1-8": "coins 4 10 pit 2.3 8 rock 1.4 8 pit 2.2 12 box coins 8 rock 1.4 8 rock 1.4 8 rock 1.3 12 coins 6 10 box promo 7 pit 2.5 8 rock 1.5 8 pit 2.4 8 rock 1.4 12 box lives 10 coins 5 10 rock 1.5 12",
    # Stage 2: steps up and down, jumps in rhythm.
    "2-1": "coins 4 10 step 0.5 8 12 box coins 8 rock 1.0 10 step 0.6 10 12 box promo 8 pit 1.4 12 box lives 8",
    "2-2": "coins 4 10 step 0.6 8 10 rock 1.1 8 step 0.7 10 12 box coins 8 coins 5 10 pit 1.8 8 step 0.7 8 12 box promo 8 rock 1.2 12 box lives 8",
    "2-3": "coins 4 10 rock 1.2 7 step 0.8 8 10 box coins 8 pit 2.0 7 rock 1.2 7 step 0.7 12 12 box promo 8 coins 6 10 step 0.9 8 8 rock 1.3 12 box lives 8",
    "2-4": "coins 4 10 step 0.8 10 8 rock 1.3 7 rock 1.2 12 box coins 8 step 0.9 8 8 pit 2.2 7 step 0.8 8 12 box promo 8 coins 5 10 rock 1.3 6 rock 1.3 6 rock 1.3 12 box lives 8",
    "2-5": "coins 4 10 pit 2.2 7 step 1.0 8 8 rock 1.4 12 box coins 8 step 0.9 6 7 step 0.9 6 10 coins 6 10 box promo 6 rock 1.4 6 pit 2.4 7 rock 1.4 12 box lives 8 step 1.0 10 10",
    "2-6": "coins 4 10 rock 1.4 6 rock 1.4 6 step 1.0 8 8 box coins 8 pit 2.5 6 rock 1.5 6 pit 2.4 12 box promo 8 coins 6 10 step 1.0 6 6 rock 1.5 6 step 1.0 8 12 box lives 8 rock 1.5 6 rock 1.5 12",
    "2-7": "coins 4 10 step 1.0 6 6 step 1.0 6 6 rock 1.5 12 box coins 8 pit 2.6 6 rock 1.5 6 rock 1.5 6 pit 2.5 12 box promo 8 coins 6 10 step 1.1 8 7 pit 2.6 7 rock 1.6 12 box lives 8 coins 5 10 rock 1.6 6 step 1.0 8 12",
    "2-8": "coins 4 10 rock 1.6 6 pit 2.6 6 rock 1.6 6 step 1.1 8 10 box coins 8 rock 1.6 5 rock 1.5 5 rock 1.6 12 box promo 8 coins 6 10 pit 2.8 6 step 1.1 6 6 pit 2.7 6 rock 1.6 12 box lives 10 step 1.1 8 8 rock 1.6 12",
    # Stage 3: tall rocks cleared with the double jump.
    "3-1": "coins 4 12 tall 2.3 14 box coins 8 rock 1.2 10 tall 2.4 14 box promo 8 pit 1.8 12 box lives 8",
    "3-2": "coins 4 12 tall 2.4 12 rock 1.3 10 box coins 8 tall 2.5 12 coins 6 10 box promo 6 pit 2.2 10 tall 2.4 12 box lives 8",
    "3-3": "coins 4 10 rock 1.3 10 tall 2.6 12 box coins 8 step 0.8 8 10 tall 2.5 12 box promo 8 coins 6 10 rock 1.4 8 pit 2.2 10 tall 2.6 12 box lives 8",
    "3-4": "coins 4 10 tall 2.6 12 pit 2.3 8 rock 1.4 10 box coins 8 tall 2.7 12 coins 6 10 box promo 6 step 0.9 8 8 tall 2.6 12 rock 1.5 8 box lives 8 tall 2.7 12",
    "3-5": "coins 4 10 pit 2.4 8 tall 2.7 12 rock 1.5 8 box coins 8 tall 2.8 12 step 1.0 8 8 box promo 8 coins 6 10 rock 1.5 6 rock 1.5 10 tall 2.8 12 box lives 8 pit 2.6 8 tall 2.7 12",
    "3-6": "coins 4 10 tall 2.8 12 rock 1.5 7 pit 2.5 10 box coins 8 tall 2.9 12 coins 6 10 box promo 6 step 1.0 6 8 tall 2.8 12 rock 1.6 6 rock 1.5 10 box lives 8 tall 2.9 12 pit 2.7 12",
    "3-7": "coins 4 10 rock 1.6 6 tall 2.9 12 pit 2.7 7 rock 1.6 10 box coins 8 tall 2.9 12 step 1.1 6 8 rock 1.6 10 box promo 8 coins 6 10 tall 3.0 12 pit 2.8 7 rock 1.6 10 box lives 8 tall 2.9 12",
    "3-8": "coins 4 10 tall 3.0 12 rock 1.7 6 pit 2.8 7 tall 2.9 12 box coins 8 rock 1.7 6 rock 1.6 10 tall 3.0 12 box promo 8 coins 6 10 step 1.1 6 6 pit 2.9 7 tall 3.0 12 box lives 8 rock 1.7 6 tall 3.0 12",
    # Stage 4: everything at speed, with magnets over long coin fields.
    "4-1": "coins 4 10 magnet 12 14 rock 1.3 8 pit 2.2 10 box coins 8 tall 2.6 12 box promo 8 step 0.9 8 10 box lives 8",
    "4-2": "coins 4 10 rock 1.4 7 pit 2.4 10 magnet 14 14 box coins 8 tall 2.7 12 rock 1.5 8 box promo 8 step 1.0 6 8 pit 2.6 12 box lives 8",
    "4-3": "coins 4 10 pit 2.6 6 rock 1.5 6 rock 1.5 10 box coins 8 magnet 16 14 tall 2.8 12 step 1.0 6 6 pit 2.7 10 box promo 8 coins 6 10 rock 1.6 6 tall 2.8 12 box lives 8",
    "4-4": "coins 4 10 tall 2.8 10 pit 2.8 7 rock 1.6 10 box coins 8 magnet 16 14 rock 1.6 6 rock 1.6 6 step 1.1 6 10 box promo 8 tall 2.9 10 pit 2.9 12 box lives 8 coins 5 10 rock 1.7 12",
    "4-5": "coins 4 10 rock 1.7 6 pit 3.0 6 step 1.1 6 6 rock 1.7 10 box coins 8 magnet 18 14 tall 2.9 10 rock 1.7 6 pit 3.0 10 box promo 8 coins 6 10 tall 3.0 10 step 1.2 6 6 rock 1.7 12 box lives 8",
    "4-6": "coins 4 10 pit 3.1 6 rock 1.7 5 rock 1.7 6 tall 3.0 10 box coins 8 magnet 18 14 step 1.2 6 6 pit 3.1 6 rock 1.8 10 box promo 8 coins 6 10 tall 3.0 10 rock 1.8 6 pit 3.0 12 box lives 8 rock 1.7 5 rock 1.7 12",
    "4-7": "coins 4 10 rock 1.8 6 tall 3.0 10 pit 3.2 6 rock 1.8 10 box coins 8 magnet 20 14 rock 1.8 5 rock 1.8 5 rock 1.7 10 box promo 8 step 1.2 6 6 pit 3.2 6 tall 3.0 10 coins 6 10 box lives 8 pit 3.3 6 rock 1.8 12",
    "4-8": "coins 4 10 tall 3.0 10 rock 1.8 6 pit 3.3 7 rock 1.8 7 step 1.2 6 10 box coins 8 magnet 20 14 pit 3.3 7 tall 3.0 10 rock 1.8 6 rock 1.8 10 box promo 8 coins 6 10 rock 1.8 7 pit 3.4 7 tall 3.0 10 box lives 8 rock 1.8 6 pit 3.3 12",
}
SPAWN_X = 2          # metres: the stage's start image fills the left of the first view
FIRST_HAZARD = 10    # metres of calm run before the first thing
DOUBLE_JUMP_METRES = 30  # a double jump's 10 s at 3 m/s
DOUBLE_JUMP_REACH = 26   # a tall rock this near its pick-up is jumped while the bonus lasts


def parse(sequence):
    """The level's sequence as (kind, arguments, metres to the next thing)."""
    words = sequence.split()
    items = []
    i = 0
    arity = {"coins": 1, "rock": 1, "pit": 1, "step": 2, "tall": 1, "magnet": 1, "box": 1}
    while i < len(words):
        kind = words[i]
        count = arity[kind]
        args = words[i + 1:i + 1 + count]
        i += 1 + count
        gap = 6.0
        if i < len(words) and words[i].replace(".", "", 1).isdigit():
            gap = float(words[i])
            i += 1
        items.append((kind, args, gap))
    return items


def level(level_id):
    items = parse(LEVELS[level_id])
    # The run's length: every thing's own length and the metres after it.
    own = {"pit": lambda a: float(a[0]), "step": lambda a: float(a[1]), "coins": lambda a: int(a[0]) - 1.0,
           "magnet": lambda a: int(a[0]) / 2 * 0.8}
    length = SPAWN_X + FIRST_HAZARD + sum(own.get(k, lambda a: 0.0)(a) + gap for k, a, gap in items) + 6
    m = Map(length + 14)
    m.add("Level", "PlayerSpawnPoint", SPAWN_X * PPM, GROUND_TOP - 70, 0, 0, name="spawn", point=True)
    x = SPAWN_X + FIRST_HAZARD
    # The ground reaches 10 m behind the map's left edge, under the start sign and the first
    # view of the widest screen.
    ground_start = -10
    last_double_jump = None
    boxes = {"coins": ("CoinsBox", [("Id", "string", "C1"), ("CoinsAmount", "int", 5)], 80),
             "lives": ("LivesBox", [("Id", "string", "L1"), ("LivesAmount", "int", 1)], 80),
             "promo": ("PromoCodeBox", [("Id", "string", "P1")], 80)}
    for kind, args, gap in items:
        if kind == "coins":
            for k in range(int(args[0])):
                m.coin(x + k, 0.8)
            x += int(args[0]) - 1
        elif kind == "rock":
            height = float(args[0])
            m.obstacle(x, height)
            # The coins trace the jump: up before the rock, over it, down after.
            for dx, above in ((-1.2, height + 0.5), (0, height + 0.9), (1.2, height + 0.5)):
                m.coin(x + dx, above)
        elif kind == "pit":
            width = float(args[0])
            m.ground(ground_start, x)
            m.pit(x, x + width)
            for dx, above in ((-0.7, 1.5), (0, 2.0), (0.7, 1.5)):
                m.coin(x + width / 2 + dx, above)
            ground_start = x + width
            x += width
        elif kind == "step":
            rise, span = float(args[0]), float(args[1])
            m.ground(ground_start, x)
            m.platform(x, x + span + 4, rise)
            for k in range(int(span) - 1):
                m.coin(x + 3 + k, rise + 0.8)
            ground_start = x + span + 4
            x += span + 4
        elif kind == "tall":
            height = float(args[0])
            # Each pick-up is a bonus of its own, and the first to run out ends the double jump:
            # a pick-up while one runs is wasted. A tall rock the last bonus still reaches needs
            # none; one just beyond it waits until that bonus is over.
            if last_double_jump is not None and x - last_double_jump < DOUBLE_JUMP_REACH:
                pass
            else:
                if last_double_jump is not None and x - 5 - last_double_jump < DOUBLE_JUMP_METRES + 1:
                    x = last_double_jump + DOUBLE_JUMP_METRES + 6
                m.pick_up("DoubleJumpBonus", x - 5, 1.0)
                last_double_jump = x - 5
            m.obstacle(x, height)
            for dx, above in ((-0.9, height + 0.3), (0, height + 0.6), (0.9, height + 0.3)):
                m.coin(x + dx, above)
        elif kind == "magnet":
            m.pick_up("MagnetBonus", x, 1.0)
            for k in range(int(args[0])):
                m.coin(x + 3 + (k // 2) * 0.8, 0.6 + (k % 2) * 1.6)
            x += int(args[0]) / 2 * 0.8
        elif kind == "box":
            box_kind, properties, size = boxes.pop(args[0])
            m.pick_up(box_kind, x, 1.0, properties, size)
        x += gap
    assert not boxes, f"{level_id} places no {', '.join(boxes)} box"
    # The finish 6 m after the last thing, and ground beyond it for the end of the run.
    length = max(length, x + 6)
    m.length = length + 14
    m.add("Level", "EndLevelTrigger", length * PPM, 0, 100, BOTTOM, name="finish")
    m.ground(ground_start, length + 14)
    return m


def tileset():
    """The game's sprites as an image collection, each tile of its class."""
    tiles = [{"id": index, "image": "../Sprites/" + sprite, "imagewidth": width, "imageheight": height, "type": kind}
             for index, (kind, sprite, width, height) in enumerate(TILES)]
    return {"type": "tileset", "version": "1.10", "tiledversion": "1.10.2", "name": "Morvane",
            "tilewidth": max(t[2] for t in TILES), "tileheight": max(t[3] for t in TILES), "tilecount": len(TILES),
            "columns": 0, "margin": 0, "spacing": 0, "grid": {"orientation": "orthogonal", "width": 1, "height": 1},
            "tiles": tiles}


def project():
    """The Tiled project: the map folder and the game's object classes with their properties'
    defaults, as content/Levels/README.md gives them, so a designer picks a class from the list."""
    removal = lambda default: [{"name": "Removal", "type": "string", "propertyType": "Removal", "value": default},
                               {"name": "Delay", "type": "float", "value": 0.5},
                               {"name": "MoveTime", "type": "float", "value": 0.5},
                               {"name": "MinScale", "type": "float", "value": 0.05}]
    classes = [
        ("Ground", "#ff6b4f2a", []),
        ("Obstacle", "#ffd03030", []),
        ("Coin", "#ffffc400", [{"name": "MoveTime", "type": "float", "value": 0.5}, {"name": "MinScale", "type": "float", "value": 0.05}]),
        ("CoinsBox", "#ffc08000", [{"name": "Id", "type": "string", "value": ""}, {"name": "CoinsAmount", "type": "int", "value": 5}] + removal("Delayed")),
        ("LivesBox", "#ffe04080", [{"name": "Id", "type": "string", "value": ""}, {"name": "LivesAmount", "type": "int", "value": 1}] + removal("Delayed")),
        ("MagnetBonus", "#ff4080ff", removal("Instant")),
        ("DoubleJumpBonus", "#ff40c0a0", removal("Instant")),
        ("PromoCodeBox", "#ffa040ff", [{"name": "Id", "type": "string", "value": ""}] + removal("Delayed")),
        ("PlayerSpawnPoint", "#ff20c020", []),
        ("EndLevelTrigger", "#ff202020", []),
    ]
    types = [{"id": 1, "name": "Removal", "type": "enum", "storageType": "string", "values": ["Instant", "Delayed", "Flight"],
              "valuesAsFlags": False}]
    for number, (name, color, members) in enumerate(classes, start=2):
        types.append({"id": number, "name": name, "type": "class", "useAs": ["object", "tile"], "color": color,
                      "drawFill": True, "members": members})
    return {"automappingRulesFile": "", "commands": [], "compatibilityVersion": 1100, "extensionsPath": "extensions",
            "folders": ["Levels"], "objectTypesFile": "objecttypes.json", "properties": [], "propertyTypes": types}


def object_types():
    """The same classes for Tiled 1.8 (Debian's), which knows object types instead of classes:
    the project names this file, and Tiled 1.9 and later take the classes above."""
    project_types = project()["propertyTypes"]
    types = []
    for item in project_types:
        if item["type"] != "class":
            continue
        properties = [{"name": m["name"], "type": m["type"], "value": m["value"]} for m in item["members"]]
        types.append({"name": item["name"], "color": item["color"], "properties": properties})
    return types


OUT.mkdir(parents=True, exist_ok=True)
(OUT / TILESET).write_text(json.dumps(tileset(), indent=1) + "\n", encoding="utf-8")
(OUT.parent / "Morvane.tiled-project").write_text(json.dumps(project(), indent=1) + "\n", encoding="utf-8")
(OUT.parent / "objecttypes.json").write_text(json.dumps(object_types(), indent=1) + "\n", encoding="utf-8")
wanted = sys.argv[2:] or list(LEVELS)
for level_id in wanted:
    path = OUT / f"{level_id}.tmj"
    path.write_text(json.dumps(level(level_id).tmj(), indent=1, ensure_ascii=False) + "\n", encoding="utf-8")
