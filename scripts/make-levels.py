#!/usr/bin/env python3
"""Writes the first versions of the level maps as Tiled maps (JSON, .tmj) into content/Levels,
following content/Levels/README.md: ground with gaps (a pit at the bottom of each), obstacles,
coin rows and arcs, a coins box and a lives box, magnet and double-jump pick-ups, the spawn
point, the finish and the promo code box. Designers take the maps on from here in Tiled; run
this again only to start a level over. The outputs are committed."""
import json
import pathlib
import random
import sys

OUT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "content/Levels")

PPM = 100            # pixels per metre
TILE = 40            # grid of the map in Tiled
ROWS = 27            # 1080 pixels: the height of the view, centred on y = 0
GROUND_TOP = 840     # pixels from the top: 3 m below the middle of the view
BOTTOM = ROWS * TILE
SPAWN_X = 10         # metres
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
# Levels a stage has; a level's step counts on across the stages, and the difficulty with it.
STAGES = {1: 6, 2: 6, 3: 6}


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


def level(stage, number):
    """A level of the stage: longer, busier, with wider gaps and higher rocks the further along
    it is."""
    rng = random.Random(f"{stage}-{number}")
    step = sum(STAGES[s] for s in STAGES if s < stage) + number       # 1 to 18
    length = 60 + 8 * step
    # A jump clears a rock of 1 m by half a metre; the last rocks leave a fifth of that.
    rock = min(1.0 + 0.025 * (step - 1), 1.35)
    m = Map(length)
    m.add("Level", "PlayerSpawnPoint", SPAWN_X * PPM, GROUND_TOP - 70, 0, 0, name="spawn", point=True)
    finish = length - 5
    m.add("Level", "EndLevelTrigger", finish * PPM, 0, 100, BOTTOM, name="finish")

    # What comes along the way, one event every 7 to 9 metres after a calm start.
    events = ["coins", "obstacle", "coins", "gap", "arc", "obstacle", "coins", "gap"]
    if stage >= 2:
        events.insert(3, "platform")
    if stage >= 3:
        events.insert(6, "high")
        events.insert(2, "tall")
    x = SPAWN_X + 8
    ground_start = 0
    # The boxes and pick-ups every level has, placed after coin rows where the way is clear; what
    # finds no place on the way waits on the last stretch before the finish.
    boxes = [("CoinsBox", [("Id", "string", "C1"), ("CoinsAmount", "int", 5)], 80),
             ("MagnetBonus", None, 64),
             ("PromoCodeBox", [("Id", "string", "P1")], 80),
             ("LivesBox", [("Id", "string", "L1"), ("LivesAmount", "int", 1)], 80)]
    if stage >= 2:
        boxes.append(("DoubleJumpBonus", None, 64))
    i = 0
    # The last stretch is kept clear for what finds no place on the way.
    while x < finish - 18:
        event = events[i % len(events)]
        if event in ("gap", "obstacle") and i < 2 and step <= 2:
            event = "coins"
        if event == "gap":
            width = min(1.2 + 0.05 * step + rng.random() * 0.3, 2.0)
            m.ground(ground_start, x)
            m.pit(x, x + width)
            for k in range(3):
                m.coin(x + width / 2 + (k - 1) * 0.6, 1.8)
            ground_start = x + width
            x += width
        elif event == "obstacle":
            m.obstacle(x, rock)
        elif event == "tall":
            # A rock higher than a jump reaches, with the double jump that clears it on the way.
            m.pick_up("DoubleJumpBonus", x - 4, 1.0)
            m.obstacle(x, 2.4)
            for k in range(3):
                m.coin(x + (k - 1) * 0.6, 3.4)
        elif event == "high":
            # Coins high over a rock: only a jump taken late, at its top over the rock, takes them.
            m.obstacle(x, rock)
            for k in range(3):
                m.coin(x + (k - 1) * 0.6, 2.6)
        elif event == "platform":
            m.ground(ground_start, x)
            m.platform(x, x + 10, 0.5)
            for k in range(4):
                m.coin(x + 3.5 + k, 1.3)
            ground_start = x + 10
            x += 10
        elif event == "arc":
            # The magnet just before the coins over a rock: their wider pick takes the arc whole.
            magnet = next((box for box in boxes if box[0] == "MagnetBonus"), None)
            if magnet:
                boxes.remove(magnet)
                m.pick_up("MagnetBonus", x - 3, 1.0, None, magnet[2])
            m.obstacle(x, rock)
            for k, above in enumerate((1.4, 2.0, 2.2, 2.0, 1.4)):
                m.coin(x + (k - 2) * 0.7, above)
        else:
            for k in range(5):
                m.coin(x + k, 0.8)
            # The magnet waits for the coins over a rock.
            box = next((box for box in boxes if box[0] != "MagnetBonus"), None)
            if box:
                boxes.remove(box)
                kind, properties, size = box
                m.pick_up(kind, x + 6, 1.0, properties, size)
        x += 7 + rng.random() * 2
        i += 1
    for k, (kind, properties, size) in enumerate(boxes):
        m.pick_up(kind, finish - 9 + 1.5 * k, 1.0, properties, size)
    m.ground(ground_start, length + 10)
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
            "folders": ["Levels"], "properties": [], "propertyTypes": types}


OUT.mkdir(parents=True, exist_ok=True)
(OUT / TILESET).write_text(json.dumps(tileset(), indent=1) + "\n", encoding="utf-8")
(OUT.parent / "Morvane.tiled-project").write_text(json.dumps(project(), indent=1) + "\n", encoding="utf-8")
for stage, count in STAGES.items():
    for number in range(1, count + 1):
        path = OUT / f"{stage}-{number}.tmj"
        path.write_text(json.dumps(level(stage, number).tmj(), indent=1, ensure_ascii=False) + "\n", encoding="utf-8")
