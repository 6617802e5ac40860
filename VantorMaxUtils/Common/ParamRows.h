#pragma once

#include "max.h"

namespace Tulmar::Vantor {

/// One parameter of a block declared as a table: values as stored (angles in radians), ranges as declared (angles in
/// degrees). NaN leaves the default (or the range) out: removed parameters, references, names.
struct ParamRow {
    ParamID id;
    const wchar_t* name;
    ParamType2 type;
    int flags;
    float value;
    float low;
    float high;
};

/// Declares `row` in `block`: a colour's default is grey of the value, integers and booleans take it whole.
ParamDef& addParamRow(ParamBlockDesc2& block, const ParamRow& row, StringResID localName = 0);

/// Reads the chunks of an object's file data: the chunk `id` through `load`, any other chunk skipped. The first result
/// other than IO_OK is answered.
template <typename Load> IOResult loadChunk(ILoad* iload, const USHORT id, Load&& load) {
    IOResult result = IO_OK;
    while (iload->OpenChunk() == IO_OK) {
        if (iload->CurChunkID() == id) {
            const IOResult loaded = load();
            if (result == IO_OK) {
                result = loaded;
            }
        }
        const IOResult closed = iload->CloseChunk();
        if (result == IO_OK) {
            result = closed;
        }
    }
    return result;
}

} // namespace Tulmar::Vantor
