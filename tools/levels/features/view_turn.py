"""The rotating view's two turn buttons: shown with that view only (they hang
under its pivot, "RotateView", which the view buttons switch on and off), one
at each side of the screen, bound to the pivot's Fanrotate: the left one
turns the view the other way (TurnCamL), the right one back (TurnCamR).

    view_turn.buttons()     the buttons' panel, for the pivot's children
                            (tornado.add_camera_views hangs it there)
"""
from lib.hud import label, ui

PLATE = [0.05, 0.07, 0.12, 0.55]


def _button(name, anchor, offset, caption, operation):
    return ui(name, (anchor, 0.5), (anchor, 0.5), (offset, 0), (64, 56),
              [{"type": "Image", "color": PLATE},
               {"type": "Button", "onClick": {"target": "RotateView", "component": "Fanrotate",
                                              "operation": operation}}],
              [ui("Text", (0.5, 0.5), (0.5, 0.5), (0, 0), (60, 50), [label(caption, 34, (1, 1, 1, 0.9), "center")])])


def buttons():
    panel = ui("TurnButtons", (0, 0), (0, 0), (0, 0), (0, 0),
               children=[_button("TurnLeftButton", 0, 16, "<", "TurnCamL"),
                         _button("TurnRightButton", 1, -16, ">", "TurnCamR")])
    panel["components"][0]["stretch"] = True  # the whole screen, the buttons at its sides
    return panel
