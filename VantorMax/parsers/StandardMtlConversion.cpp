/*
 * Converts a 3ds Max standard material into a NativeMtlHandle. readChannel fetches the map, switch
 * and amount of one standard channel, and channelSlot joins them with the material's own colour
 * into a map slot. convertStandardMtl does this for opacity, diffuse and self-illumination, hands
 * the bump to buildBumpData, and derives reflection from the specular settings as constants
 * without maps.
 */
#include "VantorMax/parsers/MaterialSlots.h"
#include "VantorMax/parsers/MtlConverterSteps.h"
#include "VantorMax/parsers/MtlConverters.h"
#include "VantorMax/parsers/MtlParamReader.h"

#include "maxsdk/StdMtls.h"

#include <algorithm>
#include <cmath>

namespace Tulmar::Vantor {

namespace {

/// One standard map channel: its map when switched on (or always, when asked), its switch and its amount.
struct Channel {
    // These defaults are what a material without the channel ends up with: no map, switched off,
    // full amount.
    Texmap* map = nullptr;
    bool on = false;
    f32 amount = 1.f;
};

// StdIDToChannel translates the standard id into the material's own sub-map index. An index that
// is negative or not below NumSubTexmaps returns the default channel, so the calls below never see
// it.
Channel readChannel(StdMat2& material, const int id, const TimeValue t, const bool mapWhenOff = false) {
    Channel channel;
    const long index = material.StdIDToChannel(id);
    if (index < 0 || index >= material.NumSubTexmaps()) {
        return channel;
    }
    channel.on = material.SubTexmapOn(int(index)) != 0;
    if (channel.on || mapWhenOff) {
        channel.map = material.GetSubTexmap(int(index));
    }
    // The amount is read even for a channel that is off, since the bump passes it on together with
    // the switch.
    channel.amount = material.GetTexmapAmt(int(index), t);
    return channel;
}

MaterialMapSlot channelSlot(const MaterialFactory& factory, INode* node, const Rgb& value, const Channel& channel,
                            const f32 level, const f32 amount) {
    return MaterialMapSlot(value, factory.convertMap(channel.map, node, true), true, level, true, amount);
}

/// The GGX glossiness of a standard material's Blinn glossiness.
f32 ggxGlossiness(const f32 s) {
    // Glossiness 0 gives about 0.16 and glossiness 1 about 0.38, so the result covers a narrow
    // band. The input must not fall below about -0.044, where the base turns negative and pow
    // returns NaN for this fractional exponent.
    return 1.f - std::exp(-std::pow((121.6f * s + 5.4f) / 1369.6072f, 0.3125f));
}

Rgb opaque(const Color& c) {
    return Rgb(c.r, c.g, c.b, 1.f);
}

} // namespace

SharedPtr<IMaterialHandle> convertStandardMtl(const MaterialFactory& factory, StdMat2& material,
                                              const RayVisibility visibility, INode* node) {
    // A material without a shader gets specular level 0, which makes the reflection colour below
    // black.
    const TimeValue t = factory.time();
    const Color diffuse = material.GetDiffuse();
    const Color specular = material.GetSpecular();
    Shader* const shader = material.GetShader();
    const f32 specularLevel = shader != nullptr ? shader->GetSpecularLevel() : 0.f;
    SharedPtr<NativeMtlHandle> native = makeShared<NativeMtlHandle>();
    NativeMtlData& data = native->data();

    const Channel opacity = readChannel(material, ID_OP, t);
    // The scalar opacity fills all four channels, alpha included, and the node's visibility enters
    // as the slot's level.
    const f32 o = material.GetOpacity(t);
    commitGroup(data, data.common, [&](CommonMtlData& common) {
        common.set(common.name, String(material.GetName().data()));
        common.set(common.gBufferId, i32(material.GetGBufID()));
        common.set(common.opacity,
                   channelSlot(factory, node, Rgb(o, o, o, o), opacity, visibility.nodeVisibility, opacity.amount));
    });
    const Channel diffuseChannel = readChannel(material, ID_DI, t);
    data.set(data.diffuse, channelSlot(factory, node, opaque(diffuse), diffuseChannel, 1.f, diffuseChannel.amount));

    // The bump map is fetched even when its channel is off, because buildBumpData receives the
    // switch separately. An amount of 1 becomes 0.25.
    const Channel bump = readChannel(material, ID_BU, t, true);
    // The reader has no parameter block: it serves just to hand the factory and node to
    // buildBumpData, as the values come from the material's own accessors.
    const MtlParamReader reader{factory, nullptr, node};
    data.set(data.bump, buildBumpData(reader, bump.map, bump.on, bump.amount * 0.25f));

    // With the self-illumination colour switched off, the emission group keeps its initial state.
    // The channel's amount is not used here; the slot gets a fixed 1.
    if (material.GetSelfIllumColorOn()) {
        const Channel selfIllum = readChannel(material, ID_SI, t);
        const MaterialMapSlot colour =
            channelSlot(factory, node, opaque(material.GetSelfIllumColor()), selfIllum, 1.f, 1.f);
        commitGroup(data, data.emission, [&](EmissionData& emission) {
            emission.set(emission.enabled, true);
            emission.set(emission.color, colour);
            emission.set(emission.noLightEmission, true);
        });
    }
    // The products are capped at 1 from above: level 1.5 with a red of 0.5 gives 0.75, while alpha
    // becomes 1 instead of 1.5.
    const Rgb reflect(std::min(1.f, specularLevel * specular.r), std::min(1.f, specularLevel * specular.g),
                      std::min(1.f, specularLevel * specular.b), std::min(1.f, specularLevel));
    data.set(data.reflect, constantSlot(reflect));
    const f32 g = ggxGlossiness(material.GetShininess());
    data.set(data.reflectGlossiness, constantSlot(Rgb(g, g, g, g)));
    // Sets one bit and keeps the others, so a code of 2 becomes 10.
    data.set(data.pbrModeCode, u8(data.get(data.pbrModeCode) | 8));
    // By the Fresnel formula an index of 999 reflects about 99.6 percent even head-on, so the
    // reflection hardly depends on the viewing angle.
    data.set(data.fresnelIor, constantSlot(Rgb(999.f, 999.f, 999.f, 999.f)));
    return selectSharedOrBuild(std::move(native), visibility);
}

} // namespace Tulmar::Vantor
