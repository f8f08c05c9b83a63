"""The named moods of the levels: time of day, light, palette and fog, one per
level so that every level looks different. A level takes its mood by name
(`moods.mood("golden solar fields", description)`); the sky, sun and clouds
of a mood are added here, in one place, as the renderer learns them."""

# name: the scene environment
MOODS = {
    # LEVEL5: late afternoon, low warm sun over the solar park, long shadows.
    "golden solar fields": {
        "sun_direction": [-0.7, -0.32, 0.3], "sun_color": [1.0, 0.80, 0.52, 1],
        "ambient": [0.46, 0.40, 0.36, 1], "sky_top": [0.36, 0.52, 0.80, 1],
        "sky_horizon": [1.0, 0.78, 0.50, 1], "fog_color": [0.96, 0.80, 0.58, 1],
        "fog_start": 170, "fog_end": 680},
    # LEVEL6: hazy summer noon in the valley, white sky, heat haze.
    "hazy power valley": {
        "sun_direction": [0.25, -0.9, 0.3], "sun_color": [1.0, 0.97, 0.88, 1],
        "ambient": [0.50, 0.50, 0.50, 1], "sky_top": [0.52, 0.62, 0.78, 1],
        "sky_horizon": [0.90, 0.90, 0.86, 1], "fog_color": [0.86, 0.86, 0.82, 1],
        "fog_start": 140, "fog_end": 600},
    # LEVEL7: a storm over the mountains: dark, green-grey light, close fog.
    "stormy mountains": {
        "sun_direction": [0.4, -0.6, -0.5], "sun_color": [0.62, 0.66, 0.62, 1],
        "ambient": [0.30, 0.33, 0.34, 1], "sky_top": [0.18, 0.21, 0.24, 1],
        "sky_horizon": [0.42, 0.46, 0.44, 1], "fog_color": [0.38, 0.42, 0.41, 1],
        "fog_start": 90, "fog_end": 430},
    # LEVEL8: a grey, cold coast: flat light, blue-grey sea haze.
    "grey coast": {
        "sun_direction": [-0.2, -0.55, 0.8], "sun_color": [0.80, 0.84, 0.90, 1],
        "ambient": [0.44, 0.47, 0.52, 1], "sky_top": [0.50, 0.56, 0.64, 1],
        "sky_horizon": [0.78, 0.82, 0.86, 1], "fog_color": [0.72, 0.76, 0.80, 1],
        "fog_start": 130, "fog_end": 560},
    # LEVEL9: a bright green summer day, clear and far.
    "green summer county": {
        "sun_direction": [0.45, -0.75, 0.45], "sun_color": [1.0, 0.96, 0.86, 1],
        "ambient": [0.44, 0.47, 0.46, 1], "sky_top": [0.20, 0.46, 0.90, 1],
        "sky_horizon": [0.72, 0.86, 0.96, 1], "fog_color": [0.80, 0.88, 0.94, 1],
        "fog_start": 240, "fog_end": 900},
    # LEVEL10: military dusk: the sun just down, violet sky, orange horizon.
    "military dusk": {
        "sun_direction": [0.8, -0.22, -0.4], "sun_color": [1.0, 0.56, 0.34, 1],
        "ambient": [0.34, 0.32, 0.42, 1], "sky_top": [0.16, 0.16, 0.34, 1],
        "sky_horizon": [0.94, 0.52, 0.32, 1], "fog_color": [0.52, 0.40, 0.44, 1],
        "fog_start": 150, "fog_end": 620},
    # LEVEL11: the finale: a county under attack, smoky red evening light.
    "county under fire": {
        "sun_direction": [-0.75, -0.35, -0.3], "sun_color": [1.0, 0.62, 0.40, 1],
        "ambient": [0.40, 0.34, 0.32, 1], "sky_top": [0.30, 0.24, 0.26, 1],
        "sky_horizon": [0.86, 0.50, 0.34, 1], "fog_color": [0.60, 0.46, 0.40, 1],
        "fog_start": 160, "fog_end": 700},
    # LEVEL12: an early clear morning over open country, pale and far.
    "open country dawn": {
        "sun_direction": [0.6, -0.3, 0.6], "sun_color": [1.0, 0.88, 0.76, 1],
        "ambient": [0.42, 0.44, 0.50, 1], "sky_top": [0.34, 0.54, 0.84, 1],
        "sky_horizon": [0.96, 0.86, 0.80, 1], "fog_color": [0.86, 0.84, 0.84, 1],
        "fog_start": 260, "fog_end": 1000},
}


# name: the sun's size, the cloud layer and the wind that drives it (and the
# clouds' shadows over the ground)
SKIES = {
    "golden solar fields": {"sun_size": 1.4, "cloud_cover": 0.25, "cloud_color": [1.0, 0.86, 0.66, 1],
                            "cloud_shadow": [0.70, 0.58, 0.52, 1], "cloud_height": 280, "cloud_shade": 0.3,
                            "wind": [4, 1]},
    "hazy power valley": {"sun_size": 0.8, "cloud_cover": 0.3, "cloud_color": [0.96, 0.96, 0.94, 1],
                          "cloud_shadow": [0.76, 0.76, 0.74, 1], "cloud_height": 320, "cloud_shade": 0.2,
                          "wind": [2, 2]},
    "stormy mountains": {"sun_size": 0.0, "cloud_cover": 0.85, "cloud_color": [0.50, 0.53, 0.54, 1],
                         "cloud_shadow": [0.22, 0.25, 0.26, 1], "cloud_height": 180, "cloud_shade": 0.35,
                         "wind": [14, -9]},
    "grey coast": {"sun_size": 0.5, "cloud_cover": 0.7, "cloud_color": [0.82, 0.85, 0.88, 1],
                   "cloud_shadow": [0.50, 0.55, 0.60, 1], "cloud_height": 220, "cloud_shade": 0.3,
                   "wind": [10, 4]},
    "green summer county": {"sun_size": 1.0, "cloud_cover": 0.3, "cloud_color": [1.0, 1.0, 1.0, 1],
                            "cloud_shadow": [0.68, 0.74, 0.82, 1], "cloud_height": 300, "cloud_shade": 0.35,
                            "wind": [5, 3]},
    "military dusk": {"sun_size": 1.6, "cloud_cover": 0.4, "cloud_color": [0.98, 0.62, 0.46, 1],
                      "cloud_shadow": [0.30, 0.26, 0.38, 1], "cloud_height": 260, "cloud_shade": 0.2,
                      "wind": [3, -1]},
    "county under fire": {"sun_size": 1.3, "cloud_cover": 0.55, "cloud_color": [0.86, 0.56, 0.44, 1],
                          "cloud_shadow": [0.34, 0.26, 0.26, 1], "cloud_height": 240, "cloud_shade": 0.3,
                          "wind": [6, 5]},
    "open country dawn": {"sun_size": 1.3, "cloud_cover": 0.2, "cloud_color": [1.0, 0.92, 0.86, 1],
                          "cloud_shadow": [0.70, 0.66, 0.72, 1], "cloud_height": 280, "cloud_shade": 0.25,
                          "wind": [3, 2]},
}


def mood(name, description):
    """The level's mood: its description and the named environment with its sky."""
    if name not in MOODS:
        raise SystemExit("no mood %r (known: %s)" % (name, ", ".join(MOODS)))
    environment = dict(MOODS[name])
    environment.update(SKIES.get(name, {}))
    return {"name": name, "description": description, "environment": environment}
