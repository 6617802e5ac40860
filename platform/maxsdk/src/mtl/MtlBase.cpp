/*
 * Keeps what materials and maps share: a name, flags, a G-buffer id, properties by id and the walk
 * over sub-maps. Requirements, MappingsRequired and IsOutputMeaningful ask the object itself first
 * and then go down into the sub-maps that are set and switched on. Save writes name, flags and id
 * as separate chunks, and Load reads them back by chunk id.
 */
#include "maxsdk/MtlBase.h"

#include "maxsdk/Persist.h"
#include "maxsdk/Texmap.h"

#include <map>

namespace {

constexpr USHORT NAME_CHUNK = 0x5000;
constexpr USHORT FLAGS_CHUNK = 0x5001;
constexpr USHORT GBUF_CHUNK = 0x5002;

// The chunk is closed even after a failed write, so begin and end stay paired; the result returned
// is the write's.
IOResult writeChunk(ISave* isave, const USHORT id, const ULONG value) {
    isave->BeginChunk(id);
    ULONG written = 0;
    const IOResult result = isave->Write(&value, sizeof(value), &written);
    isave->EndChunk();
    return result;
}

class ThreadSafeMarks : public MaxSDK::TexmapThreadSafe {
public:
    void SetThreadSafe(const int kind, const bool threadSafe) override { mMarks[kind] = threadSafe; }
    // A kind that was never marked counts as not thread-safe, and asking adds no entry.
    bool IsThreadSafe(const int kind) const override {
        const auto found = mMarks.find(kind);
        return found != mMarks.end() && found->second;
    }

private:
    std::map<int, bool> mMarks;
};

} // namespace

MtlBase::~MtlBase() = default;

void* MtlBase::GetProperty(const ULONG id) {
    for (const auto& [key, data] : mProperties) {
        if (key == id) {
            return data;
        }
    }
    return nullptr;
}

int MtlBase::SetProperty(const ULONG id, void* data) {
    // The old entry goes first, so an id has at most one entry and null data simply removes it.
    // The pointer is stored as given and not freed here.
    std::erase_if(mProperties, [id](const auto& property) { return property.first == id; });
    if (data) {
        mProperties.emplace_back(id, data);
    }
    return 1;
}

// Properties and thread-safety marks are not copied, and dependents are not notified.
MtlBase& MtlBase::operator=(const MtlBase& other) {
    mName = other.mName;
    mMtlFlags = other.mMtlFlags;
    mGBufID = other.mGBufID;
    return *this;
}

void MtlBase::SetName(const MSTR& name) {
    // Setting the same name again sends no change message.
    if (name == mName) {
        return;
    }
    mName = name;
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

void MtlBase::SetMtlFlag(const ULONG mask, const BOOL on) {
    if (on) {
        mMtlFlags |= mask;
    } else {
        mMtlFlags &= ~mask;
    }
}

ULONG MtlBase::Requirements(const int subMtlNum) {
    ULONG requirements = LocalRequirements(subMtlNum);
    for (int i = 0; i < NumSubTexmaps(); ++i) {
        Texmap* map = GetSubTexmap(i);
        if (map && SubTexmapOn(i)) {
            // Needs combine as bits, so the order of the sub-maps does not matter.
            requirements |= map->Requirements(subMtlNum);
        }
    }
    return requirements;
}

void MtlBase::MappingsRequired(const int subMtlNum, BitArray& mapreq, BitArray& bumpreq) {
    LocalMappingsRequired(subMtlNum, mapreq, bumpreq);
    for (int i = 0; i < NumSubTexmaps(); ++i) {
        Texmap* map = GetSubTexmap(i);
        if (map && SubTexmapOn(i)) {
            map->MappingsRequired(subMtlNum, mapreq, bumpreq);
        }
    }
}

bool MtlBase::IsOutputMeaningful(ShadeContext& sc) {
    if (IsLocalOutputMeaningful(sc)) {
        return true;
    }
    for (int i = 0; i < NumSubTexmaps(); ++i) {
        Texmap* map = GetSubTexmap(i);
        if (map && SubTexmapOn(i) && map->IsOutputMeaningful(sc)) {
            return true;
        }
    }
    return false;
}

void* MtlBase::GetInterface(const ULONG id) {
    // The cast comes before the conversion to void*, since the ISubMap part may sit at another
    // address within the object.
    if (id == I_SUBMAP) {
        return static_cast<ISubMap*>(this);
    }
    return ReferenceTarget::GetInterface(id);
}

BaseInterface* MtlBase::GetInterface(const Interface_ID id) {
    if (id == TEXMAP_THREAD_SAFE_INTERFACE) {
        // Made on the first request and owned by this object, so the pointer is valid as long as
        // the object lives.
        if (!mThreadSafeMarks) {
            mThreadSafeMarks = std::make_unique<ThreadSafeMarks>();
        }
        return mThreadSafeMarks.get();
    }
    return ReferenceTarget::GetInterface(id);
}

IOResult MtlBase::Save(ISave* isave) {
    isave->BeginChunk(NAME_CHUNK);
    const IOResult named = isave->WriteWString(mName.data());
    isave->EndChunk();
    if (named != IO_OK) {
        return named;
    }
    const IOResult flagged = writeChunk(isave, FLAGS_CHUNK, mMtlFlags);
    if (flagged != IO_OK) {
        return flagged;
    }
    return writeChunk(isave, GBUF_CHUNK, mGBufID);
}

IOResult MtlBase::Load(ILoad* iload) {
    for (;;) {
        const IOResult opened = iload->OpenChunk();
        // Running out of chunks is the normal end, not a failure.
        if (opened == IO_END) {
            return IO_OK;
        }
        if (opened != IO_OK) {
            return opened;
        }
        IOResult result = IO_OK;
        ULONG read = 0;
        switch (iload->CurChunkID()) {
        case NAME_CHUNK: {
            std::wstring name;
            result = iload->ReadWStringChunk(name);
            mName = MSTR(std::move(name));
            break;
        }
        case FLAGS_CHUNK:
            result = iload->Read(&mMtlFlags, sizeof(mMtlFlags), &read);
            break;
        case GBUF_CHUNK:
            result = iload->Read(&mGBufID, sizeof(mGBufID), &read);
            break;
        // An unknown chunk is closed unread, so data with extra chunks still loads.
        default:
            break;
        }
        if (result != IO_OK) {
            return result;
        }
        if (iload->CloseChunk() != IO_OK) {
            return IO_ERROR;
        }
    }
}
