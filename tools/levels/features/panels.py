"""The level's HUD panels and buttons, run by `ShipFeatures`: the drop-down
panel "GenralDropDown" (its label "GenText" and close button "ButtonX"),
shared with the location messages; the help panel "HELP2" with its button
and the help icon "HELP"; the lightning and cloud-shadow buttons. Also the
extras switch with its green light (`PlusOnOff`), for the menus.

The panels slide with the states of content/animations/hud.json:
"GenPopDown" / "GenPopDown2" raise the panel from under the bottom edge and
take it back down, "HELP2in" / "HELP2" bring the help panel in from the right
edge and send it back.

Placement helpers:

    panels.place(lv, text)   the panels of a level, the drop-down panel first showing `text`
    panels.extras_switch(name, anchor, offset)
                             the switch as a HUD object, for a menu scene
"""
import json

from features.weather import LIGHTNING
from lib.hud import label, ui
from lib.objects import inst, obj
from lib.output import content_path, template, write_text

# The drop-down panel waits under the bottom edge and comes up this far, to
# sit over the control hint between the steering controls (clear of them on
# a 4:3 screen too, so a little right of the middle), away from the clock and
# from the funnel in the middle of the view.
DROP = (440, 64)
DROP_AT = 64  # from the middle, rightwards
DROP_BY = 58 + DROP[1]
# The help panel comes in from the right edge under the buttons there, above
# the forward arrow.
HELP_SIZE = (430, 252)  # nine lines of 18 px, clear of the forward arrow below
HELP_TOP = 204
HELP_IN = HELP_SIZE[0] + 24

PANEL = [0.05, 0.07, 0.12, 0.78]
BUTTON = [0.10, 0.13, 0.20, 0.80]
GOLD = (1, 0.85, 0.3, 1)

# KeyHelp puts in the keys as the player has bound them.
HELP_TEXT = ("Steer the tornado with the arrows\n(or {forward} {left} {back} {right}); hold them down.\n"
             "Wreck what the goals ask for\nbefore the clock runs out.\n"
             "Damage grows it from EF2 to EF5.\n"
             "Bolt: strike lightning.  Shade:\nhide or show the cloud shadows.\n"
             "{pause}: pause   F3: frame times\nF5: reload   F11: fullscreen   Escape: menu")
DEFAULT_KEYS = {"forward": "W", "left": "A", "back": "S", "right": "D", "pause": "P"}


def press(operation, target=".", component="ShipFeatures"):
    return {"type": "Button", "onClick": {"target": target, "component": component, "operation": operation}}


def button(name, anchor, pivot, offset, size, text, operation, font=22, children=None):
    return ui(name, anchor, pivot, offset, size,
              [{"type": "Image", "color": BUTTON}, label(text, font, (1, 1, 1, 0.95), "center"), press(operation)],
              children=children)


def drop_down():
    close = button("ButtonX", (1, 0.5), (1, 0.5), (-6, 0), (34, 34), "X", "MinimizeGenral", 22)
    # One line of text, centred in the panel (a label's text hangs from its top).
    text = ui("GenText", (0.5, 0.5), (0.5, 0.5), (-14, 2), (DROP[0] - 70, 36),
              [label("", 30, GOLD, "center")])
    return ui("GenralDropDown", (0.5, 1), (0.5, 0), (DROP_AT, 0), DROP,
              [{"type": "Image", "color": PANEL}, {"type": "Animator"}], children=[text, close], order=5)


def help_panel():
    body = ui("HelpText", (0, 0), (0, 0), (18, 46), (HELP_SIZE[0] - 36, HELP_SIZE[1] - 60),
              [label(HELP_TEXT.format(**DEFAULT_KEYS), 18, (1, 1, 1, 0.95)),
               {"type": "KeyHelp", "Text": HELP_TEXT}])
    title = ui("HelpTitle", (0, 0), (0, 0), (18, 10), (HELP_SIZE[0] - 36, 32), [label("Help", 26, GOLD)])
    # Pressing the panel closes it too.
    return ui("HELP2", (1, 0), (0, 0), (0, HELP_TOP), HELP_SIZE,
              [{"type": "Image", "color": PANEL}, {"type": "Animator"}, press("HELP")],
              children=[title, body], order=6)


def write_templates():
    # A row under the HUD's camera view buttons (top right, 66 to 110 px down).
    buttons = [
        button("HelpButton", (1, 0), (1, 0), (-18, 118), (52, 44), "?", "HELP", 30),
        button("LightningButton", (1, 0), (1, 0), (-78, 118), (76, 44), "Bolt", "Lightning"),
        button("CloudButton", (1, 0), (1, 0), (-162, 118), (84, 44), "Shade", "CornFields"),
        # The help icon: a reminder of where help is, shown a while after the
        # panel was closed by hand.
        ui("HELP", (1, 0), (1, 0), (-18, 168), (150, 30),
           [{"type": "Image", "color": [0.95, 0.75, 0.2, 0.9]},
            label("help is here ^", 18, (0.1, 0.08, 0.02, 1), "center")]),
    ]
    root = obj("LevelPanels", layer="UI", comps=[
        {"type": "ScreenRect", "stretch": True},
        {"type": "ShipFeatures", "projectile": LIGHTNING, "coolDown": 3, "onoff": True, "onoff2": True}],
        children=[drop_down(), help_panel()] + buttons)
    template("LevelPanels", root)
    write_slides()
    template("ExtrasSwitch", extras_switch("ExtrasSwitch", (0.5, 0.5), (0, 0)))


def write_slides():
    """content/animations/hud.json: the panels' slide states."""
    def slide(a, b, seconds):
        return {"tweens": [{"property": "position", "from": a, "to": b, "duration": seconds}]}
    states = {
        "GenPopDown": slide([0, 0, 0], [0, -DROP_BY, 0], 0.45),
        "GenPopDown2": slide([0, -DROP_BY, 0], [0, 0, 0], 0.45),
        "HELP2in": slide([0, 0, 0], [-HELP_IN, 0, 0], 0.4),
        "HELP2": slide([-HELP_IN, 0, 0], [0, 0, 0], 0.4),
    }
    text = "{\n" + ",\n".join("  %s: %s" % (json.dumps(k), json.dumps(v)) for k, v in states.items()) + "\n}\n"
    write_text(content_path("animations", "hud.json"), text)


def extras_switch(name, anchor, offset):
    """The extras switch: a button flipping "PLUSSS", its green light on while it is on."""
    light = ui("Greenlight", (0, 0.5), (0, 0.5), (10, 0), (22, 22), [{"type": "Image", "color": [0.3, 0.95, 0.4, 1]}])
    return ui(name, anchor, (0.5, 0.5), offset, (170, 40),
              [{"type": "Image", "color": BUTTON},
               {"type": "PlusOnOff", "Greenlight": "Greenlight", "OnOff1": True},
               press("OnOff", ".", "PlusOnOff")],
              # The caption on a row of its own, centred on the button as the menu's other captions are.
              children=[light, ui("Text", (0.5, 0.5), (0.5, 0.5), (12, 0), (130, 30),
                                  [label("Extras", 22, (1, 1, 1, 0.95), "center")])])


def place(lv, text=""):
    """The panels of a level. The drop-down panel shows `text` when it first drops
    1 s after the start (the level's task, in a word or two)."""
    overrides = {"GenralDropDown/GenText/Label": {"text": text}} if text else None
    lv.deco(inst("LevelPanels", "LevelPanels", [0, 0, 0], overrides=overrides))
