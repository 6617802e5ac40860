#!/usr/bin/env python3
"""Renders one case of the gallery through the headless host and checks what it shows.

A case is a row of gallery-table.txt: a class of one of the plug-ins (or a 3ds Max class the renderer converts) is
put into a small scene, rendered twice with its parameter at the values A and B, and the two pictures are compared:
both runs end well, the picture is neither black nor one flat colour, the element named in the row changes in the
row's region the way the row says, and the row's steady region stays as it was.

Usage: Gallery.py <maxhost> <plug-in folder> <table> <case> <work folder>
A case is named "<class>.<parameter>" after its row, without spaces and signs. The rows of the volume grid need the
tests' program that writes their OpenVDB file, named by the environment variable VANTOR_GALLERY_DENSITY_GRID.
"""

import json
import os
import re
import shutil
import subprocess
import sys

WIDTH, HEIGHT = 64, 48

# The parts of the 64 x 48 picture a row can name, away from the seam between the two planes at the middle.
REGIONS = {
    "all": "64x48+0+0",
    "left": "24x40+4+4",
    "right": "24x40+36+4",
    "centre": "16x12+24+18",
    "leftCentre": "12x12+10+18",
}

# The scene's camera looks straight down from 300 units onto two planes that meet under it: the left one carries the
# subject (or its material; under a light of the gallery it is red), the right one stays white. The standard light
# hangs 100 units above the seam.
CAMERA_HEIGHT = 300
LIGHT = [[1, 0, 0], [0, 1, 0], [0, 0, 1], [0, 0, 100]]
ABOVE = [[1, 0, 0], [0, 1, 0], [0, 0, 1], [0, 0, CAMERA_HEIGHT]]
LEFT = [[1, 0, 0], [0, 1, 0], [0, 0, 1], [-250, 0, 0]]
RIGHT = [[1, 0, 0], [0, 1, 0], [0, 0, 1], [250, 0, 0]]
# An object stands 80 units left of the seam; one of unit size is scaled to 60 units.
ASIDE = [[1, 0, 0], [0, 1, 0], [0, 0, 1], [-80, 0, 0]]
ASIDE_SCALED = [[60, 0, 0], [0, 60, 0], [0, 0, 60], [-80, 0, 0]]

# Objects every scene holds, which rows name as the values of their parameters.
PALETTE = [
    {"name": "half", "class": "Plane", "parameters": {"length": 500, "width": 500}},
    {"name": "omni", "class": "Omni"},
    {"name": "camera", "class": "VantorCam", "parameters": {"targeted": False, "fov": 1.0}},
    {"name": "white", "class": "Standard", "parameters": {"diffuse": [1, 1, 1]}},
    {"name": "red", "class": "Standard", "parameters": {"diffuse": [1, 0, 0]}},
    {"name": "gold", "class": "Standard", "parameters": {"diffuse": [1, 0.8, 0]}},
    {"name": "blue", "class": "Standard", "parameters": {"diffuse": [0, 0, 1]}},
    {"name": "redMap", "class": "VantorColor", "parameters": {"color": [1, 0, 0]}},
    {"name": "greenMap", "class": "VantorColor", "parameters": {"color": [0, 1, 0]}},
    {"name": "blueMap", "class": "VantorColor", "parameters": {"color": [0, 0, 1]}},
    {"name": "checker", "class": "Checker"},
]

# Classes registered only in the development environment.
DEVELOPMENT_ONLY = {"VantorFractal2D"}

LUMINANCE = (0.2126, 0.7152, 0.0722)
CHANNELS = {"red": 0, "green": 1, "blue": 2, "alpha": 3}


def node(name, obj, transform, material=None):
    entry = {"name": name, "object": obj, "transform": transform}
    if material:
        entry["material"] = material
    return entry


def planes(left_material, right_material="white"):
    return [node("Left", "half", LEFT, left_material), node("Right", "half", RIGHT, right_material)]


def standard_view():
    return [node("Light", "omni", LIGHT), node("Camera", "camera", ABOVE)]


# Each setup places the subject (the object named "subject") in the scene: which nodes there are, which material the
# left plane has, which camera renders.
def setup_material(scene):
    scene["nodes"] = planes("subject") + standard_view()


def setup_map(scene):
    scene["objects"].append({"name": "mapped", "class": "VantorMtl",
                             "parameters": {"colorDiffuse": [1, 1, 1], "texmapDiffuse": "subject", "levelReflect": 0}})
    scene["nodes"] = planes("mapped") + standard_view()


def setup_environment(scene):
    scene["nodes"] = [node("Left", "half", LEFT, "white")] + standard_view()
    scene["environment"] = "subject"


def setup_light(scene):
    scene["nodes"] = planes("red") + [node("Light", "subject", LIGHT), node("Camera", "camera", ABOVE)]


def setup_camera(scene):
    scene["nodes"] = planes("red") + [node("Light", "omni", LIGHT), node("Camera", "subject", ABOVE)]


def setup_geometry(scene):
    scene["nodes"] = [node("Subject", "subject", ASIDE, "white")] + standard_view()


def setup_unit_geometry(scene):
    scene["nodes"] = [node("Subject", "subject", ASIDE_SCALED, "white")] + standard_view()


def setup_renderer(scene):
    scene["nodes"] = planes("red") + standard_view()


def setup_element(scene):
    scene["objects"].append({"name": "paint", "class": "Standard",
                             "parameters": {"diffuse": [0.5, 0.5, 0.5], "useSelfIllumColor": True,
                                            "selfIllumColor": [0, 0, 0]}})
    scene["nodes"] = planes("paint") + standard_view()


def setup_element_ball(scene):
    setup_element(scene)
    scene["objects"].append({"name": "ball", "class": "Sphere", "parameters": {"radius": 60, "segs": 32}})
    scene["nodes"][0] = node("Ball", "ball", ASIDE, "paint")


def setup_element_area_light(scene):
    setup_element(scene)
    scene["objects"].append({"name": "area", "class": "VantorLight"})
    scene["nodes"][2] = node("Light", "area", LIGHT)


def setup_element_shadow(scene):
    # A white ball hangs between a shadow-casting light and the right plane, which wears the element setup's
    # material: the ball's shadow falls on it, right of the ball.
    setup_element(scene)
    scene["objects"] += [{"name": "ball", "class": "Sphere", "parameters": {"radius": 20, "segs": 32}},
                         {"name": "shadowType", "class": "VantorShadows"},
                         {"name": "lamp", "class": "Omni", "shadowGenerator": "shadowType"}]
    scene["nodes"] = planes("white", "paint") + [
        node("Ball", "ball", [[1, 0, 0], [0, 1, 0], [0, 0, 1], [60, 0, 50]], "white"),
        node("Light", "lamp", LIGHT), node("Camera", "camera", ABOVE)]


def setup_element_stamp(scene):
    # The element setup, rendered with a render stamp text for the stamp to show.
    setup_element(scene)
    scene["render"]["parameters"]["framebuffer_renderstamp"] = "VANTOR STAMP"


def setup_element_glow(scene):
    # The element setup with a small, bright emitter over the right plane (at x 80, some 16 pixels right of the
    # middle) and the render's bloom and glare on: its light spreads around it, and dies out long before the left
    # plane.
    setup_element(scene)
    scene["objects"] += [{"name": "bulb", "class": "Sphere", "parameters": {"radius": 15, "segs": 16}},
                         {"name": "glow", "class": "VantorLightMtl",
                          "parameters": {"color": [1, 1, 1], "intensity": 20}}]
    scene["nodes"].append(node("Bulb", "bulb", [[1, 0, 0], [0, 1, 0], [0, 0, 1], [80, 0, 20]], "glow"))
    scene["render"]["parameters"]["bloomGlare_enabled"] = True


def fine_left_plane(scene):
    """The left plane, red, made of many faces (which modifiers move and a scatter places on)."""
    scene["objects"].append({"name": "fine", "class": "Plane",
                             "parameters": {"length": 500, "width": 500, "lengthsegs": 16, "widthsegs": 16}})
    scene["nodes"] = planes("white") + standard_view()
    scene["nodes"][0] = node("Left", "fine", LEFT, "red")


def setup_modifier(scene):
    fine_left_plane(scene)
    scene["nodes"][0]["modifiers"] = ["subject"]


def setup_camera_modifier(scene):
    setup_renderer(scene)
    scene["nodes"][3]["modifiers"] = ["subject"]


def setup_shadow_generator(scene):
    # A box between the lamp and the left plane casts its shadow there.
    scene["objects"].append({"name": "block", "class": "Box", "parameters": {"length": 40, "width": 40, "height": 10}})
    scene["objects"].append({"name": "lamp", "class": "Omni", "shadowGenerator": "subject"})
    scene["nodes"] = planes("red") + [node("Block", "block", [[1, 0, 0], [0, 1, 0], [0, 0, 1], [-100, 0, 20]], "white"),
                                      node("Light", "lamp", LIGHT), node("Camera", "camera", ABOVE)]



def setup_scatter(scene):
    # The scattered box stands far outside the view: only its copies on the left plane show.
    scene["objects"].append({"name": "block", "class": "Box", "parameters": {"length": 20, "width": 20, "height": 20}})
    fine_left_plane(scene)
    scene["nodes"] += [
        node("Box", "block", [[1, 0, 0], [0, 1, 0], [0, 0, 1], [5000, 0, 0]], "white"),
        node("Scatter", "subject", [[1, 0, 0], [0, 1, 0], [0, 0, 1], [0, 0, 0]])]


def setup_bake(scene, material="chequered"):
    # The left plane, selected, bakes the subject into its texture space, where its checker shows.
    scene["objects"] += [{"name": "chequered", "class": "Standard", "parameters": {"diffuse": [0, 0, 0],
                                                                               "diffuseMap": "checker",
                                                                               "useSelfIllumColor": True,
                                                                               "selfIllumColor": [0, 0, 0],
                                                                               "selfIllumMap": "checker"}},
                         {"name": "mapped plane", "class": "Plane",
                          "parameters": {"length": 500, "width": 500, "mapcoords": True}}]
    scene["nodes"] = [dict(node("Left", "mapped plane", LEFT, material), selected=True,
                           bake={"elements": ["subject"], "channel": 1})] + standard_view()
    scene["render"]["type"] = 7


def setup_bake_layers(scene):
    # The same bake of a material whose reflection, refraction and translucency colours show the checker as well.
    scene["objects"].append({"name": "layers", "class": "VantorMtl", "parameters": {
        "texmapDiffuse": "checker", "texmapReflect": "checker", "colorReflect": [1, 1, 1], "levelReflect": 1,
        "texmapRefract": "checker", "colorRefract": [1, 1, 1], "levelRefract": 1,
        "texmapTranslucency": "checker", "colorTranslucency": [1, 1, 1], "levelTranslucency": 1}})
    setup_bake(scene, "layers")



def setup_bake_occluded(scene):
    # The same bake with a box standing on the middle of the left plane, which occludes the plane round it.
    setup_bake(scene)
    scene["objects"].append({"name": "block", "class": "Box", "parameters": {"length": 100, "width": 100, "height": 50}})
    scene["nodes"].append(node("Block", "block", LEFT, "white"))


def setup_bake_ball(scene):
    # The same bake of a smooth ball ("ball", radius 100) in place of the plane, whose faces its normals bend.
    setup_bake(scene)
    scene["objects"].append({"name": "ball", "class": "Sphere",
                             "parameters": {"radius": 100, "segs": 16, "smooth": True, "mapcoords": True}})
    scene["nodes"][0]["object"] = "ball"


def setup_vr_warp(scene):
    # The render camera makes a spherical panorama with VR on, in which the warp hangs over the left plane.
    camera = next(o for o in scene["objects"] if o["name"] == "camera")
    camera["parameters"].update({"projection": 2, "enableVr": True})
    setup_renderer(scene)
    scene["nodes"].append(node("Warp", "subject", [[1, 0, 0], [0, 1, 0], [0, 0, 1], [-100, 0, 50]]))


def setup_element_caustics(scene):
    # A glass block in caustics mode between the area light and the left plane: its shadow falls on the plane at x -150 to
    # -90, beside the block as the camera sees it (x -90 to -54). The render computes caustics.
    scene["objects"].append({"name": "block", "class": "Box", "parameters": {"length": 30, "width": 30, "height": 10}})
    scene["objects"].append({"name": "glass", "class": "VantorMtl", "parameters": {
        "levelDiffuse": 0, "levelReflect": 0, "colorRefract": [1, 1, 1], "levelRefract": 1}})
    setup_element_area_light(scene)
    scene["nodes"].append(node("Block", "block", [[1, 0, 0], [0, 1, 0], [0, 0, 1], [-60, 0, 45]], "glass"))
    scene["render"]["parameters"]["caustics_enable"] = True


def bumped(scene):
    """A VantorMtl "bumped", white, with the subject in its bump slot."""
    scene["objects"].append({"name": "bumped", "class": "VantorMtl",
                             "parameters": {"colorDiffuse": [1, 1, 1], "texmapBump": "subject", "levelReflect": 0}})


def setup_bump(scene):
    bumped(scene)
    scene["nodes"] = planes("bumped") + standard_view()


def setup_bump_box(scene):
    # A box standing on the left plane, its edges seen from above, made of the bumped material.
    bumped(scene)
    scene["objects"].append({"name": "slab", "class": "Box", "parameters": {"length": 120, "width": 120, "height": 40}})
    scene["nodes"] = planes("white") + [node("Slab", "slab", ASIDE, "bumped")] + standard_view()


def setup_unit_geometry_on_planes(scene):
    # The unit-size subject, white, stands on the red left plane, so that where it is missing the plane shows.
    scene["nodes"] = planes("red") + [node("Subject", "subject", ASIDE_SCALED, "white")] + standard_view()


def setup_hair(scene):
    # A ball hangs over the red left plane with 3ds Max's Hair and Fur on its stack and the subject above it: its
    # strands, which stand out from each face, are what the renderer draws of it.
    scene["objects"] += [{"name": "furry ball", "class": "Sphere", "parameters": {"radius": 30, "segs": 16}},
                         {"name": "fur", "class": "Hair and Fur",
                          "parameters": {"length": 40, "rootRadius": 2, "tipRadius": 1}}]
    ball = node("Ball", "furry ball", [[1, 0, 0], [0, 1, 0], [0, 0, 1], [-80, 0, 40]], "white")
    ball["modifiers"] = ["fur", "subject"]
    scene["nodes"] = planes("red") + [ball] + standard_view()


def setup_volume_box(scene):
    # A medium belongs inside a closed object: a box with the subject material stands on the left plane, both planes
    # white, so that what the medium takes from the light seen through it shows in the left half.
    scene["objects"].append({"name": "volume box", "class": "Box",
                             "parameters": {"length": 220, "width": 180, "height": 60}})
    scene["nodes"] = planes("white") + [node("Box", "volume box", [[1, 0, 0], [0, 1, 0], [0, 0, 1], [-80, 0, 10]],
                                             "subject")] + standard_view()


def setup_volume_grid(scene):
    # The grid's cube (100 units across) floats over the left plane, both planes white: what its medium takes from
    # or adds to the light seen through it shows in the left half.
    scene["nodes"] = planes("white") + [node("Grid", "subject", [[1, 0, 0], [0, 1, 0], [0, 0, 1], [-100, 0, 60]])] + \
        standard_view()


def slab_over_left(scene, material):
    # A slab of the material over the left plane, which the camera sees at pixels 10 to 22 across, the plane through
    # it.
    scene["objects"].append({"name": "slab", "class": "Box", "parameters": {"length": 100, "width": 100, "height": 10}})
    setup_element(scene)
    scene["nodes"].append(node("Slab", "slab", [[1, 0, 0], [0, 1, 0], [0, 0, 1], [-85, 0, 40]], material))


def setup_element_glass(scene):
    scene["objects"].append({"name": "glass", "class": "VantorMtl", "parameters": {
        "levelDiffuse": 0, "levelReflect": 0, "colorRefract": [1, 1, 1], "levelRefract": 1}})
    slab_over_left(scene, "glass")


def setup_element_medium(scene):
    # The slab holds a medium that glows and lets the light through.
    scene["objects"].append({"name": "medium", "class": "VantorVolumeMtl", "parameters": {
        "absorptionColor": [1, 1, 1], "emissionDist": 10}})
    slab_over_left(scene, "medium")


def setup_element_translucent(scene):
    # The left plane is a thin grey sheet, lit from above by the standard light and from below by a light of the
    # gallery, whose light its translucency lets through.
    scene["objects"].append({"name": "sheet", "class": "VantorMtl", "parameters": {
        "colorDiffuse": [0.5, 0.5, 0.5], "levelReflect": 0, "colorTranslucency": [1, 1, 1], "levelTranslucency": 1}})
    scene["objects"].append({"name": "under", "class": "VantorLight"})
    setup_element(scene)
    scene["nodes"][0] = node("Left", "half", LEFT, "sheet")
    scene["nodes"].append(node("Under", "under", [[1, 0, 0], [0, 1, 0], [0, 0, 1], [-80, 0, -100]]))


def setup_portal_slab(scene):
    # The subject, a material, on the slab over the left plane of the element setup.
    slab_over_left(scene, "subject")


SETUPS = {
    "renderer": setup_renderer,
    "material": setup_material,
    "map": setup_map,
    "environment": setup_environment,
    "light": setup_light,
    "camera": setup_camera,
    "geometry": setup_geometry,
    "unitGeometry": setup_unit_geometry,
    "element": setup_element,
    "elementBall": setup_element_ball,
    "elementAreaLight": setup_element_area_light,
    "elementCaustics": setup_element_caustics,
    "elementShadow": setup_element_shadow,
    "elementStamp": setup_element_stamp,
    "elementGlow": setup_element_glow,
    "modifier": setup_modifier,
    "cameraModifier": setup_camera_modifier,
    "shadowGenerator": setup_shadow_generator,
    "scatter": setup_scatter,
    "bake": setup_bake,
    "bakeLayers": setup_bake_layers,
    "bakeOccluded": setup_bake_occluded,
    "bakeBall": setup_bake_ball,
    "vrWarp": setup_vr_warp,
    "bump": setup_bump,
    "bumpBox": setup_bump_box,
    "volumeBox": setup_volume_box,
    "volumeGrid": setup_volume_grid,
    "unitGeometryOnPlanes": setup_unit_geometry_on_planes,
    "hair": setup_hair,
    "elementGlass": setup_element_glass,
    "elementTranslucent": setup_element_translucent,
    "elementMedium": setup_element_medium,
    "slab": setup_portal_slab,
}

COLUMNS = ["class", "parameter", "a", "b", "setup", "with", "element", "region", "change", "steady"]


def read_table(path):
    rows = []
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            fields = [field.strip() for field in line.split("|")]
            if len(fields) != len(COLUMNS):
                raise SystemExit(f"{path}:{number}: {len(fields)} columns, {len(COLUMNS)} expected")
            rows.append(dict(zip(COLUMNS, fields)))
    return rows


def case_name(row):
    return re.sub(r"[^A-Za-z0-9_.]", "", f"{row['class']}.{row['parameter']}")


def build_scene(row, value):
    """The scene description of the row with its parameter at value."""
    scene = {"objects": [dict(entry) for entry in PALETTE]}
    scene["render"] = {"renderer": "VantorRenderer", "width": WIDTH, "height": HEIGHT, "camera": "Camera",
                       "parameters": {"main_passLimit": 1}}
    fixed = json.loads(row["with"]) if row["with"] != "-" else {}
    SETUPS[row["setup"]](scene)
    # The subject is an object of the scene, a render element, or (for the renderer) the render settings.
    subject = {"name": "subject", "class": row["class"], "parameters": fixed}
    elements = []
    if row["element"] not in ("beauty", "jpeg", "warps", "bake"):
        elements.append({"class": row["element"], "name": row["element"]})
    if row["setup"] == "renderer":
        subject = scene["render"]
        subject["parameters"].update(fixed)
    elif row["setup"].startswith("element") and row["element"] == row["class"]:
        subject = elements[0]
        subject["parameters"] = fixed
    else:
        scene["objects"].append(subject)
    scene["renderElements"] = elements
    # A parameter "<object>.<name>" belongs to another object of the scene ("render": the render settings); a plain
    # name to the subject.
    owner, _, parameter = row["parameter"].rpartition(".")
    named = dict({o.get("name"): o for o in scene["objects"]}, render=scene["render"])
    target = subject if not owner else named.get(owner)
    if target is None and owner:
        # "<node>.<name>" names a property of a node of the scene (its wire colour, say).
        owning_node = next((n for n in scene["nodes"] if n.get("name") == owner), None)
        if owning_node is not None:
            owning_node[parameter] = value
            return scene
    if target is None:
        raise SystemExit(f"{case_name(row)}: the scene has no object named \"{owner}\"")
    target["parameters"] = dict(target.get("parameters", {}), **{parameter: value})
    return scene


def stats(path, region):
    """Minimum, maximum and mean of each of the red, green, blue and alpha channels of the image in region, as
    fractions of white (a JPEG file has no alpha: it counts as 1)."""
    jpeg = path.endswith(".jpg")
    channels = "R,G,B" if jpeg else "R,G,B,A"
    command = ["oiiotool", path, "--ch", channels, "--cut", REGIONS.get(region, region), "--printstats"]
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError(f"{path} cannot be read: {result.stderr.strip()}")
    found = {}
    for line in result.stdout.splitlines():
        line = line.strip()
        for key in ("Min", "Max", "Avg"):
            if line.startswith(f"Stats {key}:"):
                values = [float(v) for v in line.split(":", 1)[1].split()[:len(channels.split(","))]]
                if "(of 255)" in line:
                    values = [v / 255 for v in values]
                found[key] = values + [1.0] if jpeg else values
    if set(found) != {"Min", "Max", "Avg"}:
        raise RuntimeError(f"{path}: no statistics in {result.stdout!r}")
    return found


def warp_numbers(path):
    """The numbers of the warp records a JPEG picture carries in its image description ("$name%destination%
    longitude%latitude%radius%size$..."), in order."""
    result = subprocess.run(["oiiotool", "--info", "-v", path], capture_output=True, text=True)
    found = re.search(r'^\s*ImageDescription: "(.*)"$', result.stdout, re.MULTILINE)
    if result.returncode != 0 or found is None:
        raise RuntimeError(f"{path} carries no warps: {result.stdout.strip()} {result.stderr.strip()}")
    records = [record.split("%") for record in found.group(1).split("$") if record]
    return [float(field) for record in records for field in record[2:]]


def mean_difference(first, second, region):
    """The mean absolute difference of the red, green and blue of two images in region."""
    cut = ["--cut", REGIONS.get(region, region)]
    command = ["oiiotool", first, "--ch", "R,G,B", *cut, second, "--ch", "R,G,B", *cut, "--absdiff", "--printstats"]
    result = subprocess.run(command, capture_output=True, text=True)
    for line in result.stdout.splitlines():
        if line.strip().startswith("Stats Avg:"):
            return [float(v) for v in line.split(":", 1)[1].split()[:3]]
    raise RuntimeError(f"{first} and {second} cannot be compared: {result.stderr.strip()}")


def measure(values, channel):
    if channel == "luminance":
        return sum(w * v for w, v in zip(LUMINANCE, values))
    return values[CHANNELS[channel]]


def tolerance(a):
    return max(0.002, 0.01 * abs(a))


def check_change(label, change, before, after, difference):
    """The faults of the change of the means from before to after, and of the pixels' mean difference, against the
    row's words ("red rises, ...")."""
    faults = []
    for term in (t.strip() for t in change.split(",")):
        words = term.split()
        if words == ["changes"]:
            if all(abs(b - a) <= tolerance(a) for a, b in zip(before, after)):
                faults.append(f"{label} does not change ({before} both times)")
            continue
        if words == ["moves"]:
            if max(difference()) <= 0.01:
                faults.append(f"{label}: the pixels do not move (mean difference {difference()})")
            continue
        if len(words) != 2 or words[1] not in ("rises", "falls") or words[0] not in list(CHANNELS) + ["luminance"]:
            raise SystemExit(f"{label}: \"{term}\" is not a change the table can say")
        a, b = measure(before, words[0]), measure(after, words[0])
        moved = b - a if words[1] == "rises" else a - b
        if moved <= tolerance(a):
            faults.append(f"{label}: {words[0]} should {words[1][:-1]} but goes from {a:.4g} to {b:.4g}")
    return faults


def render(host, plugins, work, tag, scene, jpeg, development):
    os.makedirs(os.path.join(work, "config"), exist_ok=True)
    description = os.path.join(work, f"{tag}.json")
    with open(description, "w", encoding="utf-8") as out:
        json.dump(scene, out, indent=1)
    # The JPEG format is offered under its extension with a zero-width mark and writes the file without it.
    output = os.path.join(work, f"{tag}.jpg" if jpeg else f"{tag}.vxr")
    command = [host, "--plugins", plugins, "--plugcfg-dir", os.path.join(work, "config"), "--scene", description,
               "--quiet", "--render", output + ("\u200b" if jpeg else "")]
    environment = dict(os.environ)
    if development:
        environment["TULMAR_DEVELOPMENT_ENVIRO"] = "1"
    result = subprocess.run(command, capture_output=True, text=True, timeout=240, env=environment)
    log = result.stdout + result.stderr
    with open(os.path.join(work, f"{tag}.txt"), "w", encoding="utf-8") as out:
        out.write(log)
    faults = []
    if result.returncode != 0:
        faults.append(f"the render with {tag} failed (exit {result.returncode}):\n{log}")
    elif "were not deleted" in log:
        faults.append(f"the render with {tag} left objects of the plug-ins behind:\n{log}")
    return output, faults


# Images that rows name as files, made beside the scene descriptions (a relative name is taken from there).
IMAGES = {"red.png": "1,0,0", "blue.png": "0,0,1"}


def make_images(work):
    for name, colour in IMAGES.items():
        subprocess.run(["oiiotool", "--pattern", f"constant:color={colour}", "16x16", "3", "-d", "uint8", "-o",
                        os.path.join(work, name)], check=True, capture_output=True)


# A photometric profile (LM-63, type C) that rows name as a file: full intensity straight down, half at 45 degrees,
# none from the horizontal up.
PROFILES = {"profile.ies": """IESNA:LM-63-2002
[TEST] gallery profile
TILT=NONE
1 1000 1 3 1 1 2 0 0 0
1 1 100
0 45 90
0
1000 500 0
"""}


def make_profiles(work):
    for name, text in PROFILES.items():
        with open(os.path.join(work, name), "w", encoding="ascii") as out:
            out.write(text)


# Meshes that rows name as files (Wavefront OBJ): squares facing up (+Z), centred on their origin, of the side given.
MESHES = {"small.obj": 20, "large.obj": 80}


def make_meshes(work):
    for name, side in MESHES.items():
        h = side / 2
        with open(os.path.join(work, name), "w", encoding="utf-8") as out:
            out.write(f"v {-h} {-h} 0\nv {h} {-h} 0\nv {h} {h} 0\nv {-h} {h} 0\nf 1 2 3\nf 1 3 4\n")


# The OpenVDB file that the volume grid's rows name, written beside the scene descriptions by the tests' program whose
# path the environment gives: a cube of constant density 1 in a grid named "density".
DENSITY_GRID = "density.vdb"


def make_density_grid(work, row):
    if row["setup"] != "volumeGrid":
        return
    writer = os.environ.get("VANTOR_GALLERY_DENSITY_GRID")
    if not writer:
        raise SystemExit(f"{case_name(row)}: VANTOR_GALLERY_DENSITY_GRID names no program that writes {DENSITY_GRID}")
    result = subprocess.run([writer, os.path.join(work, DENSITY_GRID)], capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError(f"{writer} wrote no {DENSITY_GRID}: {result.stderr.strip()}")


def run_case(host, plugins, row, work):
    make_images(work)
    make_profiles(work)
    make_meshes(work)
    make_density_grid(work, row)
    label = f"{row['class']} {row['parameter']}"
    outputs = {}
    faults = []
    for tag in ("A", "B"):
        scene = build_scene(row, json.loads(row[tag.lower()]))
        baked = os.path.join(work, f"{tag}_baked.vxr")
        if row["setup"].startswith("bake"):
            next(o for o in scene["objects"] if o["name"] == "subject")["parameters"]["filename"] = baked
        output, failed = render(host, plugins, work, tag, scene, row["element"] in ("jpeg", "warps"),
                                row["class"] in DEVELOPMENT_ONLY)
        faults += [f"{label}: {fault}" for fault in failed]
        # What a bake makes is the baked file, which the picture checks look at.
        outputs[tag] = baked if row["element"] == "bake" else output
        if not failed and not os.path.exists(outputs[tag]):
            faults.append(f"{label}: the render with {tag} wrote no {os.path.basename(outputs[tag])}")
    if faults:
        return faults
    for tag, output in outputs.items():
        whole = stats(output, "all")
        if max(whole["Max"][:3]) <= 0.002:
            faults.append(f"{label}: the picture with {tag} is black")
        elif all(high - low <= 0.002 for low, high in zip(whole["Min"][:3], whole["Max"][:3])):
            faults.append(f"{label}: the picture with {tag} is one flat colour {whole['Avg'][:3]}")

    def element_file(tag):
        if row["element"] in ("beauty", "jpeg", "warps", "bake"):
            return outputs[tag]
        return outputs[tag][:-len(".vxr")] + f"_{row['element']}.vxr"

    where = f"{label}: {row['element']} in {row['region']}"
    if row["element"] == "warps":
        before, after = warp_numbers(outputs["A"]), warp_numbers(outputs["B"])
    else:
        before = stats(element_file("A"), row["region"])["Avg"]
        after = stats(element_file("B"), row["region"])["Avg"]
    print(f"{where}: {before} with A, {after} with B, expected: {row['change']}")
    faults += check_change(where, row["change"], before, after,
                           lambda: mean_difference(element_file("A"), element_file("B"), row["region"]))
    if row["steady"] != "-":
        still = f"{label}: {row['element']} in {row['steady']}"
        before = stats(element_file("A"), row["steady"])["Avg"]
        after = stats(element_file("B"), row["steady"])["Avg"]
        print(f"{still}: {before} with A, {after} with B, expected to stay")
        if any(abs(b - a) > tolerance(a) for a, b in zip(before, after)):
            faults.append(f"{still} should stay but goes from {before} to {after}")
    return faults


def main(argv):
    if len(argv) != 6:
        raise SystemExit(__doc__)
    host, plugins, table, case, work = argv[1:]
    rows = [row for row in read_table(table) if case_name(row) == case]
    if len(rows) != 1:
        raise SystemExit(f"the table has {len(rows)} rows for the case {case}")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    try:
        faults = run_case(host, plugins, rows[0], work)
    except (RuntimeError, subprocess.TimeoutExpired) as error:
        faults = [f"{rows[0]['class']} {rows[0]['parameter']}: {error}"]
    for fault in faults:
        print(fault)
    print("1 passed, 0 failed" if not faults else "0 passed, 1 failed")
    return 0 if not faults else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
