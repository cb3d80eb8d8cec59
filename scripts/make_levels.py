#!/usr/bin/env python3
"""Writes the default level database, content/Databases/LevelDatabase.json.

    scripts/make_levels.py [--check]

Eight chapters of ten levels cover levels 1 to 80, bottom to top on the map. The level of number n
loads enemy n: the enemy records are made for their level (make_enemies.py), so bosses stand on
slot 9 and bonus opponents on slot 4, and each level's opponent is a little stronger than the one
before. Each chapter has two coin bags and two items boxes on its path; the boxes give the parts in
the order the player meets them. Trap sets come later: none are written.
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
        "SpecialLevelsData": [],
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
