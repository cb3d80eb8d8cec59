#!/usr/bin/env python3
"""Writes the ready-made player trucks, the battle quest's first player truck and its first
opponent. The JSON files beside this script (and in ../Player_Battle_datas, ../Enemy_Battle) are
what the game reads; run this after changing a design below.

A design lists (type, x, y) cells; the body's entry marks its cell. Every part touches the body
through its neighbours, weapons face right (the enemy's side), and wheels hang under the chassis.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.dirname(HERE)

TYPES = {"Body": 0, "Wheel": 1, "Gun": 2, "Block": 3, "Shield": 4, "Spear": 5, "FireGun": 6,
         "ShortCircularSaw": 7, "Excavator": 8, "Wheel_2": 9, "LongCircularSaw": 10, "Shield_2": 11,
         "MiniGun": 13, "Laser": 14, "Rocket": 15, "Nos": 16, "ArtilleryGun": 17, "Harpoon": 18,
         "TeslaGun": 19, "Track": 20, "Hammer": 21, "Shotgun": 22, "Blazer": 23}

# Where a part sent back from the grid flies: the strip of cards under the regular grid.
STRIP_POINT = {"x": 3, "y": -4.5, "z": 0}

PRESETS = [
    ("Starter", [("Body", 2, 2), ("Block", 1, 2), ("Block", 3, 2), ("Wheel", 1, 1), ("Wheel", 3, 1),
                 ("Gun", 3, 3)]),
    ("Long Chassis", [("Body", 2, 2), ("Block", 1, 2), ("Block", 3, 2), ("Block", 4, 2), ("Wheel", 1, 1),
                      ("Wheel", 4, 1), ("Gun", 4, 3)]),
    ("Four Wheeler", [("Body", 2, 2), ("Block", 0, 2), ("Block", 1, 2), ("Block", 3, 2), ("Block", 4, 2),
                      ("Wheel", 0, 1), ("Wheel", 1, 1), ("Wheel", 3, 1), ("Wheel", 4, 1), ("Gun", 4, 3)]),
    ("Shield Rammer", [("Body", 2, 2), ("Block", 1, 2), ("Block", 3, 2), ("Wheel", 1, 1), ("Wheel", 3, 1),
                       ("Shield", 4, 2), ("Gun", 2, 3)]),
    ("Saw Cutter", [("Body", 2, 2), ("Block", 1, 2), ("Block", 3, 2), ("Wheel", 1, 1), ("Wheel", 3, 1),
                    ("ShortCircularSaw", 4, 2), ("Gun", 3, 3)]),
    ("Tracked Tank", [("Body", 2, 2), ("Block", 1, 2), ("Block", 3, 2), ("Block", 4, 2), ("Track", 1, 1),
                      ("Track", 3, 1), ("Gun", 3, 3), ("Rocket", 4, 3)]),
    ("Spear Charger", [("Body", 2, 2), ("Nos", 0, 2), ("Block", 1, 2), ("Block", 3, 2), ("Block", 4, 2),
                       ("Wheel_2", 1, 1), ("Wheel_2", 4, 1), ("Spear", 5, 2), ("MiniGun", 3, 3)]),
    ("Laser Fortress", [("Body", 2, 2), ("Block", 0, 2), ("Block", 1, 2), ("Block", 3, 2), ("Block", 4, 2),
                        ("Wheel", 0, 1), ("Wheel", 1, 1), ("Wheel", 3, 1), ("Wheel", 4, 1), ("Shield_2", 5, 2),
                        ("Laser", 4, 3), ("Gun", 1, 3)]),
    ("Hammer Time", [("Body", 2, 2), ("Block", 1, 2), ("Block", 3, 2), ("Block", 4, 2), ("Block", 2, 3),
                     ("Track", 1, 1), ("Track", 3, 1), ("Hammer", 5, 2), ("Shotgun", 4, 3), ("Rocket", 2, 4)]),
    ("Battle Wagon", [("Body", 2, 2), ("Block", 0, 2), ("Block", 1, 2), ("Block", 3, 2), ("Block", 4, 2),
                      ("Wheel_2", 0, 1), ("Wheel", 1, 1), ("Wheel", 3, 1), ("Wheel_2", 4, 1), ("Shield", 5, 2),
                      ("LongCircularSaw", 4, 3), ("ArtilleryGun", 1, 3), ("Nos", 2, 3)]),
]

# The battle quest's player truck for its first opponent, on the quest's 10 x 8 grid.
QUEST_TRUCK = [("Body", 4, 3), ("Block", 2, 3), ("Block", 3, 3), ("Block", 5, 3), ("Block", 6, 3),
               ("Wheel", 2, 2), ("Wheel", 3, 2), ("Wheel", 5, 2), ("Wheel", 6, 2), ("Shield", 7, 3),
               ("Gun", 6, 4), ("Rocket", 3, 4)]

# The first battle-quest opponent: an Iron truck facing left, its weapons at the front (left).
QUEST_ENEMY = [("Spear", 0, 1), ("Block", 1, 1), ("Block", 2, 1), ("Body", 3, 1), ("Block", 4, 1),
               ("Wheel", 1, 0), ("Wheel", 2, 0), ("Wheel", 4, 0), ("Shield", 0, 2), ("Gun", 1, 2),
               ("Gun", 4, 2)]


def vec(x, y, z=0):
    return {"x": x, "y": y, "z": z}


def default_panel():
    with open(os.path.join(CONTENT, "Panels", "DefaultPanel.json")) as f:
        return json.load(f)["PanelButtonsData"]


def column_order(cells):
    """Entries as a save lists them: column by column from the left, bottom to top."""
    return sorted(cells, key=lambda c: (c[1], c[2]))


def inventory_for(cells):
    """The default inventory with the preset's types owned and its parts taken off the counts."""
    panel = default_panel()
    used = {}
    for t, _, _ in cells:
        if t != "Body":
            used[t] = used.get(t, 0) + 1
    for entry in panel:
        n = used.get(entry["Name"], 0)
        if n:
            entry["IsActiveOnPanel"] = True
            entry["MaxItemsCount"] = max(entry["MaxItemsCount"], n)
        entry["CurrentItemsCount"] = entry["MaxItemsCount"] - n
    return panel


def card_indices(panel):
    """Strip position of each owned type: the cards follow the inventory's order."""
    cards = [e["Name"] for e in panel if e["IsActiveOnPanel"]]
    return {name: i for i, name in enumerate(cards)}


def build(cells, panel):
    cards = card_indices(panel)
    data = []
    for t, x, y in column_order(cells):
        data.append({"ItemType": TYPES[t], "LevelType": 0, "GridPoint": vec(x + 0.5, y + 0.5),
                     "Rotation": {"x": 0, "y": 0, "z": 0, "w": 1}, "StartPoint": STRIP_POINT,
                     "UIIndex": cards.get(t, 0)})
    return {"HasData": True, "Data": data}


def write(path, record):
    with open(path, "w") as f:
        json.dump(record, f, indent=1)
        f.write("\n")


def main():
    for n, (name, cells) in enumerate(PRESETS, start=1):
        panel = inventory_for(cells)
        write(os.path.join(HERE, f"{n}_player.json"),
              {"name": name, "PlayerItems": build(cells, panel), "Panel": {"HasData": True, "Data": panel}})

    quest_panel = inventory_for(QUEST_TRUCK)
    write(os.path.join(CONTENT, "Player_Battle_datas", "Player_1_game_data.json"),
          {"GridData": build(QUEST_TRUCK, quest_panel),
           "GridSize": {"Width": 10, "Height": 8, "CameraOrtoSize": 13, "CameraPos": vec(5, -1.218, -10),
                        "HasData": True}})

    parts = [{"ItemType": TYPES[t], "LevelType": 1, "GridPoint": vec(x + 0.5, y + 0.5),
              "LocalEulerRotation": vec(0, 0, 0), "LocalScale": vec(1, 1, 1)} for t, x, y in QUEST_ENEMY]
    enemy = {"Name": "Battle Enemy 1", "ID": 1, "EnemyName": "Daily Brawler", "EnemyPrefab": "",
             "EnemySprite": "", "IsBossLevel": False, "IsBonusLevel": False,
             "PrefabData": {"StartPoint": vec(0, 0, 0), "LocalEulerRot": vec(0, 0, 0), "LocalScale": vec(1, 1, 1),
                            "EnemyGameItems": parts}}
    write(os.path.join(CONTENT, "Enemy_Battle", "1_battle_enemy.json"), {"Enemies": [enemy]})


if __name__ == "__main__":
    main()
