/*
 * Implements the bake elements on top of a parameter block. VantorBakeElement stores the general
 * bake settings there and offers further parameters through a list of records that 3ds Max
 * addresses by an index starting at 1. The derived elements override fillElementParams, which
 * translates their settings into the RenderElementData used for rendering. General settings use
 * time 0, whereas the listed parameters are read and written at the current time of the 3ds Max
 * interface.
 */
#include "VantorMax/renderElements/BakeElements.h"

#include "VantorMax/renderElements/RenderElements.h"

#include "tintlib/AoMap.h"
#include "tulmar/core/Exception.h"

namespace Tulmar::Vantor {

namespace {

using namespace RenderElementParams;
using namespace ElementParam;

constexpr const char* SOURCE = "renderElements/BakeElements";

} // namespace

// The descriptor is dereferenced for the record list, so it must not be null.
VantorBakeElement::VantorBakeElement(RenderElementClassDescBase* desc)
    : BakeElementBase(desc)
    , mParams(desc->bakeParams()) {}

// Setter and getter both use time 0, so the size read back does not depend on the current frame.
void VantorBakeElement::SetOutputSz(const int x, const int y) {
    block().SetValue(OUTPUT_SIZE_X, 0, x);
    block().SetValue(OUTPUT_SIZE_Y, 0, y);
}

void VantorBakeElement::GetOutputSz(int& x, int& y) const {
    x = block().GetInt(OUTPUT_SIZE_X, 0);
    y = block().GetInt(OUTPUT_SIZE_Y, 0);
}

void VantorBakeElement::SetFileName(const MCHAR* name) {
    block().SetValue(FILENAME, 0, name);
}

// An unset name comes back as an empty string, so callers need no null check; GetFileType does the
// same.
const MCHAR* VantorBakeElement::GetFileName() const {
    const MCHAR* name = block().GetStr(FILENAME, 0);
    return name != nullptr ? name : L"";
}

void VantorBakeElement::SetFileType(const MCHAR* type) {
    block().SetValue(FILE_TYPE, 0, type);
}

const MCHAR* VantorBakeElement::GetFileType() const {
    const MCHAR* type = block().GetStr(FILE_TYPE, 0);
    return type != nullptr ? type : L"";
}

void VantorBakeElement::SetFileNameUnique(const BOOL on) {
    block().SetValue(FILENAME_UNIQUE, 0, int(on));
}

BOOL VantorBakeElement::IsFileNameUnique() const {
    return block().GetInt(FILENAME_UNIQUE, 0);
}

void VantorBakeElement::SetLightApplied(const BOOL on) {
    block().SetValue(LIGHT_APPLIED, 0, int(on));
}

BOOL VantorBakeElement::IsLightApplied() const {
    return block().GetInt(LIGHT_APPLIED, 0);
}

void VantorBakeElement::SetShadowApplied(const BOOL on) {
    block().SetValue(SHADOWS, 0, int(on));
}

void VantorBakeElement::SetAtmosphereApplied(const BOOL on) {
    block().SetValue(APPLY_ATMOSPHERE, 0, int(on));
}

// Converts the index from base 1 to base 0. With three records, 1 to 3 are valid, 3 meaning
// mParams[2], while 0 and 4 give null. The accessors below rely on that null to detect a bad
// index.
const BakeParamRecord* VantorBakeElement::record(const int i) const {
    return i >= 1 && i <= mParams.size() ? &mParams[i - 1] : nullptr;
}

// The text is kept in a member because the returned pointer must outlive this call. The next call
// overwrites the buffer, so a caller that needs two names has to copy the first.
const MCHAR* VantorBakeElement::GetParamName(const int i) {
    const BakeParamRecord* const r = record(i);
    mNameBuffer = r != nullptr ? r->name.toWide() : std::wstring();
    return mNameBuffer.c_str();
}

// Returns the index as record expects it: a match at position 0 gives 1. The 0 for no match is an
// index that record rejects. A null name is searched for as an empty one.
int VantorBakeElement::FindParamByName(const MCHAR* name) {
    const String wanted(name != nullptr ? name : L"");
    for (i32 i = 0; i < mParams.size(); ++i) {
        if (mParams[i].name == wanted) {
            return i + 1;
        }
    }
    return 0;
}

int VantorBakeElement::GetParamType(const int i) {
    const BakeParamRecord* const r = record(i);
    return r != nullptr ? r->type : 0;
}

// Plain int access is not supported and stops with an exception; parameter values go through the
// FPValue methods instead.
int VantorBakeElement::GetParamValue(int) {
    Tulmar::Detail::throwStopException(SOURCE, 156);
}

void VantorBakeElement::SetParamValue(int, int) {
    Tulmar::Detail::throwStopException(SOURCE, 157);
}

// An unknown index returns a default FPValue instead of failing. Type 1 is read as a bool, 2 as an
// int and 3 as a float; a record of another type stops with an exception, so a new type needs a
// case here and in SetParamFPValue.
FPValue VantorBakeElement::GetParamFPValue(const int i) {
    FPValue value;
    const BakeParamRecord* const r = record(i);
    if (r == nullptr) {
        return value;
    }
    const TimeValue t = GetCOREInterface()->GetTime();
    switch (r->type) {
    case 1:
        // Any non-zero number is reported as 1.
        value.Load(TYPE_BOOL, block().GetInt(r->paramId, t) != 0 ? 1 : 0);
        break;
    case 2:
        value.Load(TYPE_INT, block().GetInt(r->paramId, t));
        break;
    case 3:
        value.Load(TYPE_FLOAT, double(block().GetFloat(r->paramId, t)));
        break;
    default:
        Tulmar::Detail::throwStopException(SOURCE, 173);
    }
    return value;
}

// The record's type decides which member of the value is read: i for types 1 and 2, f for type 3.
// The value's own type is not looked at, so the caller must have loaded the matching one. An
// unknown index is ignored.
void VantorBakeElement::SetParamFPValue(const int i, const FPValue value) {
    const BakeParamRecord* const r = record(i);
    if (r == nullptr) {
        return;
    }
    const TimeValue t = GetCOREInterface()->GetTime();
    switch (r->type) {
    case 1:
        block().SetValue(r->paramId, t, value.i != 0 ? 1 : 0);
        break;
    case 2:
        block().SetValue(r->paramId, t, value.i);
        break;
    case 3:
        block().SetValue(r->paramId, t, value.f);
        break;
    default:
        Tulmar::Detail::throwStopException(SOURCE, 188);
    }
}

// The limits come straight from the record; an unknown index gives a default FPValue, as it does
// for the maximum.
FPValue VantorBakeElement::GetParamFPValueMin(const int i) {
    const BakeParamRecord* const r = record(i);
    return r != nullptr ? r->min : FPValue();
}

FPValue VantorBakeElement::GetParamFPValueMax(const int i) {
    const BakeParamRecord* const r = record(i);
    return r != nullptr ? r->max : FPValue();
}

void VantorBakeElement::SetBackgroundColor(const AColor color) {
    block().SetValue(BACKGROUND_COLOR, 0, color);
}

// Alpha is forced to 1 on the way out, whatever was stored; the block itself keeps its value.
AColor VantorBakeElement::GetBackgroundColor() {
    AColor color = block().GetAColor(BACKGROUND_COLOR, 0);
    color.a = 1.f;
    return color;
}

// The denoise switch becomes an amount here, 1 for on and 0 for off, unlike the diffuse element,
// which stores a plain flag.
void BeautyBakeElement::fillElementParams(const ElementSetup& setup, RenderElementData& data) {
    const bool denoise = getParamBool(&block(), USE_DENOISE, setup.time);
    editGroup(data, data.virtualBeauty, [denoise](VirtualBeauty& g) { g.set(g.denoiseAmount, denoise ? 1.f : 0.f); });
}

// Direct and indirect light are both narrowed to the diffuse component, so the two selectors have
// to be changed together.
void DiffuseBakeElement::fillElementParams(const ElementSetup& setup, RenderElementData& data) {
    data.set(data.denoise, getParamBool(&block(), USE_DENOISE, setup.time));
    editGroup(data, data.components, [](Components& c) {
        c.set(c.directIncluded, componentSelector(ComponentBits::DIFFUSE));
        c.set(c.indirectIncluded, componentSelector(ComponentBits::DIFFUSE));
    });
}

// The template argument is cast straight to SourceColorType, so one body serves the four variants
// instantiated below.
template <i32 TYPE> void SourceColorBakeElement<TYPE>::fillElementParams(const ElementSetup&, RenderElementData& data) {
    editGroup(data, data.sourceColor, [](SourceColor& g) { g.set(g.type, SourceColorType(TYPE)); });
}
// The template's body is defined here and not visible to other source files, so these lines
// provide the code they link to. A further type needs its own line.
template class SourceColorBakeElement<0>;
template class SourceColorBakeElement<1>;
template class SourceColorBakeElement<2>;
template class SourceColorBakeElement<3>;

void LightBakeElement::fillElementParams(const ElementSetup&, RenderElementData& data) {
    editGroup(data, data.components, [](Components& c) { c.set(c.emissionIncluded, true); });
}

// The element renders an AoMap built here and assigned as its map, rather than a selection of
// light components.
void AoBakeElement::fillElementParams(const ElementSetup& setup, RenderElementData& data) {
    SharedPtr<AoMap> map = makeShared<AoMap>();
    AoMap::AoMapData& ao = map->data();
    // The distance is read at time 0, whatever the frame.
    ao.set(ao.distanceMultiplier, block().GetFloat(AO_MAX_DISTANCE, 0));
    ao.set(ao.colorOccluded, ColorOrMap(Rgb(1.f, 1.f, 1.f, 1.f), nullptr, true));
    ao.set(ao.colorUnoccluded, ColorOrMap(Rgb(0.f, 0.f, 0.f, 0.f), nullptr, true));
    editGroup(data, data.map, [&](Map& g) {
        // Ownership of the map passes on here, so its settings have to be complete by now. The
        // background gets a fixed override colour next to it.
        g.set(g.map, ColorOrMap(Rgb(0.f, 0.f, 0.f, 0.f), std::move(map), true));
        g.set(g.overrideBackground, true);
        g.set(g.overrideBackgroundColor, Rgb(1.f, 1.f, 1.f, 1.f));
    });
    // The denoise switch follows the render time, unlike the distance above.
    data.set(data.denoise, getParamBool(&block(), USE_DENOISE, setup.time));
}

} // namespace Tulmar::Vantor
