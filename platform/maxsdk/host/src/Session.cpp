/*
 * Brackets the life of the loaded plug-ins: the constructor counts the existing registrations and
 * adds the host's own classes, startUp() indexes what the registered classes publish and starts
 * the utilities, and shutDown() takes it all down and counts again. The two counts, taken by the
 * same function, are what reveals registrations left behind. Lookups by interface name or file
 * extension use maps with lowered keys, which are filled in startUp() and emptied in shutDown(),
 * so they find nothing outside that span.
 */
#include "Session.h"

#include "maxsdk/InterfaceCallbacks.h"

#include <maxsdk/Actions.h>
#include <maxsdk/BitmapIO.h>
#include <maxsdk/CoreInterfaces.h>
#include <maxsdk/Effects.h>
#include <maxsdk/Hold.h>
#include <maxsdk/HostUi.h>
#include <maxsdk/ImageFileFormats.h>
#include <maxsdk/INode.h>
#include <maxsdk/Interface.h>
#include <maxsdk/Notify.h>
#include <maxsdk/RenderElements.h>
#include <maxsdk/RendererQuickRender.h>
#include <maxsdk/SceneText.h>
#include <maxsdk/StdMtls.h>

#include <algorithm>
#include <cctype>

namespace MaxHost {

namespace {

ClassDirectory& classDirectory() {
    return GetCOREInterface()->GetDllDir().ClassDir();
}

/// "n thing was" / "n things were".
std::string counted(const int n, const std::string& thing) {
    // The verb is part of the result so that the caller can append the rest of the sentence: 1
    // gives "1 action table registration was", 3 gives "3 action table registrations were", each
    // followed by " not undone".
    return std::to_string(n) + " " + thing + (n == 1 ? " was" : "s were");
}

} // namespace

std::string lowered(std::string text) {
    for (char& c : text) {
        // std::tolower is undefined for negative values other than EOF, which a plain char can
        // hold for the bytes of non-ASCII UTF-8 text, hence the cast.
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

Session::Counts Session::countRegistrations() {
    // The values are matched to the fields of Counts by position alone. All are int, so a swapped
    // pair would still compile and put the wrong label on a problem in shutDown().
    return {MaxStandIn::notificationRegistrationCount(), NumCOREInterfaces(), GetActionManager()->NumActionTables(),
            MaxStandIn::registeredTimeChangeCallbacks(), MaxStandIn::registeredRedrawViewsCallbacks()};
}

Session::Session()
    : mBefore(countRegistrations()) {
    ClassDirectory& classes = classDirectory();
    mClassesBefore = classes.Count();
    MaxStandIn::registerSceneClasses(classes);
    mHairAndFur = MaxStandIn::makeHairAndFurExporter();
    MaxStandIn::registerRenderClasses(classes);
    for (ClassDesc* cd : MaxStandIn::mtlAreaClasses()) {
        classes.addClass(cd);
    }
    for (ClassDesc* cd : MaxStandIn::imageFileFormatClasses()) {
        classes.addClass(cd);
    }
    // Only what this session added is forgotten again; classes a caller registered stay.
    for (int i = mClassesBefore; i < classes.Count(); ++i) {
        mHostClasses.push_back(classes[i]->CD());
    }
}

Session::~Session() {
    if (!mShutDown) {
        // The returned problems are dropped here; a caller that wants to report them calls
        // shutDown() itself.
        shutDown();
    }
}

void Session::startUp() {
    ClassDirectory& classes = classDirectory();
    // Gathered in the loop but created only after it, so that the interfaces, tables and image
    // formats are all collected before the first utility runs.
    std::vector<ClassDesc*> utilities;
    for (int i = 0; i < classes.Count(); ++i) {
        ClassDesc* cd = classes[i]->CD();
        for (int k = 0; k < cd->NumInterfaces(); ++k) {
            FPInterface* fpi = cd->GetInterfaceAt(k);
            if (FPInterfaceDesc* desc = fpi ? fpi->GetDesc() : nullptr) {
                // emplace keeps the first entry, so when two names differ only in case, the
                // earlier class wins, and a class wins over a core interface added below.
                mInterfaces.emplace(lowered(MaxStandIn::toUtf8(desc->internal_name.data())), fpi);
            }
        }
        for (int k = 0; k < cd->NumActionTables(); ++k) {
            ActionTable* table = cd->GetActionTable(k);
            // Only tables the manager accepted are remembered, so shutDown() unregisters no
            // others.
            if (table && GetActionManager()->RegisterActionTable(table)) {
                mTables.push_back(table);
            }
        }
        if (cd->SuperClassID() == GUP_CLASS_ID) {
            utilities.push_back(cd);
        } else if (cd->SuperClassID() == BMM_IO_CLASS_ID) {
            // Only formats that write are render outputs; the readers of the image files serve bitmap loads.
            if (auto* io = static_cast<BitmapIO*>(cd->Create(FALSE))) {
                // The capability test sits in the loop condition, so a format that cannot write
                // adds no extension. The instance serves only to answer these questions; the map
                // keeps the class.
                for (int k = 0; (io->Capability() & int(BMMIO_WRITER)) != 0 && k < io->ExtCount(); ++k) {
                    mImageFormats.emplace(lowered(MaxStandIn::toUtf8(io->Ext(k))), cd);
                }
                delete io;
            }
        }
    }
    for (int i = 0; i < NumCOREInterfaces(); ++i) {
        FPInterface* fpi = GetCOREInterfaceAt(i);
        if (FPInterfaceDesc* desc = fpi ? fpi->GetDesc() : nullptr) {
            mInterfaces.emplace(lowered(MaxStandIn::toUtf8(desc->internal_name.data())), fpi);
        }
    }
    for (ClassDesc* cd : utilities) {
        auto* utility = static_cast<GUP*>(cd->Create(FALSE));
        if (MaxStandIn::startGlobalUtility(utility)) {
            mUtilities.push_back(utility);
        }
    }
    BroadcastNotification(NOTIFY_SYSTEM_STARTUP);
}

std::vector<std::string> Session::shutDown() {
    // Set first, so that the destructor does not run the shutdown a second time.
    mShutDown = true;
    std::vector<std::string> problems;
    BroadcastNotification(NOTIFY_SYSTEM_SHUTDOWN);
    // Last started, first stopped. An exception from one utility becomes a problem text, and that
    // utility is still deleted and the others still stopped.
    for (auto it = mUtilities.rbegin(); it != mUtilities.rend(); ++it) {
        try {
            (*it)->Stop();
        } catch (const std::exception& e) {
            problems.push_back(std::string("a global utility raised an exception when stopped: ") + e.what());
        } catch (...) {
            problems.push_back("a global utility raised an exception when stopped");
        }
        (*it)->DeleteThis();
    }
    mUtilities.clear();
    for (ActionTable* table : mTables) {
        GetActionManager()->UnregisterActionTable(table);
    }
    mTables.clear();
    mInterfaces.clear();
    mImageFormats.clear();
    GetCurRenderElementMgr()->RemoveAllRenderElements();
    MaxStandIn::releaseLastRenderedImage();
    MaxStandIn::releaseSceneEffects();
    theHold.Reset();
    // Unloading comes after the utilities, tables and maps are let go, since these can point to
    // objects that belong to the plug-in files.
    for (const std::wstring& problem : GetCOREInterface()->GetDllDir().unloadAll()) {
        problems.push_back(MaxStandIn::toUtf8(problem));
    }
    for (ClassDesc* cd : mHostClasses) {
        classDirectory().removeClass(cd);
    }
    mHostClasses.clear();
    // Made after the first count, so it is released before the second.
    mHairAndFur.reset();

    const Counts after = countRegistrations();
    const std::pair<int, const char*> leftOvers[] = {
        {after.notifications - mBefore.notifications, "notification registration"},
        {after.coreInterfaces - mBefore.coreInterfaces, "core interface registration"},
        {after.actionTables - mBefore.actionTables, "action table registration"},
        {after.timeChangeCallbacks - mBefore.timeChangeCallbacks, "time-change callback registration"},
        {after.redrawViewsCallbacks - mBefore.redrawViewsCallbacks, "redraw-views callback registration"},
    };
    // A positive difference means something was left registered, a negative one that too much was
    // removed: 5 before and 3 after gives "the plug-ins removed 2 notification registrations they
    // had not made".
    for (const auto& [leftOver, what] : leftOvers) {
        if (leftOver > 0) {
            problems.push_back(counted(leftOver, what) + " not undone");
        } else if (leftOver < 0) {
            problems.push_back("the plug-ins removed " + std::to_string(-leftOver) + " " + what +
                               (leftOver == -1 ? "" : "s") + " they had not made");
        }
    }
    return problems;
}

FPInterface* Session::findInterface(const std::string& name) const {
    const auto found = mInterfaces.find(lowered(name));
    return found == mInterfaces.end() ? nullptr : found->second;
}

ClassDesc* Session::imageFormat(const std::string& extension) const {
    const auto found = mImageFormats.find(lowered(extension));
    return found == mImageFormats.end() ? nullptr : found->second;
}

} // namespace MaxHost
