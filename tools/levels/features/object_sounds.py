"""Which things sound as what (sounds.py holds the sounds of each kind): the
broken versions crash as they come into being, animals call and cry when the
tornado reaches them, people scream, vehicles and aircraft run their engines,
explosions and shots go off. Every template named here gets the sounds of its
kind on its root as it is written (a family module's SOUNDS table), so each
level's breakables, animals, traffic and weapons sound without a word in the
level modules. No templates of its own."""

_KINDS = {
    "house": ["BrokenHouse", "BrokenHouseRoof", "BrokenHouseWall", "BrokenBarracks", "BrokenControlTower"],
    "wood": ["BrokenBarn", "BrokenBarnFlat", "BrokenBarnRoof", "BrokenShed", "BrokenShedFlat", "BrokenShedRoof",
             "BrokenScarecrow", "BrokenScarecrowPole", "BrokenHayBale", "BrokenHayBaleBurst", "BrokenFishingBoat",
             "BrokenTent"],
    "tree": ["BrokenTree", "BrokenTreeSnapped", "BrokenTreeUprooted", "BrokenPine", "BrokenPineSnapped"],
    "metal": ["BrokenCar", "BrokenCarCrushed", "BrokenCarFlipped", "BrokenBus", "BrokenBusToppled", "BrokenTruck",
              "BrokenFuelStation", "BrokenFuelStationCanopy", "BrokenFuelStationPumps", "BrokenFuelTank",
              "BrokenWindturbine", "BrokenWindturbineSnapped", "BrokenPylon", "BrokenTransformer", "BrokenSilo",
              "BrokenSiloBent", "BrokenWarehouse", "BrokenHangar", "BrokenRadar", "BrokenHelicopter",
              "BrokenAttackPlane"],
    "glass": ["BrokenSolarPanel"],
    "cow": ["Cow", "LivingCow"],
    "sheep": ["Sheep", "LivingSheep"],
    "person": ["Villager", "Worker", "Soldier", "RunningVillager", "PoisonedVillager"],
    "car": ["TrafficCar"],
    "truck": ["TrafficTruck", "TrafficBus"],
    "heli": ["Helicopter"],
    "plane": ["AttackPlane"],
    "explosion": ["AAFlak", "SAMBlast", "BombBlast"],
    "turret": ["AAMuzzleFlash"],
    "missile": ["SAMRocket"],
}

SOUNDS = {name: kind for kind, names in _KINDS.items() for name in names}
