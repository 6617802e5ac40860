// Writes the benchmarks' test file with plain OpenEXR: the layout a render leaves, 50 channels: the beauty RGBA as
// HALF, "Z" as FLOAT and 15 RGB layers alternating HALF and FLOAT, the first 10 of them light selects; ZIP, scan
// lines. Values vary smoothly with a little noise, as rendered pixels do, so that compression has realistic work.
#pragma once

#include "tulmar/core/String.h"
#include "tulmar/core/System.h"

#include <OpenEXR/ImfChannelList.h>
#include <OpenEXR/ImfFrameBuffer.h>
#include <OpenEXR/ImfHeader.h>
#include <OpenEXR/ImfOutputFile.h>
#include <OpenEXR/ImfThreading.h>
#include <Imath/half.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace Tulmar::Vantor::Bench {

constexpr i32 LIGHT_LAYERS = 10;
constexpr i32 OTHER_LAYERS = 5;

inline std::string layerName(const i32 layer) {
    return layer < LIGHT_LAYERS ? "Light" + std::to_string(layer + 1) : "Pass" + std::to_string(layer - LIGHT_LAYERS + 1);
}

/// The names of the light-select layers, as the editor names elements.
inline Stack<String> lightNames() {
    Stack<String> names;
    for (i32 layer = 0; layer < LIGHT_LAYERS; ++layer) {
        names.push(String::fromUtf8(layerName(layer)));
    }
    return names;
}

/// Every channel of the file with its type, in the order the file lists them.
inline std::vector<std::pair<std::string, Imf::PixelType>> rendererLikeChannels() {
    std::vector<std::pair<std::string, Imf::PixelType>> channels;
    for (const char* beauty : {"R", "G", "B", "A"}) {
        channels.emplace_back(beauty, Imf::HALF);
    }
    channels.emplace_back("Z", Imf::FLOAT);
    for (i32 layer = 0; layer < LIGHT_LAYERS + OTHER_LAYERS; ++layer) {
        for (const char* component : {"R", "G", "B"}) {
            channels.emplace_back(layerName(layer) + "." + component, layer % 2 == 0 ? Imf::HALF : Imf::FLOAT);
        }
    }
    return channels;
}

/// A temporary file that is removed when the benchmark program ends.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string path)
        : mPath(std::move(path)) {}
    ~TemporaryFile() {
        std::error_code ignored;
        std::filesystem::remove(mPath, ignored);
    }
    const std::string& path() const { return mPath; }

private:
    std::string mPath;
};

/// Writes the file of `width` × `height` into the temporary folder (once per program run) and answers its path.
inline std::string writeRendererLikeExr(const i32 width, const i32 height) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("vantor-bench-" + std::to_string(width) + "x" + std::to_string(height) + ".vxr"))
                                 .string();
    Imf::setGlobalThreadCount(std::max(getSystemProcessorInformation().processorCount, 2));
    Imf::Header header(width, height, 1.f, Imath::V2f(0, 0), 1.f, Imf::INCREASING_Y, Imf::ZIP_COMPRESSION);
    const auto channels = rendererLikeChannels();
    for (const auto& [name, type] : channels) {
        header.channels().insert(name, Imf::Channel(type));
    }
    Imf::OutputFile file(path.c_str(), header, Imf::globalThreadCount());
    // Written in blocks of rows, so that the generator needs little memory of its own.
    constexpr i32 BLOCK = 64;
    const size_t blockValues = size_t(width) * BLOCK;
    std::vector<std::vector<half>> halves(channels.size(), std::vector<half>(blockValues));
    std::vector<std::vector<float>> floats(channels.size(), std::vector<float>(blockValues));
    u32 noise = 12345u;
    for (i32 y0 = 0; y0 < height; y0 += BLOCK) {
        const i32 rows = std::min(BLOCK, height - y0);
        Imf::FrameBuffer frame;
        for (size_t c = 0; c < channels.size(); ++c) {
            const bool isHalf = channels[c].second == Imf::HALF;
            for (i32 r = 0; r < rows; ++r) {
                for (i32 x = 0; x < width; ++x) {
                    noise = noise * 1664525u + 1013904223u;
                    const f32 value = 0.5f + 0.4f * std::sin(0.002f * f32(x) * f32(c + 1) + 0.003f * f32(y0 + r)) +
                                      0.02f * f32(noise >> 24) / 256.f;
                    const size_t at = size_t(r) * size_t(width) + size_t(x);
                    if (isHalf) {
                        halves[c][at] = half(value);
                    } else {
                        floats[c][at] = value;
                    }
                }
            }
            const size_t sampleSize = isHalf ? sizeof(half) : sizeof(float);
            char* base = isHalf ? reinterpret_cast<char*>(halves[c].data()) : reinterpret_cast<char*>(floats[c].data());
            frame.insert(channels[c].first, Imf::Slice(channels[c].second, base - ptrdiff_t(sampleSize) * width * y0,
                                                       sampleSize, sampleSize * size_t(width)));
        }
        file.setFrameBuffer(frame);
        file.writePixels(rows);
    }
    return path;
}

/// The file of `width` × `height`, written at first use and removed when the program ends.
inline const std::string& rendererLikeExr(const i32 width, const i32 height) {
    static std::map<std::pair<i32, i32>, TemporaryFile> files;
    auto found = files.find({width, height});
    if (found == files.end()) {
        found = files.try_emplace({width, height}, writeRendererLikeExr(width, height)).first;
    }
    return found->second.path();
}

inline const std::string& rendererLikeExr4k() {
    return rendererLikeExr(3840, 2160);
}

} // namespace Tulmar::Vantor::Bench
