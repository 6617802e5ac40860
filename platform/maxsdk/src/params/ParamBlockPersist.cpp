/*
 * Saves a parameter block as an optional version chunk followed by one chunk per parameter, and
 * reads it back. Each parameter chunk has the id, type and element count ahead of the elements, so
 * Load can pass over a parameter that is unknown or has changed its type. Writer and Reader fix
 * the layout of single values, and writeElement and readElement must choose the same field for a
 * type. Accessors are called only after the last chunk has been read.
 */
#include "maxsdk/ParamBlock.h"

#include "maxsdk/Persist.h"

#include "TypeFits.h"

#include <cstdint>

namespace {

constexpr USHORT VERSION_CHUNK = 0x0001;
constexpr USHORT PARAM_CHUNK = 0x0010;

/// Writes plain values into the open chunk.
class Writer {
public:
    explicit Writer(ISave* isave)
        : mSave(isave) {}
    template <typename T> void put(const T& value) {
        ULONG written = 0;
        mSave->Write(&value, ULONG(sizeof(T)), &written);
    }
    // The length and each character take 32 bits, so the layout does not depend on the size of
    // wchar_t. "ab" is written as 2, 97, 98, which is 12 bytes.
    void text(const MSTR& value) {
        put(std::uint32_t(value.Length()));
        for (int i = 0; i < value.Length(); ++i) {
            put(std::uint32_t(value[i]));
        }
    }

private:
    ISave* mSave;
};

/// Reads plain values from the open chunk; after the first failure every read fails.
class Reader {
public:
    explicit Reader(ILoad* iload)
        : mLoad(iload) {}
    template <typename T> bool get(T& value) {
        ULONG read = 0;
        // A short read counts as a failure, and once mOk is false the stream is not read again.
        // Callers can thus chain reads and test the last result.
        mOk = mOk && mLoad->Read(&value, ULONG(sizeof(T)), &read) == IO_OK && read == sizeof(T);
        return mOk;
    }
    bool text(MSTR& value) {
        std::uint32_t length = 0;
        if (!get(length)) {
            return false;
        }
        // The length is not trusted for an allocation: a damaged one fails at the chunk's end.
        std::wstring units;
        for (std::uint32_t i = 0; i < length; ++i) {
            std::uint32_t unit = 0;
            if (!get(unit)) {
                return false;
            }
            units.push_back(wchar_t(unit));
        }
        value = MSTR(std::move(units));
        return true;
    }
    bool ok() const { return mOk; }

private:
    ILoad* mLoad;
    bool mOk = true;
};

// The flags come first for every type; the tests after them must stay in step with readElement.
void writeElement(Writer& out, const int type, const PB2Value& value) {
    out.put(value.flags);
    if (ParamTypeFits::floatValue(type)) {
        out.put(value.f);
    } else if (ParamTypeFits::intValue(type)) {
        out.put(value.i);
    } else if (ParamTypeFits::point3Value(type)) {
        out.put(value.p);
    } else if (base_type(type) == TYPE_FRGBA) {
        out.put(value.p4);
    } else if (ParamTypeFits::textValue(type)) {
        out.text(value.s);
    } else if (ParamTypeFits::bitmapValue(type)) {
        // A presence byte tells a missing bitmap from one with an empty file name.
        out.put(BYTE(value.bm ? 1 : 0));
        if (value.bm) {
            out.text(value.bm->fileName);
        }
    }
    // References are saved by the scene, by reference number.
}

bool readElement(Reader& in, const int type, PB2Value& value) {
    // The result can be ignored here, as a failure makes the later reads and ok() fail too.
    in.get(value.flags);
    if (ParamTypeFits::floatValue(type)) {
        return in.get(value.f);
    }
    if (ParamTypeFits::intValue(type)) {
        return in.get(value.i);
    }
    if (ParamTypeFits::point3Value(type)) {
        return in.get(value.p);
    }
    if (base_type(type) == TYPE_FRGBA) {
        return in.get(value.p4);
    }
    if (ParamTypeFits::textValue(type)) {
        return in.text(value.s);
    }
    if (ParamTypeFits::bitmapValue(type)) {
        BYTE present = 0;
        MSTR name;
        if (!in.get(present) || (present && !in.text(name))) {
            return false;
        }
        // The value starts as a copy of the parameter's start value and may own a bitmap already,
        // which has to go before the pointer is replaced.
        delete value.bm;
        value.bm = present ? new PBBitmap(name) : nullptr;
        return true;
    }
    // Types with no stored value, such as references, have only their flags to read.
    return in.ok();
}

} // namespace

IOResult IParamBlock2::Save(ISave* isave) {
    return saveAs(isave, (mDesc->flags & P_VERSION) ? std::optional<DWORD>(mDesc->version) : std::nullopt, false);
}

IOResult IParamBlock2::saveAs(ISave* isave, const std::optional<DWORD> version, const bool withObsolete) {
    // NumParams counts the descriptor, so each of its parameters needs a row in mValues before the
    // loop.
    sync();
    Writer out(isave);
    if (version) {
        isave->BeginChunk(VERSION_CHUNK);
        out.put(std::int32_t(*version));
        isave->EndChunk();
    }
    for (int i = 0; i < NumParams(); ++i) {
        const ParamDef& def = mDesc->GetParamDefByIndex(i);
        // Transient parameters are never written; obsolete ones only when the caller asks for
        // them.
        if ((def.flags & P_TRANSIENT) || ((def.flags & P_OBSOLETE) && !withObsolete)) {
            continue;
        }
        const Tab<PB2Value>& values = mValues[size_t(i)];
        isave->BeginChunk(PARAM_CHUNK);
        out.put(std::int16_t(def.ID));
        out.put(std::int32_t(def.type));
        out.put(std::int32_t(values.Count()));
        for (const PB2Value& value : values) {
            writeElement(out, def.type, value);
        }
        isave->EndChunk();
    }
    return IO_OK;
}

IOResult IParamBlock2::Load(ILoad* iload) {
    // Stays -1 if the file has no version chunk, and is passed on that way to the post-load info.
    std::int32_t version = -1;
    std::vector<ParamID> loaded;
    std::vector<int> stored;
    IOResult result;
    while ((result = iload->OpenChunk()) == IO_OK) {
        Reader in(iload);
        if (iload->CurChunkID() == VERSION_CHUNK) {
            in.get(version);
        } else if (iload->CurChunkID() == PARAM_CHUNK) {
            std::int16_t id = 0;
            std::int32_t type = 0;
            std::int32_t count = 0;
            if (in.get(id) && in.get(type) && in.get(count)) {
                // Noted even if the value is then passed over, so the post-load info lists the ids
                // found in the file and not just those restored.
                loaded.push_back(ParamID(id));
                const int index = paramIndex(ParamID(id));
                // A parameter whose type changed since the file was written keeps its default.
                if (index >= 0 && mDesc->GetParamDefByIndex(index).type == type) {
                    Tab<PB2Value> values;
                    // Stops at the first failed read, so a count larger than the chunk's contents
                    // does not keep the loop going.
                    for (std::int32_t k = 0; k < count && in.ok(); ++k) {
                        PB2Value value = mDesc->GetParamDefByIndex(index).StartValue();
                        if (readElement(in, type, value)) {
                            values.Append(1, &value);
                        }
                    }
                    if (in.ok()) {
                        // Stores without an undo record or a change message, and replaces the
                        // default table, whose length may differ.
                        assign(index, values);
                        stored.push_back(index);
                    }
                }
            }
        }
        if (!in.ok()) {
            return IO_ERROR;
        }
        iload->CloseChunk();
    }
    if (result == IO_ERROR) {
        return IO_ERROR;
    }
    mPostLoad = std::make_unique<IParamBlock2PostLoadInfo>(int(version), std::move(loaded));
    // A block that a scene loads on its own has no owner yet: there is nobody for the accessors to tell.
    if (mOwner != nullptr) {
        // Done after all chunks, so that an accessor looking at other parameters finds them
        // loaded.
        for (const int index : stored) {
            CallSet(mDesc->IndextoID(index));
        }
    }
    return IO_OK;
}

namespace MaxStandIn {

// Writes the given version whether or not the descriptor has P_VERSION set, and includes obsolete
// parameters.
IOResult saveBlockAsVersion(IParamBlock2& block, ISave* isave, const DWORD version) {
    return block.saveAs(isave, version, true);
}

} // namespace MaxStandIn
