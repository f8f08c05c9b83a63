#!/usr/bin/env python3
# Writes the menu scenes (Menu, MenuTA, ScoreScreen) of content/scenes/ and the
# test menu tests/content/scenes/test_menus_all_levels.json.
# python3 tools/menus/gen_menus.py [--out DIR]
# With --out the scenes go into DIR/scenes/ and the test menu into DIR/fixtures/scenes/.
import argparse
import json
import os
import re
import sys

sys.dont_write_bytecode = True
# The output folders and the list of levels come from the level generator's library.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "levels"))

import levels  # noqa: E402
from lib import output  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pictures  # noqa: E402

def rect(anchor=(0.5, 0.5), pivot=None, offset=(0, 0), size=(100, 30), stretch=False, order=None):
    pivot = pivot or anchor
    r = {"type": "ScreenRect"}
    if stretch:
        r["stretch"] = True
    else:
        r.update(anchor=[anchor[0], anchor[1], 0], pivot=[pivot[0], pivot[1], 0],
                 offset=[offset[0], offset[1], 0], size=[size[0], size[1], 0])
    if order is not None:
        r["order"] = order
    return r

def image(color):
    return {"type": "Image", "color": list(color)}

def label(text, size=24, color=(1, 1, 1, 1), align="center", shadow=False):
    c = {"type": "Label", "text": text, "font_size": size, "color": list(color), "align": align}
    if shadow:
        c["shadow"] = [0, 0, 0, 0.7]
    return c

def obj(name, comps, children=None, active=True, layer="UI"):
    o = {"name": name, "layer": layer}
    if not active:
        o["active"] = False
    o["components"] = comps
    if children:
        o["children"] = children
    return o

def binding(target, comp, op):
    return {"target": target, "component": comp, "operation": op}

GREY = (0.35, 0.35, 0.38, 1)
INK = (0.10, 0.12, 0.18, 1)
SKY = (0.13, 0.17, 0.25, 1)
PALE = (0.92, 0.94, 0.98, 1)

STAGES = ["EF21", "EF22", "EF23", "EF24", "EF31", "EF32", "EF33", "EF41", "EF42", "EF43", "EF51", "EF52"]
THEMES = ["Farm", "River", "Town", "Wind", "Solar", "Power", "Storm", "Coast", "County", "Airfield", "Finale",
          "Free roam"]

# The menu is laid out to fit a 4:3 screen (960 by 720 of the 720-pixel-high
# pixels the HUD is laid out in), centred on wider ones: the tornado's
# picture on the left, the 4 by 3 grid of level tiles beside it, and the
# bottom row of buttons, none overlapping another.
TILE = (140, 105)
TILE_STEP = (152, 118)
GRID = (3 * TILE_STEP[0] + TILE[0], 2 * TILE_STEP[1] + TILE[1])
PICTURE_PANEL = (320, 420)
BODY = PICTURE_PANEL[0] + 16 + GRID[0]  # the picture and the grid side by side, centred


def level_tile(k):
    """A level's button: a picture of the level (levels that are built), greyed until
    the menu lights it, its number on top and its theme on a strip below."""
    col, row = (k - 1) % 4, (k - 1) // 4
    w, h = TILE
    face = image(GREY)
    if k in levels.numbers():
        face["texture"] = pictures.level_picture(k)
        face["desaturate"] = True
    return obj(STAGES[k - 1], [
        rect(anchor=(0, 0), pivot=(0, 0), offset=(col * TILE_STEP[0], row * TILE_STEP[1]), size=(w, h)),
        face,
        # Locked until the menu lights it.
        {"type": "Button", "enabled": False,
         "onClick": binding("MenuControl", "MenuControl", "Level%dstart" % k)},
    ], [
        obj("Number", [rect(anchor=(0, 0), pivot=(0, 0), offset=(8, 2), size=(60, 46)),
                       label(str(k), 36, PALE, "left", shadow=True)]),
        obj("ThemeStrip", [rect(anchor=(0.5, 1), pivot=(0.5, 1), offset=(0, 0), size=(w, 28)),
                           image((0.05, 0.07, 0.12, 0.6))], [
            obj("Theme", [rect(anchor=(0.5, 0.5), size=(w - 10, 26)), label(THEMES[k - 1], 19, PALE)])]),
    ])


def tornado_pictures():
    """The menu's tornado pictures, one per stage group, each a picture the
    game rendered with its stage written under it; the menu shows one."""
    out = []
    for i, (name, stage) in enumerate(pictures.TORNADO_STAGES):
        out.append(obj(name, [rect(stretch=True)], [
            obj("Picture", [rect(anchor=(0.5, 0), pivot=(0.5, 0), offset=(0, 10), size=pictures.TORNADO_SIZE),
                            dict(image((1, 1, 1, 1)), texture=pictures.tornado_picture(stage))]),
            obj("Caption", [rect(anchor=(0.5, 1), offset=(0, -4), size=(260, 36)), label(stage, 26, PALE, shadow=True)]),
        ], active=i == 0))
    return out

def button(name, text, anchor, offset, size, color, click, extra=None, children=None, text_color=PALE):
    return obj(name, [rect(anchor=anchor, offset=offset, size=size), image(color),
                      {"type": "Button", "onClick": click}] + (extra or []),
               [obj("Text", [rect(anchor=(0.5, 0.5), size=(size[0] - 10, 30)), label(text, 22, text_color)])] + (children or []))

def settings_button(canvas):
    """The button that opens the settings panel, in the middle of the bottom bar."""
    return button("Settings", "Settings", (0.5, 1), (BOTTOM["Settings"], -24), (160, 52), (0.26, 0.32, 0.44, 1),
                  binding(canvas + "/Settings", "PanelSwitch", "Press"),
                  extra=[{"type": "PanelSwitch", "Show": [canvas + "/SettingsBackdrop", canvas + "/SettingsPanel"]}])


def settings_backdrop():
    """Shown with the settings panel, under it: dims the whole menu, so nothing
    behind the panel shows through or reads as part of it."""
    return obj("SettingsBackdrop", [rect(anchor=(0.5, 0.5), size=(6000, 4000)), image((0.02, 0.03, 0.06, 0.78))],
               active=False)

def settings_panel(canvas):
    """Volume, fullscreen, render quality, music volume, frame cap and the
    window's size, each a row of buttons bound to the panel's SettingsPanel
    component, which stores the change at once; then the steering keys and the
    pause key, each a button that waits for the key to bind."""
    path = canvas + "/SettingsPanel"
    def op(name):
        return binding(path, "SettingsPanel", name)
    def row(name, caption, y, children):
        return obj(name, [rect(anchor=(0.5, 0), offset=(0, y), size=(520, 56))],
                   [obj("Caption", [rect(anchor=(0, 0.5), pivot=(0, 0.5), offset=(10, 0), size=(200, 40)),
                                    label(caption, 26, PALE, "left")])] + children)
    def step(name, text, x, operation):
        return button(name, text, (0.5, 0.5), (x, 0), (56, 48), (0.85, 0.85, 0.88, 1), op(operation),
                      text_color=INK)
    def value(name, text, x):
        return obj(name, [rect(anchor=(0.5, 0.5), offset=(x, 0), size=(130, 40)), label(text, 26, PALE)])
    # One row every 62 px from the title down.
    def y(i):
        return 76 + 62 * i
    rows = [
        row("VolumeRow", "Volume", y(0), [step("Down", "-", 20, "VolumeDown"), value("Value", "100%", 110),
                                          step("Up", "+", 200, "VolumeUp")]),
        row("FullscreenRow", "Fullscreen", y(1), [
            button("Toggle", "Off", (0.5, 0.5), (110, 0), (236, 48), (0.85, 0.85, 0.88, 1), op("FullscreenToggle"),
                   text_color=INK)]),
        row("QualityRow", "Quality", y(2), [step("Down", "-", 20, "QualityDown"), value("Value", "High", 110),
                                            step("Up", "+", 200, "QualityUp")]),
        # The music's own volume, and the frame cap where the display does not pace the frames.
        row("MusicRow", "Music", y(3), [step("Down", "-", 20, "MusicDown"), value("Value", "100%", 110),
                                        step("Up", "+", 200, "MusicUp")]),
        row("FrameCapRow", "Frame cap", y(4), [step("Down", "-", 20, "FrameCapDown"), value("Value", "60", 110),
                                               step("Up", "+", 200, "FrameCapUp")]),
        row("WindowRow", "Window", y(5), [step("Down", "-", 20, "WindowSmaller"), value("Value", "1280 x 720", 110),
                                          step("Up", "+", 200, "WindowLarger")]),
        # In the order the keys sit on the keyboard: W A S D.
        row("KeysRow", "Steering keys", y(6), [step("Forward", "W", 20, "RebindForward"),
                                               step("Left", "A", 80, "RebindLeft"),
                                               step("Back", "S", 140, "RebindBack"),
                                               step("Right", "D", 200, "RebindRight")]),
        row("PauseRow", "Pause key", y(7), [step("Pause", "P", 20, "RebindPause")]),
    ]
    sound_fields = {"MusicText": path + "/MusicRow/Value", "FrameCapText": path + "/FrameCapRow/Value"}
    close = button("Close", "Close", (0.5, 1), (0, -24), (200, 52), (0.85, 0.85, 0.88, 1),
                   binding(path + "/Close", "PanelSwitch", "Press"),
                   extra=[{"type": "PanelSwitch", "Hide": [path, canvas + "/SettingsBackdrop"]}], text_color=INK)
    return obj("SettingsPanel", [
        rect(anchor=(0.5, 0.5), size=(600, 660)), image((0.12, 0.16, 0.26, 1)),
        dict({"type": "SettingsPanel", "VolumeText": path + "/VolumeRow/Value",
              "FullscreenText": path + "/FullscreenRow/Toggle/Text", "QualityText": path + "/QualityRow/Value",
              "WindowText": path + "/WindowRow/Value",
              "ForwardKeyText": path + "/KeysRow/Forward/Text", "BackKeyText": path + "/KeysRow/Back/Text",
              "LeftKeyText": path + "/KeysRow/Left/Text", "RightKeyText": path + "/KeysRow/Right/Text",
              "PauseKeyText": path + "/PauseRow/Pause/Text"},
             **sound_fields),
    ], [obj("Title", [rect(anchor=(0.5, 0), offset=(0, 20), size=(500, 44)), label("Settings", 34, PALE)])]
       + rows + [close], active=False)

# The bottom row's centres from the screen's middle: reset progress (190 wide),
# the extras switch (170), settings (160), privacy (150), more games (180),
# 20 apart, 930 in all.
BOTTOM = {"ResetProgress": -370, "ExtrasSwitch": -170, "Settings": 15, "Privacy": 190, "MoreGames": 375}


def extras_switch():
    """The extras switch (PlusOnOff) at the bottom, left of Settings: off, the levels
    leave out their extras (traffic, strollers, cloud shadows)."""
    return {"template": "ExtrasSwitch", "name": "ExtrasSwitch", "layer": "UI",
            "overrides": {"ScreenRect": {"anchor": [0.5, 1, 0], "pivot": [0.5, 1, 0],
                                         "offset": [BOTTOM["ExtrasSwitch"], -30, 0]}}}


def menu_scene(name, description, built):
    canvas = "Canvas"
    confirm = canvas + "/ConfirmPanel"
    grid = obj("LevelGrid", [rect(anchor=(0.5, 0.53), pivot=(0.5, 0.5),
                                  offset=(BODY / 2 - GRID[0] / 2, 0), size=GRID)],
               [level_tile(k) for k in range(1, 13)])
    tornado = obj("TornadoPicture", [rect(anchor=(0.5, 0.53), pivot=(0.5, 0.5),
                                          offset=(-BODY / 2 + PICTURE_PANEL[0] / 2, 0), size=PICTURE_PANEL),
                                     image((0.18, 0.23, 0.32, 1))], tornado_pictures())
    wipe = obj("Wipe", [
        rect(stretch=True), image((0.30, 0.10, 0.10, 1)),
        {"type": "DeleteAllPrefs", "Attention": "Empties the whole store every frame while shown."},
    ], [
        obj("Message", [rect(anchor=(0.5, 0), offset=(0, 40), size=(520, 60)), label("Progress deleted", 30, PALE)]),
        button("Done", "Done", (0.5, 1), (0, -40), (200, 56), (0.85, 0.85, 0.88, 1),
               binding(confirm + "/Wipe/Done", "PanelSwitch", "Press"),
               extra=[{"type": "PanelSwitch", "Hide": [confirm + "/Wipe", confirm], "Scene": name}],
               text_color=INK),
    ], active=False)
    panel = obj("ConfirmPanel", [rect(anchor=(0.5, 0.5), size=(600, 260)), image((0.22, 0.12, 0.12, 1))], [
        obj("Question", [rect(anchor=(0.5, 0), offset=(0, 40), size=(560, 60)),
                         label("Delete all progress?", 30, PALE)]),
        button("Yes", "Yes", (0.3, 1), (0, -40), (180, 56), (0.80, 0.30, 0.25, 1),
               binding(confirm + "/Yes", "PanelSwitch", "Press"),
               extra=[{"type": "PanelSwitch", "Show": [confirm + "/Wipe"]}]),
        button("No", "No", (0.7, 1), (0, -40), (180, 56), (0.85, 0.85, 0.88, 1),
               binding(confirm + "/No", "PanelSwitch", "Press"),
               extra=[{"type": "PanelSwitch", "Hide": [confirm]}], text_color=INK),
        wipe,
    ], active=False)
    bottom = [
        button("ResetProgress", "Reset progress", (0.5, 1), (BOTTOM["ResetProgress"], -24), (190, 52),
               (0.55, 0.22, 0.20, 1),
               binding(canvas + "/ResetProgress", "PanelSwitch", "Press"),
               extra=[{"type": "PanelSwitch", "Show": [confirm]}]),
        button("Privacy", "Privacy", (0.5, 1), (BOTTOM["Privacy"], -24), (150, 52), (0.26, 0.32, 0.44, 1),
               binding("AppShell", "Appdontsleep", "PrivacyPo")),
        button("MoreGames", "More games", (0.5, 1), (BOTTOM["MoreGames"], -24), (180, 52), (0.26, 0.32, 0.44, 1),
               binding("AppShell", "Appdontsleep", "MoreGames")),
    ]
    # Later objects draw on top, so the confirmation panel comes last.
    canvas_obj = obj(canvas, [rect(stretch=True), image(SKY)], [
        obj("Title", [rect(anchor=(0.5, 0), offset=(0, 24), size=(700, 90)), label("TORNADO", 72, PALE)]),
        obj("Subtitle", [rect(anchor=(0.5, 0), offset=(0, 108), size=(700, 30)),
                         label("Choose a level", 22, (0.70, 0.76, 0.86, 1))]),
        tornado, grid] + bottom + [extras_switch(), settings_button(canvas), panel, settings_backdrop(),
                settings_panel(canvas)])
    # Only the buttons of levels that are built are handed to the menu, so the
    # others stay greyed and switched off whatever the progress says.
    control = obj("MenuControl", [dict({"type": "MenuControl"},
                                       **{s: canvas + "/LevelGrid/" + s for k, s in enumerate(STAGES, 1) if k in built},
                                       TOR2=canvas + "/TornadoPicture/TOR2", TOR3=canvas + "/TornadoPicture/TOR3",
                                       TOR4=canvas + "/TornadoPicture/TOR4")], layer="Default")
    shell = obj("AppShell", [{"type": "MenuShell"}, {"type": "Appdontsleep"}], layer="Default")
    return {"description": description, "objects": [control, shell, canvas_obj]}

def score_scene():
    canvas = obj("Canvas", [rect(stretch=True), image(SKY)], [
        obj("Title", [rect(anchor=(0.5, 0), offset=(0, 60), size=(700, 100)), label("Finish!", 72, PALE)]),
        # The run's time as the finish line stored it, counted up from 0.
        obj("TimeCaption", [rect(anchor=(0.5, 0.5), offset=(0, -70), size=(600, 50)), label("Your time (seconds)", 32, PALE)]),
        obj("RunTime", [rect(anchor=(0.5, 0.5), offset=(0, 10), size=(600, 110)), label("0", 96, PALE),
                        {"type": "LevelScoreTotal"}]),
        button("BackToMenu", "Back to menu", (0.5, 1), (0, -80), (280, 64), (0.85, 0.85, 0.88, 1),
               binding("ScoreShell", "LevelShell", "DoneSinking"), text_color=INK),
    ] + score_records("Canvas"))
    # The back key leaves for the level select like in a level.
    shell = obj("ScoreShell", [{"type": "LevelShell"}], layer="Default")
    return {"description": "The results of a timed run.", "objects": [shell, canvas]}

# The results screen's records: the record label (TOPSCORE: the best time with
# its holder, then this run with the player's name) between the title and the
# run's time, and the name field under the time (EnterName: its placeholder
# shows the stored name, an edit stores the typed one). Names are UTF-8,
# Chinese ones included, up to NAME_LIMIT characters.
NAME_LIMIT = 16

def score_records(canvas):
    """The record label and the name field with its caption, for the canvas `canvas`."""
    field = canvas + "/NameField"
    return [
        obj("Record", [rect(anchor=(0.5, 0), offset=(0, 160), size=(900, 90)),
                       label("", 30, (1, 0.85, 0.3, 1)), {"type": "TOPSCORE"}]),
        obj("NameCaption", [rect(anchor=(0.5, 0.5), offset=(0, 104), size=(420, 30)),
                            label("Your name", 22, (0.70, 0.76, 0.86, 1))]),
        obj("NameField", [rect(anchor=(0.5, 0.5), offset=(0, 150), size=(420, 56)), image((0.92, 0.94, 0.98, 1)),
                          {"type": "InputField", "character_limit": NAME_LIMIT, "text_label": field + "/PlayerName",
                           "placeholder_label": field + "/Placeholder"},
                          {"type": "EnterName", "Playername35": field}], [
            # A line of text as high as its rectangle, so it sits in the field's middle.
            obj("Placeholder", [rect(anchor=(0.5, 0.5), offset=(0, 2), size=(400, 34)),
                                label("Enter Name", 28, (0.45, 0.48, 0.55, 1))]),
            obj("PlayerName", [rect(anchor=(0.5, 0.5), offset=(0, 2), size=(400, 34)), label("", 28, INK)]),
        ]),
    ]

def write(path, scene):
    text = json.dumps(scene, indent=1, ensure_ascii=False)
    # Keep number lists and single components on one line each.
    text = re.sub(r"\[\s*(-?[\d.]+(?:,\s*-?[\d.]+)*)\s*\]",
                  lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)
    text = re.sub(r"\[\s*(\"[^\"\n]*\"(?:,\s*\"[^\"\n]*\")*)\s*\]",
                  lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)
    output.write_text(path, text + "\n")

def main():
    parser = argparse.ArgumentParser(description="Writes the menu scenes and the test menu.")
    output.add_argument(parser)
    output.use(parser.parse_args().out)
    # The levels the level generator builds (one module each) get their buttons.
    built = set(levels.numbers())
    write(output.content_path("scenes", "Menu.json"),
          menu_scene("Menu", "The level select, shown at start-up and after a clock overrun.", built))
    write(output.content_path("scenes", "MenuTA.json"),
          menu_scene("MenuTA", "The level select that levels return to after a mission.", built))
    # A test menu with all twelve levels handed over, for the lighting rules.
    write(output.fixture_path("scenes", "test_menus_all_levels.json"),
          menu_scene("test_menus_all_levels", "The level select with every level's button handed to the menu.",
                     set(range(1, 13))))
    write(output.content_path("scenes", "ScoreScreen.json"), score_scene())

if __name__ == "__main__":
    main()
