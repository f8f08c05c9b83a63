#!/usr/bin/env python3
# Writes the HUD's sounds (content/sounds/hud.json) and the music
# (content/sounds/music.json): every clip a recipe of oscillators and noise
# that the game synthesizes at run time. The music beds are short tunes
# written here as chords, bass lines and arpeggios, each looping seamlessly.
# python3 tools/sounds/gen_sounds.py [--out DIR]
# With --out the files go into DIR/sounds/ instead of content/sounds/.
import argparse
import json
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
REST = None


def layer(wave, gain, **fields):
    d = {"wave": wave, "gain": gain}
    d.update(fields)
    return d


def hud_sounds():
    return {
        # A button: a short, soft tick.
        "ui_click": {"duration": 0.06, "attack": 0.001, "decay": 0.02, "sustain": 0.4, "release": 0.03,
                     "volume": 0.45,
                     "layers": [layer("sine", 0.7, frequency=1700, frequency_end=1100),
                                layer("noise", 0.25, lowpass=4000)]},
        # A goal met: a small bell, two partials.
        "hud_goal_tick": {"duration": 0.45, "attack": 0.002, "decay": 0.05, "sustain": 0.9, "release": 0.2,
                          "volume": 0.55,
                          "layers": [layer("sine", 0.6, frequency=1318.5, fade=0.16),
                                     layer("sine", 0.3, frequency=1975.5, fade=0.09),
                                     layer("triangle", 0.2, frequency=659.3, fade=0.2)]},
        # 30 and 10 seconds left: two beeps.
        "hud_time_warning": {"duration": 0.56, "attack": 0.002, "decay": 0.05, "sustain": 1.0, "release": 0.05,
                             "volume": 0.5, "duck_music": 1.2,
                             "layers": [layer("square", 0.5, frequency=880, lowpass=2600,
                                              notes=[0, REST, 0, REST], step=0.14, fade=0.2),
                                        layer("sine", 0.3, frequency=1760, notes=[0, REST, 0, REST],
                                              step=0.14, fade=0.1)]},
        # Out of time: a falling phrase.
        "hud_time_up": {"duration": 1.8, "attack": 0.005, "decay": 0.1, "sustain": 1.0, "release": 0.5,
                        "volume": 0.6, "duck_music": 2.5,
                        "layers": [layer("saw", 0.35, frequency=440, lowpass=1600,
                                         notes=[0, -2, -5, -12, -12, -12], step=0.3, fade=0.5),
                                   layer("triangle", 0.4, frequency=220,
                                         notes=[0, -2, -5, -12, -12, -12], step=0.3, fade=0.6)]},
        # The tornado grows a stage: a rising arpeggio over a rush of air.
        "hud_stage_up": {"duration": 1.3, "attack": 0.005, "decay": 0.1, "sustain": 1.0, "release": 0.45,
                         "volume": 0.6, "duck_music": 2.0,
                         "layers": [layer("square", 0.3, frequency=392, lowpass=3000,
                                          notes=[0, 4, 7, 12, 12, 12, 12, 12], step=0.1, fade=0.3),
                                    layer("triangle", 0.35, frequency=196,
                                          notes=[0, 4, 7, 12, 12, 12, 12, 12], step=0.1, fade=0.5),
                                    layer("noise", 0.25, lowpass=1800, tremolo_hz=0.8, tremolo_depth=0.7)]},
        # Mission complete: a short fanfare.
        "hud_mission_complete": {"duration": 2.6, "attack": 0.005, "decay": 0.1, "sustain": 1.0, "release": 0.8,
                                 "volume": 0.6, "duck_music": 3.5,
                                 "layers": [layer("square", 0.28, frequency=523.25, lowpass=3200,
                                                  notes=[0, 4, 7, REST, 7, 12, 12, 12, 12, 12, 12, 12, 12],
                                                  step=0.16, fade=0.45),
                                            layer("triangle", 0.3, frequency=261.63,
                                                  notes=[0, 0, 0, 0, 5, 5, 4, 4, 4, 4, 4, 4, 4],
                                                  step=0.16),
                                            layer("sine", 0.25, frequency=130.81,
                                                  notes=[0, 0, 0, 0, 5, 5, 7, 7, 0, 0, 0, 0, 0],
                                                  step=0.16)]},
    }


# Music: a bed is a key, a tempo, a chord per bar (semitones above the key's
# root), and the patterns its parts play over each chord.
MOODS = {
    # The menu: warm and steady, I-vi-IV-V.
    "Menu": dict(root=261.63, bpm=92, chords=[[0, 4, 7], [-3, 0, 4], [-7, -3, 0], [-5, -1, 2]],
                 arp=[0, 1, 2, 1, 2, 1, 0, REST], bass=[0, REST, 0, 0], hat=[REST, 0, REST, 0],
                 lead_wave="triangle"),
    # Farmland mornings: open and easy, I-IV-vi-V.
    "calm": dict(root=196.0, bpm=84, chords=[[0, 4, 7], [5, 9, 12], [-3, 0, 4], [2, 7, 11]],
                 arp=[0, 2, 1, 2, REST, 2, 1, REST], bass=[0, REST, REST, 0], hat=[REST, REST, 0, REST],
                 lead_wave="triangle"),
    # Towns and valleys: brighter and busier.
    "town": dict(root=293.66, bpm=108, chords=[[0, 4, 7], [-2, 2, 5], [5, 9, 12], [0, 4, 7]],
                 arp=[0, 1, 2, 0, 1, 2, 1, 2], bass=[0, 0, REST, 0], hat=[0, 0, 0, 0],
                 lead_wave="square"),
    # Windy hills and storms: minor, i-VI-III-VII.
    "wind": dict(root=220.0, bpm=100, chords=[[0, 3, 7], [-4, 0, 3], [3, 7, 10], [-2, 2, 5]],
                 arp=[0, 2, 1, 2, 0, 2, 1, 2], bass=[0, REST, 0, 0], hat=[REST, 0, REST, 0],
                 lead_wave="triangle"),
    # A grey coast: slow and wide.
    "coast": dict(root=164.81, bpm=76, chords=[[0, 3, 7], [5, 9, 12], [-2, 2, 5], [0, 3, 7]],
                  arp=[0, REST, 1, REST, 2, REST, 1, REST], bass=[0, REST, REST, REST], hat=[REST, REST, REST, 0],
                  lead_wave="sine"),
    # Military sites: driving, i-i-VI-VII.
    "tense": dict(root=146.83, bpm=124, chords=[[0, 3, 7], [0, 3, 7], [-4, 0, 3], [-2, 2, 5]],
                  arp=[0, 1, 2, 1, 0, 1, 2, 1], bass=[0, 0, 0, 0], hat=[0, 0, 0, 0],
                  lead_wave="square"),
}

# Which bed each scene plays: menus the theme, each level its mood.
SCENE_MOODS = {
    "MenuTA": "Menu", "ScoreScreen": "Menu",
    "LEVEL1": "calm", "LEVEL2": "town", "LEVEL3": "town", "LEVEL4": "wind", "LEVEL5": "calm",
    "LEVEL6": "town", "LEVEL7": "wind", "LEVEL8": "coast", "LEVEL9": "calm", "LEVEL10": "tense",
    "LEVEL11": "tense", "LEVEL12": "coast",
}

BARS = 8  # the progression twice: the arpeggio's second pass an octave up


def bed(m):
    beat = 60.0 / m["bpm"]
    bar = 4 * beat
    chords = m["chords"]
    bars = [chords[i % len(chords)] for i in range(BARS)]
    layers = []
    # The pad: three voices holding the chord tones, a bar a note, breathing slowly.
    for v in range(3):
        layers.append(layer("triangle", 0.16, frequency=m["root"], lowpass=1400,
                            notes=[c[v] for c in bars], step=round(bar, 6),
                            tremolo_hz=round(0.5 / bar, 4), tremolo_depth=0.3))
    # The bass: the chord's root two octaves down, on the beats its pattern picks.
    bass = []
    for c in bars:
        bass += [c[0] - 24 if b is not None else REST for b in m["bass"]]
    layers.append(layer("sine", 0.5, frequency=m["root"], notes=bass, step=round(beat, 6), fade=round(beat * 0.9, 4)))
    layers.append(layer("triangle", 0.12, frequency=m["root"] * 2, notes=bass, step=round(beat, 6),
                        fade=round(beat * 0.4, 4), lowpass=600))
    # The arpeggio: eighth notes through the chord, an octave up on the second pass.
    arp = []
    for i, c in enumerate(bars):
        up = 12 if i >= len(chords) else 0
        arp += [c[a] + 12 + up if a is not None else REST for a in m["arp"]]
    layers.append(layer(m["lead_wave"], 0.13 if m["lead_wave"] == "square" else 0.2, frequency=m["root"],
                        lowpass=2400, notes=arp, step=round(beat / 2, 6), fade=round(beat * 0.35, 4)))
    # A soft shaker on the off-beats: noise in short bursts.
    hat = []
    for _ in bars:
        hat += [0 if h is not None else REST for h in m["hat"]]
    layers.append(layer("noise", 0.1, lowpass=7000, notes=hat, step=round(beat, 6), fade=0.04))
    return {"duration": round(BARS * bar, 6), "volume": 0.9, "loop": True, "layers": layers}


def music():
    out = {}
    for name, m in MOODS.items():
        out["music " + name] = bed(m)
    for scene, mood in SCENE_MOODS.items():
        out["music " + scene] = {"same_as": "music " + mood}
    return dict(sorted(out.items()))


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "w", encoding="utf-8", newline="\n") as f:
        f.write(json.dumps(data, indent=1, ensure_ascii=False) + "\n")


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--out", metavar="DIR", help="write DIR/sounds/ instead of content/sounds/")
    a = p.parse_args()
    folder = os.path.join(a.out, "sounds") if a.out else os.path.join(ROOT, "content", "sounds")
    write(folder, "hud.json", hud_sounds())
    write(folder, "music.json", music())


if __name__ == "__main__":
    main()
