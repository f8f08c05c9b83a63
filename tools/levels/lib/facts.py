"""What the game itself decides about missions: the sixteen tally categories,
the HUD objects and fields of the categories a goal can name, and each level's
goals. These copy the mission controller's tables (src/mission/countdown.cpp).
The generator reads them only through this module, so when the game prints
them (`tornado goals --json`) this is the one place that changes."""

# The mission tally's category counters, in the order of AddPoints' flags.
TALLY = ("House", "Barn", "Shed", "Windturbine", "fuelstation", "SolarPanel", "Bus", "Truck", "Car",
         "StormChasers", "PowerLine", "Tracktor", "AirPlane", "Harvester", "Sheep", "Cows")

# goal category: (HUD line object, show flag, suffix field, tick object, word)
HUD = {
    "House": ("HouseText", "Housetextbool", "HouseEnterCopy", "TickAnimation1", "houses"),
    "Barn": ("BarnText", "Barntextbool", "BarnEnterCopy", "TickAnimation2", "barns"),
    "Windturbine": ("Windtext", "Windturbinetextbool", "WindTurbineEnterCopy", "TickAnimation3", "turbines"),
    "SolarPanel": ("solarText", "SolarPaneltextbool", "SolarEnterCopy", "TickAnimation4", "solar panels"),
    "Car": ("CarText", "Cartextbool", "CarEnterCopy", "TickAnimation5", "cars"),
    "PowerLine": ("powerText", "PowerLinetextbool", "PowerlineEnterCopy", "TickAnimation6", "power lines"),
    "fuelstation": ("FuelText", "fuelstationtextbool", "fuelstationEnterCopy", "TickAnimation7", "fuel stations"),
    "Shed": ("siloText", "Shedtextbool", "ShedEnterCopy", "TickAnimation8", "sheds"),
}

# level: ((category, count), ...) in the order the HUD lists them. LEVEL12 is free roam.
GOALS = {
    1: (("House", 3), ("Shed", 2)),
    2: (("House", 5), ("Shed", 4)),
    3: (("House", 6), ("Car", 4)),
    4: (("House", 6), ("Car", 6), ("Windturbine", 6)),
    5: (("House", 6), ("Shed", 6), ("SolarPanel", 20)),
    6: (("Windturbine", 6), ("PowerLine", 6), ("Car", 3), ("SolarPanel", 20)),
    7: (("Windturbine", 8), ("PowerLine", 8), ("Barn", 3)),
    8: (("Windturbine", 8), ("PowerLine", 3)),
    9: (("Shed", 6), ("SolarPanel", 20), ("Windturbine", 6), ("PowerLine", 6), ("House", 6)),
    10: (("PowerLine", 10), ("SolarPanel", 10)),
    11: (("Shed", 8), ("fuelstation", 3), ("Windturbine", 8), ("Barn", 16), ("House", 12)),
    12: (),
}


def goals(level):
    """The level's goals as a list of (category, count)."""
    if level not in GOALS:
        raise SystemExit("LEVEL%d: the mission controller has no goals for this level" % level)
    return list(GOALS[level])


def hud_line(category):
    """(HUD line object, show flag, suffix field, tick object, word) of a goal category."""
    if category not in HUD:
        raise SystemExit("goal category %r has no HUD line (known: %s)" % (category, ", ".join(HUD)))
    return HUD[category]


def hud_categories():
    return list(HUD.items())


def tally_flag(category):
    """The AddPoints flag of a tally category, checked against the sixteen."""
    if category not in TALLY:
        raise SystemExit("%r is not a tally category (known: %s)" % (category, ", ".join(TALLY)))
    return category
