/*
 * Turns a carrier class's table into a working class descriptor and builds its objects. The
 * constructor copies the table and declares block 0 from it; Create then runs the factory,
 * attaches the block and fills the remaining reference slots through makePart. The save and load
 * helpers wrap the base data in a chunk of its own.
 */
#include "Carrier.h"

#include "maxsdk/Curve.h"
#include "maxsdk/TexOutput.h"
#include "maxsdk/UVGen.h"
#include "maxsdk/XYZGen.h"

#include <algorithm>

namespace MaxStandIn {

namespace {

// The position in the list is the reference number: {UVGen, Block, Output} gives 1. A layout
// without a block gives 0.
int findBlockRef(const CarrierClass& info) {
    const auto found = std::find(info.refs.begin(), info.refs.end(), CarrierRef::Block);
    return found == info.refs.end() ? 0 : int(found - info.refs.begin());
}

void addParam(ParamBlockDesc2& block, const CarrierParam& param) {
    // Tables get P_VARIABLE_SIZE instead of P_ANIMATABLE, whatever their element type.
    const int flags = is_animatable_type(param.type) && !is_tab(param.type) ? P_ANIMATABLE : 0;
    ParamDef& def =
        block.AddParam(param.id, param.name, param.type, flags | (is_tab(param.type) ? P_VARIABLE_SIZE : 0), 0);
    switch (base_type(param.type)) {
    case TYPE_INT:
    case TYPE_BOOL:
    case TYPE_TIMEVALUE:
        def.Default(int(param.value));
        break;
    case TYPE_RGBA:
    case TYPE_POINT3:
        def.Default(param.color);
        break;
    case TYPE_FRGBA:
        def.Default(AColor(param.color, 1.f));
        break;
    case TYPE_STRING:
    case TYPE_FILENAME:
        def.Default(param.text ? param.text : L"");
        break;
    // These types refer to objects, for which the table has no default.
    case TYPE_MTL:
    case TYPE_TEXMAP:
    case TYPE_BITMAP:
    case TYPE_INODE:
    case TYPE_REFTARG:
        break;
    default:
        def.Default(param.value);
        break;
    }
    if (param.tableSize > 0) {
        def.TableSize(param.tableSize);
    }
}

RefTargetHandle makePart(const CarrierRef kind) {
    switch (kind) {
    case CarrierRef::UVGen:
        return GetNewDefaultUVGen();
    case CarrierRef::XYZGen:
        return GetNewDefaultXYZGen();
    case CarrierRef::Output:
        return GetNewDefaultTextureOutput();
    case CarrierRef::Curve:
        return new ICurveCtl(1);
    case CarrierRef::RgbCurves:
        return new ICurveCtl(3);
    // Block ends here too, because MakeAutoParamBlocks creates it, not this function.
    default:
        return nullptr;
    }
}

} // namespace

CarrierDesc::CarrierDesc(CarrierClass info, const Factory factory)
    : mInfo(std::move(info))
    , mFactory(factory)
    , mBlockRef(findBlockRef(mInfo))
    , mBlock(0, L"parameters", 0, this, P_AUTO_CONSTRUCT) {
    mBlock.SetRefNo(mBlockRef);
    for (const CarrierParam& param : mInfo.params) {
        addParam(mBlock, param);
    }
}

void* CarrierDesc::Create(const BOOL loading) {
    MtlBase* object = mFactory(*this);
    MakeAutoParamBlocks(object);
    // When loading, the references come from the file; CarrierObject::Clone also passes TRUE and
    // fills the slots with clones itself.
    if (!loading) {
        for (size_t i = 0; i < mInfo.refs.size(); ++i) {
            if (RefTargetHandle part = makePart(mInfo.refs[i])) {
                object->ReplaceReference(int(i), part);
            }
        }
    }
    return object;
}

IOResult saveCarrierBase(MtlBase& object, ISave* isave) {
    isave->BeginChunk(CARRIER_BASE_CHUNK);
    // The qualified call is essential: CarrierObject::Save comes here, so a virtual call would
    // recurse without end. Loading does the same.
    const IOResult result = object.MtlBase::Save(isave);
    if (result != IO_OK) {
        return result;
    }
    isave->EndChunk();
    return IO_OK;
}

IOResult loadCarrierBase(MtlBase& object, ILoad* iload) {
    for (;;) {
        const IOResult opened = iload->OpenChunk();
        if (opened == IO_END) {
            return IO_OK;
        }
        if (opened != IO_OK) {
            return opened;
        }
        if (iload->CurChunkID() == CARRIER_BASE_CHUNK) {
            const IOResult result = object.MtlBase::Load(iload);
            if (result != IO_OK) {
                return result;
            }
        }
        // Closing a chunk that was not read is what skips an unknown one.
        if (iload->CloseChunk() != IO_OK) {
            return IO_ERROR;
        }
    }
}

int carrierSubMapOn(IParamBlock2* block, const CarrierSubMap& slot, const TimeValue t) {
    if (slot.on < 0) {
        return 1;
    }
    return block && block->GetInt(slot.on, t) != 0 ? 1 : 0;
}

} // namespace MaxStandIn
