/*
 * Holds materials and maps as references, moves them to and from library files by way of a Scene,
 * and answers browse requests from a queue. MtlBaseLib keeps each object once and needs a slot to
 * exist before a reference is set in it. The library functions return an empty string on success
 * and the error text otherwise, which Interface::LoadMaterialLib turns into 1 or 0.
 */
#include "maxsdk/MtlEditor.h"

#include "maxsdk/DllDir.h"
#include "maxsdk/Interface.h"
#include "maxsdk/Scene.h"
#include "maxsdk/SceneText.h"

#include <tulmar/io/Files.h>

#include <cstdint>
#include <memory>

int MtlBaseList::FindMtlByName(const MSTR& name) {
    for (int i = 0; i < Count(); ++i) {
        if ((*this)[i] && (*this)[i]->GetName() == name) {
            return i;
        }
    }
    return -1;
}

int MtlBaseList::FindMtl(MtlBase* m) {
    for (int i = 0; i < Count(); ++i) {
        // Identity counts here, not the name; a null argument finds the first empty slot.
        if ((*this)[i] == m) {
            return i;
        }
    }
    return -1;
}

MtlBaseLib::~MtlBaseLib() {
    DeleteAllRefsFromMe();
}

int MtlBaseLib::Add(MtlBase* m) {
    if (!m) {
        return -1;
    }
    const int found = FindMtl(m);
    if (found >= 0) {
        return found;
    }
    // SetReference ignores an index past the end, so an empty slot is appended before the
    // reference is made.
    MtlBase* none = nullptr;
    const int at = mList.Append(1, &none);
    ReplaceReference(at, m);
    return at;
}

void MtlBaseLib::Remove(MtlBase* m) {
    const int at = FindMtl(m);
    if (at < 0) {
        return;
    }
    // The reference is dropped while its slot still exists; then the later entries move down by
    // one.
    DeleteReference(at);
    mList.Delete(at, 1);
}

void MtlBaseLib::DeleteAll() {
    DeleteAllRefsFromMe();
    mList.ZeroCount();
}

RefTargetHandle MtlBaseLib::GetReference(const int i) {
    return i >= 0 && i < mList.Count() ? mList[i] : nullptr;
}

void MtlBaseLib::SetReference(const int i, RefTargetHandle target) {
    if (i >= 0 && i < mList.Count()) {
        // A target of another type is stored as null.
        mList[i] = dynamic_cast<MtlBase*>(target);
    }
}

namespace MaxStandIn {

namespace {

/// The base library's form of a wide path.
Tulmar::Io::Path libraryPath(const MCHAR* path) {
    return Tulmar::Io::Path::fromNative(MaxStandIn::toUtf8(path ? path : L""));
}

/// Material libraries are scene files; far larger ones are damaged.
constexpr std::int64_t MAX_LIBRARY_BYTES = std::int64_t(256) << 20;

} // namespace

std::wstring saveMaterialLib(const MCHAR* path, MtlBaseLib& lib) {
    Scene scene;
    for (int i = 0; i < lib.Count(); ++i) {
        scene.add(lib[i]);
    }
    const SceneSaveResult saved = scene.save();
    if (!saved.error.empty()) {
        return saved.error;
    }
    // Replaced whole or left as it was.
    return Tulmar::Io::rewriteWholeFile(libraryPath(path), std::string(saved.bytes.begin(), saved.bytes.end()))
               ? std::wstring()
               : L"The material library could not be written.";
}

std::wstring loadMaterialLib(const MCHAR* path, MtlBaseLib& lib, ClassDirectory& classes) {
    const Tulmar::Expected<std::string> read = Tulmar::Io::readWholeFile(libraryPath(path), MAX_LIBRARY_BYTES);
    if (!read) {
        return L"The material library file could not be opened.";
    }
    std::vector<std::uint8_t> bytes(read->begin(), read->end());
    Scene scene;
    // The library is changed after a successful load, so an error leaves it as it was. New entries
    // join those already there.
    const std::wstring error = scene.load(std::move(bytes), classes);
    if (!error.empty()) {
        return error;
    }
    for (ReferenceTarget* root : scene.roots()) {
        if (auto* m = dynamic_cast<MtlBase*>(root)) {
            lib.Add(m);
        }
    }
    return std::wstring();
}

} // namespace MaxStandIn

int Interface::LoadMaterialLib(const MCHAR* name, MtlBaseLib* lib) {
    return lib != nullptr && MaxStandIn::loadMaterialLib(name, *lib, GetDllDir().ClassDir()).empty() ? 1 : 0;
}

namespace MaxStandIn {

MtlBase* MtlBrowser::browse(const DWORD flags, BOOL& newMat, BOOL& cancel) {
    mFlags.push_back(flags);
    // An empty queue or a null answer at its front means cancel; the null answer is used up.
    if (mAnswers.empty() || !mAnswers.front().object) {
        if (!mAnswers.empty()) {
            mAnswers.pop_front();
        }
        newMat = FALSE;
        cancel = TRUE;
        return nullptr;
    }
    // Copied, because pop_front destroys the element.
    const Answer answer = mAnswers.front();
    mAnswers.pop_front();
    newMat = answer.isNew;
    cancel = FALSE;
    return answer.object;
}

MtlBrowser& mtlBrowser() {
    static MtlBrowser browser;
    return browser;
}

} // namespace MaxStandIn
