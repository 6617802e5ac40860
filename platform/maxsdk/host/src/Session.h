#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

class ActionTable;
class ClassDesc;
class FPInterface;
class GUP;

namespace MaxHost {

/// The host's start-up and shut-down around the loaded plug-in files of the core interface's
/// DllDir: the host's own classes, the global utility plug-ins, the action tables, the published
/// interfaces and the image formats, and the check that everything registered was undone.
class Session {
public:
    /// Registers the host's own classes (scene, render and material classes).
    Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    /// Calls shutDown when it has not run.
    ~Session();

    /// After the files are loaded: collects the published interfaces, the action tables and the image
    /// formats of the registered classes, starts the global utility classes (one that does not answer
    /// "keep" is deleted again), broadcasts the system start-up and registers the action tables.
    void startUp();
    /// Broadcasts the system shutdown, stops the global utilities, unregisters the action tables,
    /// releases what the host keeps for the scene, resets the undo buffer, shuts down and unloads the
    /// files and forgets the host's classes. Returns one sentence per problem: an entry point that
    /// failed, a registration a plug-in left behind.
    std::vector<std::string> shutDown();

    /// A published interface by internal name (without case), from the registered classes and the core
    /// interfaces; null when there is none.
    FPInterface* findInterface(const std::string& name) const;
    /// The image format class for a file extension (without the dot, without case); null when none.
    ClassDesc* imageFormat(const std::string& extension) const;
    /// The global utilities that were started and kept.
    int runningUtilities() const { return int(mUtilities.size()); }

private:
    struct Counts {
        int notifications = 0;
        int coreInterfaces = 0;
        int actionTables = 0;
        int timeChangeCallbacks = 0;
        int redrawViewsCallbacks = 0;
    };
    static Counts countRegistrations();

    bool mShutDown = false;
    Counts mBefore;
    int mClassesBefore = 0;
    std::vector<ClassDesc*> mHostClasses;
    /// The Hair and Fur plug-in's core interface, which the host offers with the plug-in's modifier.
    std::unique_ptr<FPInterface> mHairAndFur;
    std::vector<GUP*> mUtilities;
    std::vector<ActionTable*> mTables;
    std::map<std::string, FPInterface*> mInterfaces;
    std::map<std::string, ClassDesc*> mImageFormats;
};

/// Lower case of ASCII letters, for names compared without case.
std::string lowered(std::string text);

} // namespace MaxHost
