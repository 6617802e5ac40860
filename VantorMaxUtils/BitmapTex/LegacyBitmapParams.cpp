/*
 * Translates a parameter query by name into a value of the kind the viewport's shader expects. The
 * name is lowered and looked up in a table of small functions, the matching one reads the block or
 * the UVW generator, and its result travels in a variant until it is loaded into the caller's
 * value. Names without an entry, and maps without a generator, give false and leave that value
 * untouched.
 */
#include "VantorMaxUtils/BitmapTex/LegacyBitmapParams.h"

#include "VantorMaxUtils/BitmapTex/BitmapTex.h"

#include "maxsdk/UVGen.h"

#include "tulmar/core/Exception.h"

#include <variant>

namespace Tulmar::Vantor {

using namespace BitmapTexParams;

namespace {

using Answer = std::variant<float, Point3, String>;

/// What the map answers for the standard Bitmap's parameter `name` (lower case); none for another name.
Optional<Answer> answerFor(BitmapTex& map, StdUVGen& uvGen, const String& name, const TimeValue t) {
    IParamBlock2* const pb = map.GetParamBlock(0);
    // One word holds the wrap and mirror bits of both axes. With U_WRAP and V_MIRROR set, "uwrap"
    // and "vmirror" answer 1, "vwrap" and "umirror" 0.
    const int tiling = uvGen.GetTextureTiling();
    const auto flag = [](const bool on) { return on ? 1.f : 0.f; };
    // The entries are functions, so just the requested parameter is read. They capture locals by
    // reference and must not outlive this call. Keys have to be lower case, since the caller
    // lowers the name and the comparison is exact.
    const std::pair<const char16_t*, Function<Answer()>> table[] = {
        {u"bitmap", [&] { return Answer(map.getFullFilePath(t)); }},
        {u"blur", [&] { return Answer(uvGen.GetBlur(t)); }},
        {u"bluroffset", [&] { return Answer(uvGen.GetBlurOffs(t)); }},
        {u"clip", [&] { return Answer(0.f); }},
        {u"envtype",
         [&] {
             // The map numbers its projections differently from the standard Bitmap: choice 1
             // becomes 4, choice 4 becomes 3, and everything else falls back to 1.
             switch (map.readChoice(ENVIRO_MAPPING, t)) {
             case 1:
                 return Answer(4.f);
             case 4:
                 return Answer(3.f);
             default:
                 return Answer(1.f);
             }
         }},
        {u"lookupdirection", [&] { return Answer(Point3(0.f, 0.f, 0.f)); }},
        {u"alphasource", [&] { return Answer(0.f); }},
        {u"monooutput", [&] { return Answer(0.f); }},
        {u"premultalpha", [&] { return Answer(1.f); }},
        {u"rgboutput", [&] { return Answer(0.f); }},
        {u"mapchannel", [&] { return Answer(float(pb->GetInt(UVW_CHANNEL, t))); }},
        {u"mapslottype", [&] { return Answer(1.f); }},
        {u"showmaponback", [&] { return Answer(1.f); }},
        {u"uangle", [&] { return Answer(uvGen.GetUAng(t)); }},
        {u"vangle", [&] { return Answer(uvGen.GetVAng(t)); }},
        {u"wangle", [&] { return Answer(uvGen.GetWAng(t)); }},
        {u"uoffset", [&] { return Answer(uvGen.GetUOffs(t)); }},
        {u"voffset", [&] { return Answer(uvGen.GetVOffs(t)); }},
        {u"uscale", [&] { return Answer(uvGen.GetUScl(t)); }},
        {u"vscale", [&] { return Answer(uvGen.GetVScl(t)); }},
        {u"realworldmapsize", [&] { return Answer(flag(uvGen.GetUseRealWorldScale() != 0)); }},
        {u"uvwsource", [&] { return Answer(float(uvGen.GetUVWSource())); }},
        {u"uvaxis", [&] { return Answer(float(uvGen.GetAxis())); }},
        {u"uwrap", [&] { return Answer(flag((tiling & U_WRAP) != 0)); }},
        {u"vwrap", [&] { return Answer(flag((tiling & V_WRAP) != 0)); }},
        {u"umirror", [&] { return Answer(flag((tiling & U_MIRROR) != 0)); }},
        {u"vmirror", [&] { return Answer(flag((tiling & V_MIRROR) != 0)); }},
        {u"apply", [&] { return Answer(flag(pb->GetInt(CLIPPING_ON, t) != 0)); }},
        {u"cropplace", [&] { return Answer(flag(pb->GetInt(CLIPPING_MODE, t) == 1)); }},
        {u"clipu", [&] { return Answer(pb->GetFloat(CLIPPING_U, t)); }},
        {u"clipv", [&] { return Answer(pb->GetFloat(CLIPPING_V, t)); }},
        {u"clipw", [&] { return Answer(pb->GetFloat(CLIPPING_WIDTH, t)); }},
        {u"cliph", [&] { return Answer(pb->GetFloat(CLIPPING_HEIGHT, t)); }},
    };
    for (const auto& [key, answer] : table) {
        if (name == String(key)) {
            return answer();
        }
    }
    return {};
}

} // namespace

bool LegacyBitmapParams::GetParameterValue(const TimeValue t, const MCHAR* name, FPValue& value, const int type) {
    // The cast is unchecked, so the map's generator has to be a StdUVGen or null.
    auto* const uvGen = static_cast<StdUVGen*>(mMap.GetTheUVGen());
    if (!uvGen || !name) {
        return false;
    }
    const Optional<Answer> answer = answerFor(mMap, *uvGen, String(name).toLower(), t);
    if (!answer) {
        return false;
    }
    // Strings and points are loaded by what the answer holds, whatever type was asked for; the
    // requested type matters for numbers alone.
    if (const auto* const text = std::get_if<String>(&*answer)) {
        value.Load(TYPE_STRING, text->toWide().c_str());
    } else if (const auto* const point = std::get_if<Point3>(&*answer)) {
        Point3 copy = *point;
        value.Load(TYPE_POINT3_BV, &copy);
    } else if (type == MaxSDK::Graphics::ShaderParamTypeInt) {
        // The conversion cuts off the fraction: a map channel of 3.0 gives 3, and an offset of
        // 0.75 asked for as an integer gives 0.
        value.Load(TYPE_INT, int(std::get<float>(*answer)));
    } else {
        // Load takes its value as a variadic argument, where a floating-point number travels as a
        // double.
        value.Load(TYPE_FLOAT, double(std::get<float>(*answer)));
    }
    return true;
}

bool LegacyBitmapParams::GetShaderInputParameterName(int, int, MSTR&) {
    // Reaching this counts as a programming error, unlike an unknown name above, which is answered
    // with false.
    TULMAR_STOP();
}

} // namespace Tulmar::Vantor
