/*
 * Holds the parser's decisions about single nodes and materials: whether a node is rendered, how
 * it moves over the shutter interval, and which material a slot leads to. They are taken from the
 * render parameters and settings at the parser's time(). The map converter is set up here as well,
 * with callbacks that write to the log and can stop the render. Sampling a transform can leave 3ds
 * Max evaluated at another time, so the caller either has the state restored or evaluates the node
 * again itself.
 */
#include "VantorMax/parsers/SceneParser.h"

#include "VantorMax/core/LogFunctions.h"
#include "VantorMax/core/RenderParams.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/core/WaitWhileBusy.h"
#include "VantorMax/parsers/NodeConversionHelpers.h"
#include "VantorMax/parsers/ParserSettings.h"

#include "VantorMaxShared/SceneHelpers.h"

#include "iparamb2.h"

#include "tulmar/thread/ThisThread.h"

#include <algorithm>
#include <cmath>

namespace Tulmar::Vantor {

namespace {

constexpr i32 BITMAP_RELOAD_ABORT = 49;
constexpr i32 MAP_WARNING_KIND = 1;

const Class_ID PARTICLE_FLOW_CLASS_ID(0x74f93b02, 0x1eb34300);
const Class_ID REJECTED_CLASS_IDS[] = {Class_ID(0x56ae72e5, 0x389b6659), Class_ID(0x40c07baa, 0x245c7fe6)};
const Class_ID MULTI_SUB_CLASS_ID(0x00000200, 0x00000000);
const Class_ID HAIR_MODIFIER_CLASS_ID(0x61641645, 0xacd6545e);

/// Multi/Sub-Object's material-id table and its switch table.
constexpr ParamID MULTI_SUB_IDS = 3;
constexpr ParamID MULTI_SUB_ON = 1;
/// The hair modifier's option.
constexpr ParamID HAIR_OPTION = 100;

} // namespace

// Builds the converter on the first call and does nothing afterwards. The settings are read at
// that point, so later changes do not reach an existing converter.
void SceneParser::initMapConverter() {
    if (mConverter) {
        return;
    }
    const IMaxSettings& settings = mParams.getSettings();
    TexmapToIMapConverter::Options options;
    options.time = time();
    options.interactive = interactive();
    options.inMaterialEditor = inMaterialEditor();
    options.nativeStandardMaps = readParserSetting(settings, SettingId::STANDALONE_MAPS, false).asBool();
    options.substituteMaps = readParserSetting(settings, SettingId::CLONE_TEXMAPS, true).asBool();
    options.shadeContext.globalContext = &mParams.globalContext;
    // The kind chooses the level, the code is the message's id.
    options.warningCallback = [](const i32 kind, const i32 code, void* owner, const String& message) {
        // The owner must have been an Animatable pointer when it was turned into void*, since the
        // cast back is unchecked. A null owner is allowed and gives a message without a select
        // action.
        Animatable* const object = static_cast<Animatable*>(owner);
        if (object == nullptr) {
            kind == MAP_WARNING_KIND ? logWarning(code, message) : logError(code, message);
        } else if (kind == MAP_WARNING_KIND) {
            logObjectWarning(object, code, message, u"Select object");
        } else {
            logObjectError(object, code, message, u"Select object");
        }
    };
    const bool interactiveRender = interactive();
    IRenderingCore* const core = &mCore;
    // Captures the flag and the core pointer, not the parser. The core must therefore outlive the
    // converter that keeps this callback.
    options.stopRenderCallback = [interactiveRender, core](const String& path) {
        stopRenderOnMapChange(*core, interactiveRender, path);
    };
    mConverter = std::make_unique<TexmapToIMapConverter>(options);
    // A plain pointer to the object mConverter owns; it has to be set again whenever mConverter is
    // replaced.
    mConversionContext.converter = mConverter.get();
}

// Returns at once if nothing is rendering; otherwise it blocks until the core reports that the
// render has ended. An interactive render is stopped without a message.
void stopRenderOnMapChange(IRenderingCore& core, const bool interactive, const String& path) {
    if (!core.isRendering()) {
        return;
    }
    if (!interactive) {
        logError(BITMAP_RELOAD_ABORT,
                 u"Render had to be aborted because a bitmap on disk changed and is being reloaded. Continuing the "
                 u"render could cause crash or undefined behavior. Bitmap name is: " +
                     path);
    }
    core.stop();
    // Waits for the render to end, so a thread that the render itself waits for must not call
    // this.
    while (core.isRendering()) {
        yield();
    }
}

// The flags and the filter are read from instanced when it is given, while the object comes from
// node.
bool SceneParser::isNodeRendered(INode* node, INode* instanced) {
    INode* const n = instanced != nullptr ? instanced : node;
    ::Object* const object = node->GetObjectRef();
    if (!n->Renderable() || object == nullptr) {
        return false;
    }
    // Hidden nodes are dropped unless rendHidden is set; frozen ones are dropped only if the extra
    // flag asks for it.
    const bool hidden = !mParams.rendHidden && n->IsHidden();
    const bool frozenHidden = (mParams.extraFlags & RENDER_HIDE_FROZEN) != 0 && n->IsFrozen();
    if (hidden || frozenHidden) {
        const bool light = object->SuperClassID() == LIGHT_CLASS_ID;
        // LIGHTS_RENDER_HIDDEN lets a light through whether it was hidden or frozen; other objects
        // stop here. The light still has to pass the tests below.
        if (!light || !readParserSetting(mParams.getSettings(), SettingId::LIGHTS_RENDER_HIDDEN, false).asBool()) {
            return false;
        }
    }
    if (!passesFilter(n)) {
        return false;
    }
    if (mParams.leftOutNode != nullptr && n == mParams.leftOutNode) {
        return false;
    }
    const Class_ID id = object->ClassID();
    if (id == PARTICLE_FLOW_CLASS_ID && mConversions.acceptsParticleFlow && mConversions.acceptsParticleFlow(node)) {
        return false;
    }
    return std::none_of(std::begin(REJECTED_CLASS_IDS), std::end(REJECTED_CLASS_IDS),
                        [&id](const Class_ID& rejected) { return rejected == id; });
}

AnimatedType<AffineTm> SceneParser::sampleNodeTransform(INode* node) {
    return sampleNodeTransform(node, true);
}

// Returns one static value when the transform does not change over the blur interval or geometry
// blur is off; otherwise it takes segments + 1 evenly spaced samples. An interval from 0 to 160
// with 2 segments is sampled at 0, 80 and 160.
AnimatedType<AffineTm> SceneParser::sampleNodeTransform(INode* node, const bool restoreState) {
    const TimeValue t = time();
    Interval valid = FOREVER;
    const AffineTm atTime = toAffineTm(node->GetObjectTM(t, &valid));
    AnimatedType<AffineTm> result(atTime);
    const RenderParams::MotionBlur& blur = mParams.motionBlur;
    // GetObjectTM narrows valid to the span in which the matrix holds. With both ends of the blur
    // interval inside it, everything between is constant too.
    if (valid.InInterval(blur.intervalStart) && valid.InInterval(blur.intervalEnd)) {
        return result;
    }
    const i32 segments = blur.transformSegments;
    if (!blur.geometryBlur || segments < 1) {
        return result;
    }
    // The matrix for the render time is reused instead of being evaluated a second time.
    const auto at = [&](const TimeValue tick) { return tick == t ? atTime : toAffineTm(node->GetObjectTM(tick)); };
    // Tells whether samples lie far enough apart to be cut to whole ticks. At 4800 ticks per
    // second, 4 segments and a shutterLength of 0.01 give 12, so they are; a shutterLength of
    // 0.001 gives 1.2, and the samples are interpolated.
    const bool wholeTicks = f32(TIME_TICKSPERSEC) / f32(segments) * blur.shutterLength > 2.f;
    for (i32 i = 0; i <= segments; ++i) {
        const f64 s = f64(i) / f64(segments);
        const f64 sampleTime = f64(blur.intervalStart) * (1.0 - s) + f64(blur.intervalEnd) * s;
        if (wholeTicks) {
            result.samples().push(at(TimeValue(sampleTime)));
        } else {
            // Blends the two neighbouring ticks: 10.25 takes ticks 10 and 11 with weight 0.25.
            // floor also works below zero, where -0.25 gives ticks -1 and 0 with weight 0.75; a
            // plain cast would start from 0.
            const f64 floor = std::floor(sampleTime);
            const TimeValue tick = TimeValue(floor);
            result.samples().push(interpolate(at(tick), at(tick + 1), f32(sampleTime - floor)));
        }
    }
    // Leaves 3ds Max's cached state at the render time.
    if (restoreState) {
        node->EvalWorldState(t);
    }
    return result;
}

// Does nothing in interactive or material editor use, or before the timer has expired.
void SceneParser::keepUiAlive() {
    if (interactive() || inMaterialEditor() || !mUiTimer.expired()) {
        return;
    }
    // parseNodes evaluates entries under the same lock, so no evaluation runs during the wait.
    LockGuard guard(mParserLock);
    waitWhileBusy(false, 0, mCore);
    // Restarted after the wait, so that the time spent waiting does not count towards the next
    // interval.
    mUiTimer.restart();
}

// Follows nested multi-materials down to a single one. Returns null for a null material, an empty
// slot or a slot that is switched off.
Mtl* SceneParser::getSlotMaterial(Mtl* material, const i32 slot, const TimeValue t) {
    while (material != nullptr && material->IsMultiMtl()) {
        // A slot past the end uses the last sub-material: slot 5 of 3 becomes 2. The original
        // slot, not k, is applied again at the next level.
        const i32 k = std::min(material->NumSubMtls() - 1, slot);
        if (material->ClassID() == MULTI_SUB_CLASS_ID) {
            if (IParamBlock2* const block = material->GetParamBlock(0)) {
                for (int i = 0; i < block->Count(MULTI_SUB_IDS); ++i) {
                    if (block->GetInt(MULTI_SUB_IDS, t, i) == k && block->GetInt(MULTI_SUB_ON, t, i) == 0) {
                        return nullptr;
                    }
                }
            }
        }
        material = material->GetSubMtl(k);
    }
    return material;
}

// The global setting counts only when the node has no such modifier. With one, its own option
// decides, and a missing parameter block means false.
bool SceneParser::testObjectOption(INode* node) {
    const Stack<Modifier*> modifiers = findModifiers(node, HAIR_MODIFIER_CLASS_ID);
    if (modifiers.empty()) {
        return readParserSetting(mParams.getSettings(), SettingId::HAIR_PLANES, false).asBool();
    }
    IParamBlock2* const block = modifiers.back()->GetParamBlock(0);
    return block != nullptr && block->GetInt(HAIR_OPTION, time()) != 0;
}

} // namespace Tulmar::Vantor
