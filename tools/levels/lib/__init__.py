"""The building blocks the level generator composes content from.

    output      where the generated files go (content/ or --out DIR), and writing them
    objects     scene objects, meshes and template instances (obj, mesh, inst, metric, r3)
    map_pieces  flat ground art: patches, strips, paths, fences
    palette     the materials the generated content adds to content/materials.json
    breakables  debris pieces, their clean-up, point sources and simple broken versions
    effects     what a break throws that has no body: dust, glass, tiles, splinters, smoke, fire
    facade      windows, doors, cracks and soot placed on the faces of box-shaped buildings
    hud         the level HUD and the mission controller's component
    terrain     the ground object, rolling hills, and how far each kind's footprint reaches
    level       the Level builder: naming, placing on the ground, bonus sets, writing the scene
    facts       what the game decides: tally categories, HUD names and level goals
    moods       the named moods of the levels (time of day, light, palette, fog)
    scoring     which tally categories a placed kind scores, read from the written templates
    discover    finds the feature and level modules in their folders
    claims      tables of entries each owned by one module (palette, footings)
"""
