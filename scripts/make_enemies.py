#!/usr/bin/env python3
"""Writes the level opponents, content/Enemy_Databases/{id}_enemy.json for ids 0 to 110.

    scripts/make_enemies.py [--check]

Each record is drawn from the rules below, the same every run. Parts stand on the cells of the
player's grid (cell centres, the bottom row at y 0.5), facing left: the body at the right end of
the chassis row, wheels or tracks in the row under it, contact weapons at the front (left) end and
guns on the roof. Every record is checked before it is written: one body, a part on no cell twice,
every part joined to the body through cells that share a side, and a drive under the body.
--check only compares the files with what would be written.
"""
import argparse
import json
import os
import random
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "content", "Enemy_Databases")
LAST_ID = 110
GRID = 6  # cells along x and y a record may use, as on the regular build grid

TYPES = {
    "Body": 0, "Wheel": 1, "Gun": 2, "Block": 3, "Shield": 4, "Spear": 5, "FireGun": 6,
    "ShortCircularSaw": 7, "Excavator": 8, "Wheel_2": 9, "LongCircularSaw": 10, "Shield_2": 11,
    "BonusBox": 12, "MiniGun": 13, "Laser": 14, "Rocket": 15, "Nos": 16, "ArtilleryGun": 17,
    "Harpoon": 18, "TeslaGun": 19, "Track": 20, "Hammer": 21, "Shotgun": 22, "Blazer": 23,
}
PLASTIC, IRON, GOLD, DIAMOND = 0, 1, 2, 3
# Cells a part covers besides its own, in its own frame (all parts stand unturned here).
EXTRA_CELLS = {"Track": [(1, 0)], "LongCircularSaw": [(1, 0)]}

# The first enemy id that may carry a part type: the player has the type some levels before.
# Wheel, Gun and Block are on the starting strip and the saw comes with the first lessons; the
# others follow the new-part unlock order, about one every three won levels.
FIRST_ID = {
    "Body": 0, "Block": 0, "Wheel": 0, "ShortCircularSaw": 1, "Gun": 3, "Shield": 7, "Spear": 12,
    "FireGun": 16, "Wheel_2": 18, "Excavator": 22, "LongCircularSaw": 26, "Shield_2": 29,
    "MiniGun": 32, "Track": 34, "Laser": 37, "Rocket": 41, "Nos": 44, "ArtilleryGun": 47,
    "Hammer": 52, "Harpoon": 56, "Shotgun": 62, "Blazer": 66, "TeslaGun": 72,
}
FRONT_WEAPONS = ["ShortCircularSaw", "Spear", "FireGun", "Excavator", "LongCircularSaw", "Hammer",
                 "Harpoon", "Blazer"]
ROOF_WEAPONS = ["Gun", "MiniGun", "Laser", "Rocket", "ArtilleryGun", "Shotgun", "TeslaGun"]
BOSS_TEMPLATES = {10: "Boss1", 20: "Boss2", 30: "Boss1", 40: "Boss2"}

BONUS_NAMES = ["Piggy Bank", "Coin Crate", "Treasure Trolley", "Jackpot Jalopy", "Loot Wagon",
               "Money Mule", "Cash Cart", "Penny Pincher", "Bling Box", "Fortune Float", "Gold Rush Gus"]
BOSS_NAMES = {10: "Iron Colossus", 20: "Mecha Grinder", 30: "Titan Crusher", 40: "Doom Dancer",
              50: "Warlord Wrex", 60: "Baron von Boom", 70: "Queen Carnage", 80: "The Scrap King",
              90: "Major Meltdown", 100: "Count Crankshaft", 110: "The Last Bolt"}
ADJECTIVES = ["Rusty", "Grumpy", "Sneaky", "Wobbly", "Cranky", "Shiny", "Greasy", "Turbo", "Mighty",
              "Savage", "Dizzy", "Sparky", "Bolted", "Nasty", "Furious", "Jolly", "Grim", "Wild",
              "Clanky", "Spiky", "Smoky", "Crusty", "Howling", "Chrome", "Feral"]
NOUNS = ["Bucket", "Crusher", "Rattler", "Grinder", "Scrapper", "Bulldog", "Wrecker", "Muncher",
         "Basher", "Hauler", "Chomper", "Roller", "Mauler", "Smasher", "Tincan", "Junker", "Dozer",
         "Rumbler", "Ripper", "Piston", "Gnasher"]


def is_bonus(i):
    return i % 10 == 5


def is_boss(i):
    return i >= 10 and i % 10 == 0


def record_name(i):
    # As the AutoID command writes it.
    suffix = " | Bonus" if is_bonus(i) else " | Boss" if is_boss(i) else " | Tutorial" if i == 0 else ""
    return "Enemy %d%s" % (i, suffix)


def enemy_names():
    names, used = {}, set()
    bonus = iter(BONUS_NAMES)
    for i in range(LAST_ID + 1):
        if i == 0:
            name = "Rookie Rusty"
        elif is_bonus(i):
            name = next(bonus)
        elif i in BOSS_NAMES:
            name = BOSS_NAMES[i]
        else:
            k = 0
            while True:
                name = "%s %s" % (ADJECTIVES[(i * 7 + k) % len(ADJECTIVES)], NOUNS[(i * 11 + k * 3) % len(NOUNS)])
                if name not in used:
                    break
                k += 1
        used.add(name)
        names[i] = name
    return names


class Truck:
    def __init__(self):
        self.parts = []  # (type, tier, x cell, y cell)

    def add(self, kind, tier, x, y):
        self.parts.append((kind, tier, x, y))


def allowed(kind, i):
    return FIRST_ID[kind] <= i


def pick(rng, kinds, i, exclude=()):
    """A type the player has by enemy i, the newer ones more likely."""
    choices = [k for k in kinds if allowed(k, i) and k not in exclude]
    if not choices:
        return None
    weights = [1 + FIRST_ID[k] / 10 for k in choices]
    return rng.choices(choices, weights)[0]


def tiers(strength):
    """(tier of body, chassis and drive; tier of weapons)."""
    if strength < 14:
        return PLASTIC, PLASTIC
    if strength < 20:
        return PLASTIC, IRON
    if strength < 27:
        return IRON, IRON
    if strength < 40:
        return IRON, GOLD
    if strength < 50:
        return GOLD, GOLD
    if strength < 80:
        return GOLD, DIAMOND
    return DIAMOND, DIAMOND


def first_trucks(i):
    """The tutorial and the first levels, laid out by hand: a body on two wheels, then one more part."""
    t = Truck()
    P = PLASTIC
    if i == 0:
        t.add("Body", P, 1, 1); t.add("Wheel", P, 0, 0); t.add("Wheel", P, 1, 0)
    elif i == 1:
        t.add("Body", P, 1, 1); t.add("Block", P, 0, 1); t.add("Wheel", P, 0, 0); t.add("Wheel", P, 1, 0)
    elif i == 2:
        t.add("Body", P, 1, 1); t.add("ShortCircularSaw", P, 0, 1); t.add("Wheel", P, 0, 0); t.add("Wheel", P, 1, 0)
    elif i == 3:
        t.add("Body", P, 2, 1); t.add("Block", P, 1, 1); t.add("ShortCircularSaw", P, 0, 1)
        t.add("Wheel", P, 1, 0); t.add("Wheel", P, 2, 0)
    elif i == 4:
        t.add("Body", P, 2, 1); t.add("Block", P, 1, 1); t.add("Gun", P, 1, 2)
        t.add("Wheel", P, 1, 0); t.add("Wheel", P, 2, 0)
    return t


def bonus_truck(i):
    """A body that becomes the bonus box, walled in by blocks that burst into coins."""
    t = Truck()
    base, _ = tiers(i)
    width = min(3 + i // 20, 5)
    rows = min(1 + i // 30, 3)
    body_x = width // 2
    for x in range(width):
        t.add("Body" if x == body_x else "Block", PLASTIC if x == body_x else base, x, 1)
        for y in range(2, 2 + rows):
            t.add("Block", base, x, y)
    for x in sorted({0, body_x, width - 1}):
        t.add("Wheel", base, x, 0)
    return t


def fighting_truck(i):
    rng = random.Random(1000 + i)
    # Boss levels fight a step above their chapter until the bosses stand on their own.
    strength = i + 6 if i in BOSS_TEMPLATES else i + 4 if is_boss(i) else i
    base, weapon = tiers(strength)
    t = Truck()

    width = 3 if strength < 20 else 4 if strength < 40 else 5
    front = pick(rng, FRONT_WEAPONS, i)
    front_width = 2 if front == "LongCircularSaw" else 1
    width = min(width, GRID - front_width)
    left = front_width
    body_x = left + width - 1
    roof_weapons = 1 if strength < 20 else 2 if strength < 30 else 3 if strength < 70 else 4
    high_roof = strength >= 60  # an armoured roof row with the guns above it

    # Front: one contact weapon in the chassis row, and from the third chapter another over it.
    t.add(front, weapon, 0, 1)
    if strength >= 30:
        t.add(pick(rng, FRONT_WEAPONS, i, exclude=("LongCircularSaw",)), weapon, 0, 2)
    elif strength >= 12 and allowed("Shield", i):
        t.add("Shield_2" if allowed("Shield_2", i) else "Shield", base, 0, 2)

    # Chassis: blocks, a nitro from its unlock on, the body at the back.
    nitro_x = body_x - 1 if allowed("Nos", i) and rng.random() < 0.5 else None
    for x in range(left, body_x):
        t.add("Nos" if x == nitro_x else "Block", base, x, 1)
    t.add("Body", base, body_x, 1)

    # Drive: wheels under both ends of the chassis (and its middle when long), or tracks.
    use_tracks = allowed("Track", i) and width >= 3 and rng.random() < 0.4
    wheel = "Wheel_2" if allowed("Wheel_2", i) and (strength >= 40 or rng.random() < 0.5) else "Wheel"
    if use_tracks:
        if width == 3:
            t.add(wheel, base, left, 0); t.add("Track", base, left + 1, 0)
        elif width == 4:
            t.add("Track", base, left, 0); t.add("Track", base, left + 2, 0)
        else:
            t.add("Track", base, left, 0); t.add(wheel, base, left + 2, 0); t.add("Track", base, left + 3, 0)
    else:
        columns = {3: [0, 2], 4: [0, 1, 3], 5: [0, 2, 4]}[width]
        for c in columns:
            t.add(wheel, base, left + c, 0)

    # Roof: guns over the chassis from the front, armour over the body.
    gun_row = 3 if high_roof else 2
    if high_roof:
        for x in range(left, body_x + 1):
            t.add("Block", base, x, 2)
    if strength >= 9:
        t.add("Shield_2" if high_roof and allowed("Shield_2", i) else "Block", base, body_x, gun_row)
    for n, x in enumerate(range(left, body_x)):
        if n < roof_weapons:
            t.add(pick(rng, ROOF_WEAPONS, i), weapon, x, gun_row)
        elif i % 10 >= 8:
            t.add("Block", base, x, gun_row)  # the chapter's last levels close the roof
    return t


def truck_of(i):
    if i <= 4:
        return first_trucks(i)
    if is_bonus(i):
        return bonus_truck(i)
    return fighting_truck(i)


def cells_of(kind, x, y):
    return [(x, y)] + [(x + dx, y + dy) for dx, dy in EXTRA_CELLS.get(kind, [])]


def check(i, truck):
    bodies = [p for p in truck.parts if p[0] == "Body"]
    assert len(bodies) == 1, "enemy %d: %d bodies" % (i, len(bodies))
    owner = {}
    for n, (kind, tier, x, y) in enumerate(truck.parts):
        assert allowed(kind, i), "enemy %d: %s before the player has it" % (i, kind)
        for cell in cells_of(kind, x, y):
            assert cell not in owner, "enemy %d: two parts on %s" % (i, cell)
            assert 0 <= cell[0] < GRID and 0 <= cell[1] < GRID, "enemy %d: %s off the grid" % (i, cell)
            owner[cell] = n
    _, _, bx, by = bodies[0]
    joined, todo = {owner[(bx, by)]}, [owner[(bx, by)]]
    while todo:
        kind, _, x, y = truck.parts[todo.pop()]
        for cx, cy in cells_of(kind, x, y):
            for nb in ((cx + 1, cy), (cx - 1, cy), (cx, cy + 1), (cx, cy - 1)):
                if nb in owner and owner[nb] not in joined:
                    joined.add(owner[nb])
                    todo.append(owner[nb])
    assert len(joined) == len(truck.parts), "enemy %d: parts not joined to the body" % i
    under = [p for p in truck.parts if p[3] == by - 1]
    wheels = sum(1 for p in under if p[0] in ("Wheel", "Wheel_2"))
    tracks = sum(1 for p in under if p[0] == "Track")
    assert wheels >= 2 or tracks >= 1, "enemy %d: no drive under the body" % i
    assert (bx, by - 1) in owner and truck.parts[owner[(bx, by - 1)]][0] in ("Wheel", "Wheel_2", "Track"), \
        "enemy %d: nothing drives under the body" % i


def vec(x, y, z):
    def num(v):
        return int(v) if float(v).is_integer() else v
    return {"x": num(x), "y": num(y), "z": num(z)}


def record(i, truck, name):
    items = [{"ItemType": TYPES[kind], "LevelType": tier, "GridPoint": vec(x + 0.5, y + 0.5, 0),
              "LocalEulerRotation": vec(0, 0, 0), "LocalScale": vec(1, 1, 1)}
             for kind, tier, x, y in truck.parts]
    enemy = {
        "Name": record_name(i),
        "ID": i,
        "EnemyName": name,
        "EnemyPrefab": BOSS_TEMPLATES.get(i, ""),
        "PrefabData": {"StartPoint": vec(0, 0, 0), "LocalEulerRot": vec(0, 0, 0), "LocalScale": vec(1, 1, 1),
                       "EnemyGameItems": items},
        "EnemySprite": "",
        "IsBossLevel": is_boss(i),
        "IsBonusLevel": is_bonus(i),
    }
    return json.dumps({"Enemies": [enemy]}, indent=1) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare the files, write nothing")
    args = parser.parse_args()
    names = enemy_names()
    os.makedirs(OUT, exist_ok=True)
    stale = []
    for i in range(LAST_ID + 1):
        truck = truck_of(i)
        check(i, truck)
        text = record(i, truck, names[i])
        path = os.path.join(OUT, "%d_enemy.json" % i)
        if args.check:
            with open(path, encoding="utf-8") as f:
                if f.read() != text:
                    stale.append(path)
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if stale:
        print("out of date: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
