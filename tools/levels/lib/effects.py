"""What a break throws that has no body: dust bursts, glass glints, peeling
roof tiles, splinters, leaves, sparks, smoke and embers, as particle emitters
that the broken version carries. They cost the physics nothing; each emits
once (a burst, or a short stream) and goes with its broken version."""
from lib.objects import obj


def emitter(name, pos, color, color_end, count=0, rate=0.0, duration=0.0, size=1.0, size_end=1.0,
            speed=3.0, spread=80, lifetime=2.0, gravity=0.0, radius=0.0, rot=None, style=None):
    c = {"type": "ParticleEmitter", "rate": rate, "burst": count, "lifetime": lifetime, "speed": speed,
         "spread": spread, "size": size, "size_end": size_end, "color": list(color), "color_end": list(color_end),
         "gravity": gravity, "shape_radius": radius,
         "max_particles": max(1, int(count + rate * max(duration, lifetime) + 0.999))}
    if duration:
        c["duration"] = duration
    if style:
        c["style"] = style
    return obj(name, pos, rot, comps=[c])


def fade(color, alpha=0.0):
    return list(color[:3]) + [alpha]


DUST = (0.58, 0.50, 0.40, 0.75)
DUST_DARK = (0.38, 0.33, 0.28, 0.8)


def dust_burst(pos, radius=4.0, count=22, color=DUST, name="DustBurst"):
    """A cloud of dust that billows out of the break and settles: lit, cloudy
    puffs wider than what broke, so it reads from the top view too."""
    return emitter(name, pos, color, fade(color), count=count, size=radius * 0.6, size_end=radius * 2.0,
                   speed=radius * 0.9, spread=88, lifetime=3.2, gravity=-0.02, radius=radius * 0.6, style="puff")


def glass_burst(pos, radius=4.0, count=26, name="GlassBurst"):
    """Window glass flying out as bright glints that fall."""
    c = (0.86, 0.95, 1.0, 1.0)
    return emitter(name, pos, c, fade(c, 0.2), count=count, size=0.22, size_end=0.12, speed=8.0, spread=75,
                   lifetime=1.5, gravity=1.0, radius=radius)


def tiles_peeling(pos, color, radius=3.5, rate=14.0, duration=1.4, name="TilesPeeling"):
    """Roof tiles lifting off one after another and tumbling away."""
    return emitter(name, pos, color, fade(color, 0.6), rate=rate, duration=duration, size=0.55, size_end=0.45,
                   speed=7.5, spread=40, lifetime=2.4, gravity=0.45, radius=radius)


def splinters(pos, color=(0.48, 0.34, 0.20, 1.0), radius=2.5, count=22, name="Splinters"):
    """Wood splinters and boards' bits."""
    return emitter(name, pos, color, fade(color, 0.4), count=count, size=0.3, size_end=0.25, speed=7.0, spread=80,
                   lifetime=1.8, gravity=0.8, radius=radius)


def leaves(pos, color=(0.24, 0.52, 0.20, 1.0), radius=2.0, count=18, name="Leaves"):
    """Leaves torn from a crown, drifting."""
    return emitter(name, pos, color, fade(color), count=count, size=0.28, size_end=0.22, speed=3.5, spread=85,
                   lifetime=2.4, gravity=0.35, radius=radius)


def straw(pos, radius=1.0, count=20, size=0.3, speed=5.0, gravity=0.4, lifetime=2.2, name="Straw"):
    """Straw, hay or grain thrown about."""
    c = (0.90, 0.78, 0.40, 1.0)
    return emitter(name, pos, c, fade(c), count=count, size=size, size_end=round(size * 0.85, 3), speed=speed,
                   spread=80, lifetime=lifetime, gravity=gravity, radius=radius)


def sparks(pos, radius=1.0, count=24, name="Sparks"):
    c = (1.0, 0.85, 0.35, 1.0)
    return emitter(name, pos, c, (1.0, 0.35, 0.05, 0.0), count=count, size=0.2, size_end=0.08, speed=9.0,
                   spread=70, lifetime=0.9, gravity=1.2, radius=radius)


def smoke(pos, radius=2.0, rate=3.0, duration=30.0, name="Smoke"):
    """Dark smoke rising from what burns and lingering over the wreck for
    half a minute after the break, in lit puffs that drift and spread."""
    c = (0.16, 0.15, 0.14, 0.55)
    return emitter(name, pos, c, (0.35, 0.34, 0.33, 0.0), rate=rate, duration=duration, size=1.8, size_end=7.5,
                   speed=2.2, spread=14, lifetime=6.5, gravity=-0.04, radius=radius, style="puff")


def embers(pos, radius=2.5, rate=5.0, duration=8.0, name="Embers"):
    c = (1.0, 0.55, 0.15, 1.0)
    return emitter(name, pos, c, (1.0, 0.25, 0.05, 0.0), rate=rate, duration=duration, size=0.18, size_end=0.1,
                   speed=2.5, spread=30, lifetime=2.0, gravity=-0.05, radius=radius)


def fire(pos, radius=2.0, rate=24.0, duration=8.0, name="Fire"):
    c = (1.0, 0.62, 0.18, 0.95)
    return emitter(name, pos, c, (1.0, 0.18, 0.02, 0.0), rate=rate, duration=duration, size=1.5, size_end=0.4,
                   speed=3.5, spread=20, lifetime=1.1, gravity=-0.05, radius=radius)
