#include "VantorMaxShared/maps/TexmapToIMapConverter.h"

#include "VantorMaxShared/IdentityCache.h"
#include "VantorMaxShared/MaxDataObjects.h"
#include "VantorMaxShared/TexmapEval.h"
#include "VantorMaxShared/maps/IExportableMaxMap.h"
#include "VantorMaxShared/maps/IMapHolder.h"
#include "VantorMaxShared/maps/NativeMapServices.h"
#include "VantorMaxShared/maps/TexmapToVantorMap.h"
#include "VantorMaxShared/maps/substitutions/MaxMapSubstitutionContext.h"

#include "tulmar/thread/MainThread.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace Tulmar::Vantor {

namespace {

/// Runs `job` on the main thread and waits for it; at once when this is the main thread or when no
/// thread is bound as one (nobody else could run it).
void runOnMainThread(const Function<void()>& job) {
    if (isMainThread() || !isMainThreadBound()) {
        job();
        return;
    }
    std::mutex mutex;
    std::condition_variable doneChanged;
    bool done = false;
    const bool ran = executeInMainThread(
        [&] {
            job();
            const std::lock_guard lock(mutex);
            done = true;
            doneChanged.notify_all();
        },
        MAIN_THREAD_WAIT);
    if (!ran) {
        job(); // the binding ended before the job ran: there is no main thread any more
        return;
    }
    std::unique_lock lock(mutex);
    doneChanged.wait(lock, [&] { return done; });
}

/// Ends the render of a substituted copy and hands it back to 3ds Max, on the main thread. Queued,
/// never waited for: the last adapter of a copy may go on a render thread that the main thread is
/// waiting for. `holder` keeps the copy alive until then: 3ds Max frees a map when its last reference
/// goes, and what took the copy as a sub-map (a light's projector slot) may drop it first.
void releaseSubstitutedCopy(SingleRefMaker* holder, const TimeValue t) {
    const Function<void()> release = [holder, t] {
        visitTexmapTree(static_cast<Texmap*>(holder->GetRef()), [t](Texmap* map) {
            map->RenderEnd(t);
            return true;
        });
        delete holder; // its reference was the last one unless 3ds Max still uses the copy
    };
    if (!isMainThreadBound() || !executeInMainThread(release, MAIN_THREAD_QUEUED)) {
        release();
    }
}

} // namespace

struct TexmapToIMapConverter::State {
    IdentityCache<Texmap, SharedPtr<Texmap>> substituted;
    IdentityCache<Texmap, SharedPtr<IMap>> maps;
    /// The maps being converted now, each by the thread that converts it; the others wait for its result.
    std::mutex convertingLock;
    std::condition_variable convertedOne;
    std::unordered_map<Texmap*, std::thread::id> converting;
    Options options;
    NativeMapDispatch dispatch;
    std::unique_ptr<MaxMapSubstitutionContext> substitution;
};

TexmapToIMapConverter::TexmapToIMapConverter(const Options& options)
    : mState(std::make_unique<State>()) {
    mState->options = options;
    mState->dispatch = {options.time, options.nativeStandardMaps};
    mState->substitution = std::make_unique<MaxMapSubstitutionContext>(mState->dispatch);
}

TexmapToIMapConverter::~TexmapToIMapConverter() = default;

const TexmapToIMapConverter::Options& TexmapToIMapConverter::options() const {
    return mState->options;
}

/// The claim of one thread on converting one map, given up (and the waiting threads woken) when it ends.
class TexmapToIMapConverter::ConversionClaim : public Noncopyable {
public:
    /// Claims `texmap`, first waiting while another thread converts it. The main thread never waits (the converting
    /// worker may be waiting for it), nor does a thread that reaches the map again inside its own conversion: both go
    /// on without a claim.
    ConversionClaim(State& state, Texmap* texmap);
    ~ConversionClaim();

private:
    State& mState;
    Texmap* mTexmap;
    bool mClaimed = false;
};

TexmapToIMapConverter::ConversionClaim::ConversionClaim(State& state, Texmap* texmap)
    : mState(state)
    , mTexmap(texmap) {
    std::unique_lock lock(state.convertingLock);
    for (;;) {
        const auto found = state.converting.find(texmap);
        if (found == state.converting.end()) {
            state.converting.emplace(texmap, std::this_thread::get_id());
            mClaimed = true;
            return;
        }
        if (found->second == std::this_thread::get_id() || isMainThread()) {
            return;
        }
        state.convertedOne.wait(lock);
    }
}

TexmapToIMapConverter::ConversionClaim::~ConversionClaim() {
    if (mClaimed) {
        const std::lock_guard lock(mState.convertingLock);
        mState.converting.erase(mTexmap);
        mState.convertedOne.notify_all();
    }
}

SharedPtr<IMap> TexmapToIMapConverter::convert(Texmap* texmap, void* owner, const bool flag) {
    if (!texmap) {
        return nullptr;
    }
    if (Optional<SharedPtr<IMap>> cached = mState->maps.find(texmap)) {
        return std::move(*cached);
    }
    // One thread converts a map while the others that ask for it wait: a map's build (a file it loads, the watch
    // of that file) is not for two threads at once.
    const ConversionClaim claim(*mState, texmap);
    if (Optional<SharedPtr<IMap>> cached = mState->maps.find(texmap)) {
        return std::move(*cached); // converted while this thread waited
    }
    const Options& options = mState->options;
    SharedPtr<IMap> result = convertOwnOrNative(texmap, owner, flag);
    if (!result) {
        result = makeShared<TexmapToVantorMap>(convertSubstituted(texmap, owner), options.shadeContext,
                                               options.stopRenderCallback, options.time, options.inMaterialEditor);
    }
    // The main thread may have converted beside a worker: both answer the map inserted first, which only its maker
    // completes.
    const SharedPtr<IMap> inserted = mState->maps.insert(texmap, result);
    if (inserted != result) {
        return inserted;
    }
    if (options.nativeStandardMaps) {
        auto* exportable = dynamic_cast<IExportableMaxMap*>(stripOutputWrappers(result).get());
        IParamBlock2* block = exportable ? texmap->GetParamBlock(0) : nullptr;
        if (block) {
            Optional<DataObjects::GroupObject> data = storeMaxParamBlockValue(
                block, options.time, [this, owner](Texmap* sub) { return convert(sub, owner, true); });
            if (data) {
                exportable->setStoredData(std::move(*data));
            }
        }
    }
    return result;
}

SharedPtr<IMap> TexmapToIMapConverter::convertOwnOrNative(Texmap* texmap, void* owner, const bool flag) {
    if (!texmap) {
        return nullptr;
    }
    ConversionContext context(this, owner, {texmapName(texmap)}, flag);
    if (auto* holder = dynamic_cast<IMapHolder*>(texmap)) {
        return holder->getMap(mState->options.time, context);
    }
    if (const NativeMapConverter native = findNativeConverter(mState->dispatch, texmap->ClassID())) {
        return native(texmap, mState->options.time, context);
    }
    return nullptr;
}

SharedPtr<Texmap> TexmapToIMapConverter::convertSubstituted(Texmap* texmap, void* owner) {
    if (!texmap) {
        return nullptr;
    }
    if (Optional<SharedPtr<Texmap>> cached = mState->substituted.find(texmap)) {
        return std::move(*cached);
    }
    SharedPtr<Texmap> result;
    // Copying, updating and preparing 3ds Max maps is main-thread work; the substitution context is
    // then only ever used by that thread.
    runOnMainThread([&] {
        if (Optional<SharedPtr<Texmap>> cached = mState->substituted.find(texmap)) {
            result = std::move(*cached); // another worker's hand-over did it meanwhile
            return;
        }
        result = substituteOrUpdate(texmap, owner);
        mState->substituted.insert(texmap, result);
    });
    return result;
}

SharedPtr<Texmap> TexmapToIMapConverter::substituteOrUpdate(Texmap* texmap, void* owner) {
    const Options& options = mState->options;
    ProblematicMapsSeen seen;
    visitTexmapTree(texmap, [&](Texmap* map) { return warnProblematicMap(map, options, owner, seen); });
    if (options.substituteMaps && !seen.substance && (!seen.berconTileMultiTexture || options.interactive)) {
        ConversionContext context(this, owner, {texmapName(texmap)}, true);
        if (Texmap* copy = mState->substitution->copyWithSubstitutions(texmap, context)) {
            Interval valid;
            valid.SetEmpty();
            copy->Update(options.time, valid);
            visitTexmapTree(copy, [&options](Texmap* map) {
                map->RenderBegin(options.time, options.inMaterialEditor ? 1 : 0);
                map->LoadMapFiles(options.time);
                return true;
            });
            auto* holder = new SingleRefMaker;
            holder->SetRef(copy);
            return SharedPtr<Texmap>(copy, [holder, t = options.time](Texmap*) { releaseSubstitutedCopy(holder, t); });
        }
    }
    updateTexmapTree(texmap, options.time);
    return SharedPtr<Texmap>(texmap, [](Texmap*) {});
}

bool ConversionContext::warningsSuppressed() const {
    return converter->options().inMaterialEditor;
}

void ConversionContext::logMessage(const i32 level, const i32 kind, const String& text) {
    const auto& callback = converter->options().warningCallback;
    if (callback) {
        callback(level - 1, kind, owner, text);
    }
}

String texmapName(Texmap* texmap) {
    return texmap ? String(std::wstring(texmap->GetName().data())) : String(u"NULL-MAP");
}

} // namespace Tulmar::Vantor
