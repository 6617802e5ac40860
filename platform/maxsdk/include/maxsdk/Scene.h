#pragma once

// The host's scene: the objects it holds at the top, and everything they refer to.

#include "maxsdk/Reference.h"

#include <cstdint>
#include <string>
#include <vector>

class ClassDirectory;

namespace MaxStandIn {


/// What saving a scene gave.
struct SceneSaveResult {
    /// Empty on success; else why the scene could not be written.
    std::wstring error;
    std::vector<std::uint8_t> bytes;
};

/// Holds the scene's top-level objects as references, so that they and what they refer to live as
/// long as they are in the scene. The scene half of the SDK (nodes) builds on this later.
class Scene : public ReferenceMaker {
public:
    Scene() = default;
    ~Scene() override;

    int NumRefs() override { return int(mRoots.size()); }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;

    /// Adds a top-level object (once).
    void add(ReferenceTarget* object);
    /// The top-level objects still alive, in the order added.
    std::vector<ReferenceTarget*> roots();
    /// Releases every object; those nothing else depends on delete themselves.
    void clear();

    /// Broadcasts NOTIFY_FILE_PRE_SAVE, then writes the roots and every target they refer to, each
    /// once. Fails when an object's Save fails or leaves its chunks unbalanced.
    SceneSaveResult save();
    /// Broadcasts NOTIFY_FILE_PRE_OPEN, reads a scene written by save(), recreating each object
    /// through `classes` (Create(TRUE), then Load), restores the references, and on success replaces
    /// this scene's objects by the loaded ones and runs the post-load callbacks in priority order;
    /// NOTIFY_FILE_POST_OPEN follows in every case. Objects of classes not in the directory are left
    /// out, with a warning, and references to them are empty. Returns the error (empty on success);
    /// a damaged file changes nothing.
    std::wstring load(std::vector<std::uint8_t> bytes, ClassDirectory& classes);
    /// The warnings of the last load.
    const std::vector<std::wstring>& loadWarnings() const { return mWarnings; }

private:
    std::vector<RefTargetHandle> mRoots;
    std::vector<std::wstring> mWarnings;
};

} // namespace MaxStandIn
