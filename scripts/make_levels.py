#!/usr/bin/env python3
"""Writes the default level database, content/Databases/LevelDatabase.json.

    scripts/make_levels.py [--check]

Eight chapters of ten levels cover levels 1 to 80, bottom to top on the map. The level of number n
loads enemy n: the enemy records are made for their level (make_enemies.py), so bosses stand on
slot 9 and bonus opponents on slot 4, and each level's opponent is a little stronger than the one
before. Each chapter has two coin bags and two items boxes on its path; the boxes give the parts in
the order the player meets them. A handful of levels per chapter carry a trap set (TRAP_SETS): the
chapter's own hazard first (ice on the docks, mud in the marsh), more traps further up the map, a
level without thorn walls in most chapters. The play scripts' levels (1 to 4, 12), the bonus levels
and the boss levels, whose arena hides the stage, stay plain.
--check only compares the file with what would be written.
"""
import argparse
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "content", "Databases", "LevelDatabase.json")
ENEMIES = os.path.join(ROOT, "content", "Enemy_Databases")

TYPES = {
    "Body": 0, "Wheel": 1, "Gun": 2, "Block": 3, "Shield": 4, "Spear": 5, "FireGun": 6,
    "ShortCircularSaw": 7, "Excavator": 8, "Wheel_2": 9, "LongCircularSaw": 10, "Shield_2": 11,
    "BonusBox": 12, "MiniGun": 13, "Laser": 14, "Rocket": 15, "Nos": 16, "ArtilleryGun": 17,
    "Harpoon": 18, "TeslaGun": 19, "Track": 20, "Hammer": 21, "Shotgun": 22, "Blazer": 23,
}
COIN_BAG, ITEMS_BOX = 0, 1
CHAPTER_NAMES = ["Scrapyard", "Dust Road", "Canyon Pass", "Frozen Docks", "Rust Marsh", "Iron Quarry",
                 "Storm Flats", "Molten Works"]
LEVELS = 10
# Parts the boxes give, two per chapter, in the order the enemies start to carry them.
BOX_PARTS = ["Shield", "Spear", "FireGun", "Wheel_2", "Excavator", "LongCircularSaw", "Shield_2", "MiniGun",
             "Track", "Laser", "Rocket", "Nos", "ArtilleryGun", "Hammer", "Harpoon", "Shotgun"]
# Slot after whose win each prize lies: never the bonus slot 4 nor the boss slot 9.
COIN_SLOTS = [1, 6]
BOX_SLOTS = [2, 7]


# Special level types and trap kinds, as the game numbers them.
NONE, LOW_GRAVITY, NO_WALLS, ZERO_GRAVITY = 0, 1, 2, 3
TRAP_LISTS = {"ramp": "RampDataList", "rocket": "RocketDataList", "ice": "IceDataList", "mud": "MudDataList",
              "spike": "SpikeDataList", "spring": "SpringDataList"}
VARIANTS = {"ramp": 4, "rocket": 1, "spring": 1, "spike": 1, "ice": 2, "mud": 3}
# A trap at a random free trap point: (kind, variant). A trap at a fixed place: (kind, variant, x).
# Fixed places are for flat traps under a truck's start place (the trap points keep clear of them):
# x = -5 under the player, 3 and 5 under the enemy.
TRAP_SETS = {
    6: (NONE, [("ramp", 0)]),
    7: (NONE, [("spike", 0)]),
    8: (NONE, [("ice", 0), ("rocket", 0, 5)]),
    9: (NONE, [("mud", 1), ("spring", 0)]),
    13: (NONE, [("ramp", 1), ("spring", 0)]),
    14: (NONE, [("spike", 0), ("ice", 1)]),
    16: (NO_WALLS, [("spike", 0), ("ramp", 3)]),
    18: (NONE, [("rocket", 0, 5), ("mud", 0)]),
    19: (NONE, [("ramp", 2), ("spike", 0), ("ice", 0)]),
    22: (NONE, [("ramp", 1), ("ramp", 2)]),
    24: (LOW_GRAVITY, [("spring", 0), ("spring", 0)]),
    26: (NONE, [("rocket", 0), ("spike", 0)]),
    28: (NO_WALLS, [("ramp", 0), ("ice", 1), ("mud", 0, -5)]),
    29: (NONE, [("rocket", 0), ("rocket", 0)]),
    32: (NONE, [("ice", 0), ("ice", 1)]),
    33: (NONE, [("ice", 0), ("spike", 0)]),
    36: (LOW_GRAVITY, [("ice", 1), ("spring", 0)]),
    37: (NONE, [("ice", 1, 3), ("ramp", 3)]),
    38: (NONE, [("ice", 0), ("rocket", 0), ("ramp", 2)]),
    42: (NONE, [("mud", 0), ("mud", 1)]),
    43: (NONE, [("mud", 2), ("spike", 0)]),
    46: (NO_WALLS, [("mud", 1), ("ramp", 1)]),
    47: (NONE, [("mud", 0, -5), ("spring", 0)]),
    48: (NONE, [("mud", 0), ("rocket", 0), ("spring", 0)]),
    52: (NONE, [("ramp", 0), ("ramp", 3), ("spike", 0)]),
    53: (NONE, [("rocket", 0, 5), ("ramp", 2)]),
    56: (ZERO_GRAVITY, [("spring", 0), ("ramp", 1)]),
    58: (NONE, [("spike", 0), ("spike", 0), ("ramp", 2)]),
    59: (NONE, [("rocket", 0), ("mud", 2), ("ramp", 0)]),
    62: (NONE, [("rocket", 0), ("rocket", 0)]),
    63: (NONE, [("spring", 0), ("ice", 1)]),
    64: (NO_WALLS, [("spring", 0), ("spike", 0)]),
    67: (LOW_GRAVITY, [("ramp", 2), ("rocket", 0)]),
    69: (NONE, [("ice", 0), ("mud", 1), ("spike", 0), ("rocket", 0)]),
    72: (NONE, [("spike", 0), ("rocket", 0), ("ramp", 3)]),
    74: (NO_WALLS, [("ice", 1), ("mud", 2), ("spring", 0)]),
    76: (NONE, [("rocket", 0, 5), ("rocket", 0), ("spike", 0)]),
    77: (NONE, [("ramp", 1), ("ramp", 2), ("spring", 0)]),
    79: (NONE, [("ramp", 0), ("spike", 0), ("mud", 0), ("rocket", 0)]),
}
PLAIN_LEVELS = {1, 2, 3, 4, 12}


def trap_set(n):
    kind, traps = TRAP_SETS[n]
    record = {"SpecialLevelNo": n, "SpecialLevelType": kind}
    record.update({name: [] for name in TRAP_LISTS.values()})
    for trap in traps:
        random_place = len(trap) == 2
        x = 0 if random_place else trap[2]
        record[TRAP_LISTS[trap[0]]].append({"ID": trap[1], "IsRandomPos": random_place,
                                            "Pos": {"x": x, "y": 0, "z": 0}})
    return record


def prize(slot, kind, part):
    return {"LevelIndex": slot, "PrizeType": kind, "PrizePanelItemType": TYPES[part], "IsDone": False}


def chapter(k):
    entry = k * LEVELS + 1
    boxes = BOX_PARTS[2 * k:2 * k + 2]
    prizes = [prize(COIN_SLOTS[0], COIN_BAG, "Block"), prize(BOX_SLOTS[0], ITEMS_BOX, boxes[0]),
              prize(COIN_SLOTS[1], COIN_BAG, "Block"), prize(BOX_SLOTS[1], ITEMS_BOX, boxes[1])]
    return {
        "ChapterName": CHAPTER_NAMES[k],
        "ChapterId": k,
        "EntryLevelNo": entry,
        "EnemIDs": list(range(entry, entry + LEVELS)),
        "BonusItem": TYPES[boxes[0]],
        "BossItem": TYPES[boxes[1]],
        "LifetimeUpgradeItems": [],
        "PrizeItems": [],
        "SpecialLevelsData": [trap_set(n) for n in range(entry, entry + LEVELS) if n in TRAP_SETS],
        "LevelsPrizeData": prizes,
    }


def check(database):
    for c in database["Chapters"]:
        ids = c["EnemIDs"]
        assert len(ids) == LEVELS, c["ChapterName"]
        assert ids[9] % 10 == 0 and ids[4] % 10 == 5, c["ChapterName"]
        for i in ids:
            assert os.path.exists(os.path.join(ENEMIES, "%d_enemy.json" % i)), i
        for p in c["LevelsPrizeData"]:
            assert p["LevelIndex"] not in (4, 9), c["ChapterName"]
        for t in c["SpecialLevelsData"]:
            n = t["SpecialLevelNo"]
            assert n % 10 not in (0, 5) and n not in PLAIN_LEVELS, n
            randoms = 0
            for kind, name in TRAP_LISTS.items():
                for r in t[name]:
                    assert 0 <= r["ID"] < VARIANTS[kind], (n, kind)
                    randoms += r["IsRandomPos"]
                    assert r["IsRandomPos"] or kind != "ramp", (n, "a ramp at a fixed place could stand under a truck")
            assert randoms <= 4, n
    order = database["ChaptersOrder"]
    assert sorted(order) == list(range(len(database["Chapters"])))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare the file, write nothing")
    args = parser.parse_args()
    chapters = [chapter(k) for k in range(len(CHAPTER_NAMES))]
    database = {"ShuffledEnemyIDList": [], "ChaptersOrder": list(range(len(chapters))), "Chapters": chapters}
    check(database)
    text = json.dumps(database, indent=1) + "\n"
    if args.check:
        with open(OUT, encoding="utf-8") as f:
            if f.read() != text:
                print("out of date: " + OUT, file=sys.stderr)
                return 1
        return 0
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
