"""The level HUD (clock, score, one line and tick per goal, the pop-up texts)
and the mission controller's Countdown component that fills it in."""
from lib import facts
from lib.objects import obj

# How the HUD line of each goal category names what it counts, after the goal
# ("/3 houses"): our wording, not the game's.
WORDS = {"House": "houses", "Barn": "barns", "Windturbine": "turbines", "SolarPanel": "solar panels",
         "Car": "cars", "PowerLine": "power lines", "fuelstation": "fuel stations", "Shed": "sheds"}


def ui(name, anchor, pivot, offset, size, comps=None, children=None, active=None, order=None):
    rect = {"type": "ScreenRect", "anchor": [anchor[0], anchor[1], 0], "pivot": [pivot[0], pivot[1], 0],
            "offset": [offset[0], offset[1], 0], "size": [size[0], size[1], 0]}
    if order is not None:
        rect["order"] = order
    return obj(name, layer="UI", comps=[rect] + (comps or []), children=children, active=active)


SHADOW = [0, 0, 0, 0.75]  # under every text over the scene, so it reads over any ground
PLATE = [0.05, 0.07, 0.12, 0.58]


def label(text, size, color=(1, 1, 1, 1), align="left", shadow=True):
    c = {"type": "Label", "text": text, "font_size": size, "color": list(color), "align": align}
    if shadow:
        c["shadow"] = SHADOW
    return c


def hud(goals, countdown):
    """The level's HUD: clock, score, one line and tick per goal, the pop-ups."""
    lines, ticks = [], []
    for i, (cat, n) in enumerate(goals):
        line, _, _, tick = facts.hud_line(cat)
        y = 44 + i * 34
        lines.append(ui(line, (0, 0), (0, 0), (42, y), (240, 30), [label("0", 24)]))
        ticks.append((tick, y))
    used_ticks = {t for t, _ in ticks}
    for cat, (line, _, _, tick) in facts.hud_categories():
        if tick not in used_ticks:
            ticks.append((tick, -100))  # never shown in this level: no goal of its kind
    tick_objs = []
    for tick, y in sorted(ticks):
        tick_objs.append(ui(tick, (0, 0), (0, 0), (10, y + 3), (24, 24),
                            [{"type": "Image", "color": [0.35, 0.9, 0.4, 1]}],
                            [ui("Mark", (0.5, 0.5), (0.5, 0.5), (0, -1), (24, 24),
                                [label("√", 22, (0.05, 0.2, 0.05, 1), "center", shadow=False)])]))
    panel_h = 52 + len(goals) * 34
    goal_panel = ui("GOALholder", (0, 0), (0, 0), (16, 84), (300, panel_h),
                    [{"type": "Image", "color": PLATE}],
                    [ui("GoalsTitle", (0, 0), (0, 0), (12, 8), (270, 28), [label("Goals", 22, (1, 0.85, 0.3, 1))])]
                    + lines + tick_objs)
    kids = [
        goal_panel,
        ui("ClockPanel", (0.5, 0), (0.5, 0), (0, 12), (220, 70), [{"type": "Image", "color": PLATE}],
           [ui("Timer", (0.5, 0.5), (0.5, 0.5), (0, 0), (200, 64), [label("00", 52, (1, 1, 1, 1), "center")])]),
        # The score and the clock's note each on a plate of their own.
        ui("ScorePlate", (0, 0), (0, 0), (16, 12), (300, 64), [{"type": "Image", "color": PLATE}],
           [ui("SCORE", (0, 0), (0, 0), (14, 4), (280, 56),
               [label("EF2: 0", 44, (1, 0.85, 0.3, 1)), {"type": "Animator"}])]),
        # A level counting up writes no note: no plate for it either.
        ui("TimePlate", (1, 0), (1, 0), (-16, 12), (240, 46),
           [{"type": "Image", "color": PLATE}] if countdown else [],
           [ui("CountdownText", (1, 0.5), (1, 0.5), (-14, 0), (220, 34), [label("", 26, (0.85, 0.9, 1, 1), "right")],
               active=True)]),
        ui("DesplayTextBIG", (0.5, 0.5), (0.5, 0.5), (0, -120), (800, 120),
           [label("", 96, (1, 0.92, 0.6, 1), "center"), {"type": "Animator"},
            {"type": "TextPopUpBig", "Distext1": "HUD/DesplayTextBIG"}]),
        ui("DesplayTextSMALL", (0.5, 0.5), (0.5, 0.5), (0, 10), (800, 70),
           [label("", 56, (1, 1, 1, 1), "center"), {"type": "Animator"},
            {"type": "TextPopUpSmall", "Distext1": "HUD/DesplayTextSMALL"}]),
        ui("DesplayTextSMALL2", (0.5, 0), (0.5, 0), (0, 96), (700, 50), [label("", 36, (1, 0.6, 0.2, 1), "center")]),
        # Narrow enough to stay clear of the steering controls on a 4:3 screen.
        ui("ControlHint", (0.5, 1), (0.5, 1), (0, -12), (400, 26),
           [label("hold the arrows to steer", 18, (1, 1, 1, 0.7), "center")]),
        end_panel(),
    ]
    return obj("HUD", layer="UI", comps=[{"type": "ScreenRect", "stretch": True}, END_PANEL],
               children=kids + [view_buttons()])


# The level's end on a panel of its own: the end's text large, the score and
# the clock under it (EndPanel fills them in from the pop-ups and the HUD).
END_PANEL = {"type": "EndPanel", "Watch": ["HUD/DesplayTextBIG", "HUD/DesplayTextSMALL"],
             "Panel": "HUD/EndPanel", "Title": "HUD/EndPanel/Title", "Score": "HUD/EndPanel/Score",
             "ScoreFrom": "HUD/ScorePlate/SCORE", "Time": "HUD/EndPanel/Time", "TimeFrom": "HUD/ClockPanel/Timer"}


def end_panel():
    return ui("EndPanel", (0.5, 0.5), (0.5, 0.5), (0, -30), (820, 300),
              [{"type": "Image", "color": [0.04, 0.05, 0.09, 0.82]}],
              [ui("Title", (0.5, 0), (0.5, 0), (0, 24), (780, 140), [label("", 120, (1, 0.88, 0.45, 1), "center")]),
               ui("Score", (0.5, 0), (0.5, 0), (0, 178), (700, 50), [label("", 40, (1, 1, 1, 1), "center")]),
               ui("Time", (0.5, 0), (0.5, 0), (0, 232), (700, 46), [label("", 34, (0.85, 0.9, 1, 1), "center")])],
              active=False, order=50)


# The three camera views, as (button, caption, EnableDissable operation).
VIEWS = [("TopViewButton", "Top", "TopView"), ("SideViewButton", "Side", "SideView"),
         ("RotateViewButton", "Rotate", "CamRotate")]


def view_buttons():
    """The three view buttons, top right under the clock's note, bound to the
    tornado's EnableDissable. A unit's loss switches the row off ("HUD/ViewButtons")."""
    buttons = []
    for i, (name, caption, operation) in enumerate(VIEWS):
        buttons.append(ui(name, (0, 0.5), (0, 0.5), (6 + i * 80, 0), (74, 36),
                          [{"type": "Image", "color": [0.05, 0.07, 0.12, 0.55]},
                           {"type": "Button", "onClick": {"target": "Tornado", "component": "EnableDissable",
                                                          "operation": operation}}],
                          [ui("Text", (0.5, 0.5), (0.5, 0.5), (0, 0), (70, 30),
                              [label(caption, 20, (1, 1, 1, 0.9), "center")])]))
    return ui("ViewButtons", (1, 0), (1, 0), (-16, 66), (246, 44), children=buttons)


def countdown_component(level, goals, countdown, seconds):
    c = {"type": "Countdown", "L%d" % level: True}
    if countdown:
        c["CountDOWNtimer"] = True
        c["SetTIMEtogo"] = seconds
        c["CountEnterCopy"] = " s left"
    else:
        c["Normaltimer"] = True
    for cat, n in goals:
        _, flag, suffix, _ = facts.hud_line(cat)
        c[flag] = True
        if cat not in WORDS:
            raise SystemExit("goal category %r has no HUD wording in lib/hud.py WORDS" % cat)
        c[suffix] = "/%d %s" % (n, WORDS[cat])
    return c
