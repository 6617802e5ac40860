#pragma once

// Scene descriptions of many nodes: instanced spheres and boxes in a square grid, after the demo's (a camera, the sun,
// the sky), in the host's JSON form.

#include "tulmar/core/Types.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Tulmar::Bench {

/// The classes a grid scene is made of: the host's own, or the renderer plug-in's.
struct GridClasses {
    const char* material;
    const char* camera;
    /// The sun's and the sky's classes; none with the host's own classes.
    const char* sun = nullptr;
    const char* sky = nullptr;
    /// The production renderer and its parameters (a JSON object), none for no render.
    const char* renderer = nullptr;
    const char* rendererParameters = "{}";
};

inline const GridClasses HOST_CLASSES{"Standard", "Free"};
inline const GridClasses PLUGIN_CLASSES{"VantorMtl",  "VantorCam", "VantorSun", "VantorSky", "VantorRenderer",
                                        R"({ "main_passLimit": 1, "bg.source": 0 })"};

/// `nodes` nodes sharing one sphere and one box, each with one of two materials, placed one unit apart; named
/// "n<index>" when `named`, else by the host's default names. A camera looks over the grid.
inline std::string gridScene(const i32 nodes, const bool named, const GridClasses& classes, const i32 width = 32,
                             const i32 height = 20) {
    const i32 side = std::max(1, i32(std::ceil(std::sqrt(f64(nodes)))));
    std::string text = R"({ "objects": [
        { "name": "ball", "class": "Sphere", "parameters": { "radius": 0.4, "segs": 16 } },
        { "name": "crate", "class": "Box", "parameters": { "length": 0.6, "width": 0.6, "height": 0.6 } },
        { "name": "red", "class": ")" + std::string(classes.material) + R"(" },
        { "name": "blue", "class": ")" + std::string(classes.material) + R"(" },
        { "name": "camera", "class": ")" + std::string(classes.camera) + R"(" })";
    if (classes.sun) {
        text += R"(, { "name": "sun", "class": ")" + std::string(classes.sun) + R"(" })";
    }
    if (classes.sky) {
        text += R"(, { "name": "sky", "class": ")" + std::string(classes.sky) + R"(" })";
    }
    text += "],\n\"nodes\": [\n";
    for (i32 i = 0; i < nodes; ++i) {
        const bool ball = i % 2 == 0;
        text += R"({ )" + (named ? R"("name": "n)" + std::to_string(i) + R"(", )" : std::string()) +
                R"("object": ")" + (ball ? "ball" : "crate") + R"(", "material": ")" + (ball ? "red" : "blue") +
                R"(", "transform": [[1, 0, 0], [0, 1, 0], [0, 0, 1], [)" + std::to_string(i % side - side / 2) + ", " +
                std::to_string(i / side - side / 2) + ", 0]] },\n";
    }
    const std::string far = std::to_string(1.2 * side);
    if (classes.sun) {
        text += R"({ "name": "Sun", "object": "sun",
            "transform": [[0.6, 0.8, 0], [-0.6144, 0.4608, 0.64], [0.512, -0.384, 0.768], [2000, -1500, 3000]] },)";
    }
    text += R"({ "name": "Camera", "object": "camera",
        "transform": [[1, 0, 0], [0, 0.342, 0.940], [0, -0.940, 0.342], [0, -)" + far + ", " + far + R"(]] }])";
    if (classes.sky) {
        text += R"(, "environment": "sky")";
    }
    if (classes.renderer) {
        text += R"(, "render": { "renderer": ")" + std::string(classes.renderer) + R"(", "width": )" +
                std::to_string(width) + R"(, "height": )" + std::to_string(height) +
                R"(, "camera": "Camera", "parameters": )" + classes.rendererParameters + " }";
    }
    return text + " }\n";
}

} // namespace Tulmar::Bench
