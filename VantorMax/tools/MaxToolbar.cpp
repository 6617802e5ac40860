#include "VantorMax/tools/MaxToolbar.h"

#include "VantorMax/core/LogFunctions.h"
#include "VantorMax/tools/ActionTable.h"

#include "tulmar/core/Exception.h"
#include "tulmar/io/Files.h"
#include "tulmar/io/TextStreams.h"
#include "tulmar/string/SimpleTextDeserializer.h"
#include "tulmar/string/XmlReaderNode.h"

namespace Tulmar {

namespace {

/// Docking top, bottom, left and right, floatable, small handles.
constexpr DWORD TOOLBAR_POSITION_TYPE =
    CUI_TOP_DOCK | CUI_BOTTOM_DOCK | CUI_LEFT_DOCK | CUI_RIGHT_DOCK | CUI_FLOATABLE | CUI_SM_HANDLES;
/// The button data type of a button that runs an action item.
constexpr int MACRO_TYPE_ACTION = 4;
constexpr int ALL_ORIENTATIONS = 31;
constexpr int DEFAULT_FLOATING_LEFT = 500;
constexpr int DEFAULT_FLOATING_TOP = 300;

std::optional<i32> parseInt(const Optional<String>& text) {
    if (!text) {
        return std::nullopt;
    }
    try {
        SimpleTextDeserializer reader(*text);
        const i32 value = reader.read<i32>();
        return reader.atEnd() ? Optional<i32>(value) : std::nullopt;
    } catch (const Exception&) {
        return std::nullopt;
    }
}

bool windowMatches(const XmlReaderNode& window, const Stack<i32>& baseline, const i32 actionTableId) {
    const XmlReaderNode* const items = window.child(u"Items");
    if (items == nullptr || items->children().size() != baseline.size()) {
        return false;
    }
    for (i32 i = 0; i < baseline.size(); ++i) {
        const XmlReaderNode& item = items->children()[i];
        if (item.name() != u"Item" || item.attribute(u"type") != Optional<String>(String(u"CTB_MACROBUTTON")) ||
            parseInt(item.attribute(u"actionID")) != baseline[i] ||
            parseInt(item.attribute(u"actionTableID")) != actionTableId) {
            return false;
        }
    }
    return true;
}

HWND createToolbarWindow(HWND frame, const String& name) {
    const std::wstring title = name.toWide();
    return CreateWindowExW(WS_EX_LEFT, CUSTTOOLBARWINDOWCLASS, title.c_str(), WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, frame,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
}

void addActionButton(const i32 actionId, const i32 actionTableId, ICustToolbar& toolbar) {
    ActionTable* const table = GetActionManager()->FindTable(actionTableId);
    ActionItem* const action = table != nullptr ? table->GetAction(actionId) : nullptr;
    if (action == nullptr) {
        return;
    }
    MSTR label;
    MSTR tooltip;
    action->GetButtonText(label);
    action->GetDescriptionText(tooltip);
    MacroButtonData data(actionTableId, actionId, label, tooltip, -1, nullptr);
    if (action->HasIcon() && action->GetIconFileName().Length() > 0 && action->GetIconIndex() >= 0) {
        data.SetImageName(action->GetIconFileName());
        data.imageID = action->GetIconIndex();
    }
    data.macroType = MACRO_TYPE_ACTION;
    data.actionItem = action;
    const bool smallImages = GetCUIFrameMgr()->GetImageSize() == 16;
    const ToolMacroItem item(CTB_MACROBUTTON, data, smallImages ? 23 : 32, smallImages ? 22 : 31, 0, 0,
                             ALL_ORIENTATIONS);
    toolbar.AddTool(item, -1);
}

/// The toolbar made from its layout file or, without one, empty and floating.
class CuiMaxToolbarImpl final : public MaxToolbar::Impl {
public:
    explicit CuiMaxToolbarImpl(MaxToolbar::Parameters& parameters)
        : mName(parameters.name)
        , mActionTableId(parameters.actionTableId)
        , mVersioning(std::move(parameters.versioning))
        , mSaveCallbacks(std::move(parameters.saveCallbacks)) {
        const std::wstring title = mName.toWide();
        HWND frameWindow = CreateCUIFrameWindow(GetCOREInterface()->GetMAXHWnd(), title.c_str(), 0, 0, 0, 0);
        mFrame = GetICUIFrame(frameWindow);
        const Io::Path layoutFile = toolbarLayoutFile(mSaveCallbacks->getLayoutDirectory(), mName);
        const bool hadLayout = Io::fileExists(layoutFile);
        if (hadLayout) {
            const std::wstring path = layoutFile.nativeStr().toWide();
            // A layout the reader refuses is still the user's: it is left as it is, not replaced at shutdown.
            mLayoutRefused = mFrame->ReadConfig(path.c_str(), TRUE) == FALSE;
            if (mLayoutRefused) {
                Vantor::logWarning(0, String(u"The toolbar layout file \"") + layoutFile.nativeStr() +
                                  u"\" cannot be read. The toolbar starts empty and the file is left as it is.");
            }
            HWND content = mFrame->GetContentHandle();
            const bool created = content == nullptr;
            if (created) {
                content = createToolbarWindow(frameWindow, mName);
            }
            mToolbar = GetICustToolbar(content);
            if (created) {
                startFreshToolbar();
            }
        } else {
            (void)Io::createDirectories(layoutFile.parentDirectory());
            mFrame->SetContentType(CUI_TOOLBAR);
            mFrame->SetPosType(TOOLBAR_POSITION_TYPE);
            mToolbar = GetICustToolbar(createToolbarWindow(frameWindow, mName));
            startFreshToolbar();
            mToolbar->LinkToCUIFrame(frameWindow, nullptr);
        }
        // The CUI system must not save this frame: its layout file is the toolbar's own.
        mFrame->SetPosType(mFrame->GetPosType() | CUI_DONT_SAVE);
        applyLayoutVersion(layoutFile);
        if (!hadLayout) {
            placeFloating();
        }
        RegisterNotification(onToolbarSystemShutdown, this, NOTIFY_SYSTEM_SHUTDOWN);
    }

    ~CuiMaxToolbarImpl() override {
        UnRegisterNotification(onToolbarSystemShutdown, this, NOTIFY_SYSTEM_SHUTDOWN);
        ReleaseICUIFrame(mFrame);
        if (mPopulated) {
            mSaveCallbacks->saveVersion(mVersioning->getCurrentVersion());
        }
        ReleaseICustToolbar(mToolbar);
    }

    HWND getFrameWindow() override { return mFrame != nullptr ? mFrame->GetHwnd() : nullptr; }

    void placeFloating() override {
        HWND frameWindow = getFrameWindow();
        ShowWindow(frameWindow, SW_SHOW);
        CUIFrameMgr* const frames = GetCUIFrameMgr();
        frames->DockCUIWindow(frameWindow, CUI_FLOATING, nullptr, FALSE);
        frames->FloatCUIWindow(frameWindow, nullptr, FALSE);
        const SIZE size = mToolbar->GetFloatingCUIToolbarSize(TRUE);
        const auto [dx, dy] = floatingOffset(mName);
        RECT rect;
        rect.left = DEFAULT_FLOATING_LEFT + dx;
        rect.top = DEFAULT_FLOATING_TOP + dy;
        rect.right = rect.left + size.cx;
        rect.bottom = rect.top + size.cy;
        frames->FloatCUIWindow(frameWindow, &rect, FALSE);
    }

private:
    /// A toolbar control made here starts at the first layout version, so that it is upgraded at the next
    /// start-up even when it is never brought up to date now.
    void startFreshToolbar() {
        mToolbar->SetTopBorder(FALSE);
        mToolbar->SetBottomBorder(FALSE);
        mSaveCallbacks->saveVersion(mVersioning->getFirstVersion());
    }

    void applyLayoutVersion(const Io::Path& layoutFile) {
        const i32 first = mVersioning->getFirstVersion();
        const i32 current = mVersioning->getCurrentVersion();
        const Optional<i32> saved = mSaveCallbacks->loadSavedVersion();
        const i32 start = saved.value_or(first);
        const bool hasItems = mToolbar->GetNumItems() > 0;
        if (start >= current || (start == first && hasItems)) {
            return;
        }
        ToolbarJournal journal(*mVersioning, start);
        Optional<i32> untouchedCount;
        if (readCuixLayoutMatches(layoutFile, mName, journal.baseline(), mActionTableId)) {
            // The user never changed the old layout: the full current one replaces it.
            untouchedCount = mToolbar->GetNumItems();
            journal = ToolbarJournal(*mVersioning, first);
        }
        for (const i32 id : journal.items()) {
            if (journal.wasAdded(id)) {
                addActionButton(id, mActionTableId, *mToolbar);
            }
        }
        if (untouchedCount && *untouchedCount > 0) {
            mToolbar->DeleteTools(0, *untouchedCount);
        }
        mPopulated = true;
    }

    static void onToolbarSystemShutdown(void* param, NotifyInfo*) {
        auto* const impl = static_cast<CuiMaxToolbarImpl*>(param);
        if (impl->mLayoutRefused) {
            return;
        }
        const Io::Path layoutFile = toolbarLayoutFile(impl->mSaveCallbacks->getLayoutDirectory(), impl->mName);
        const std::wstring name = impl->mName.toWide();
        ICUIFrame* const known = GetCUIFrameMgr()->GetICUIFrame(name.c_str());
        if (known != nullptr) {
            ReleaseICUIFrame(known);
            const std::wstring path = layoutFile.nativeStr().toWide();
            impl->mFrame->WriteConfig(path.c_str());
        } else if (Io::fileExists(layoutFile)) {
            // The user removed the toolbar.
            (void)Io::deletePath(layoutFile);
        }
    }

    bool mPopulated = false;
    bool mLayoutRefused = false;
    String mName;
    i32 mActionTableId;
    std::unique_ptr<IToolbarLayoutVersioning> mVersioning;
    std::unique_ptr<IToolbarSaveCallbacks> mSaveCallbacks;
    ICustToolbar* mToolbar = nullptr;
    ICUIFrame* mFrame = nullptr;
};

} // namespace

MaxToolbar::MaxToolbar(Parameters parameters)
    : mParameters(std::move(parameters)) {
    RegisterNotification(onToolbarSystemStartup, this, NOTIFY_SYSTEM_STARTUP);
}

SharedPtr<MaxToolbar> MaxToolbar::create(const String& name, const i32 actionTableId,
                                         std::unique_ptr<IToolbarLayoutVersioning> versioning,
                                         std::unique_ptr<IToolbarSaveCallbacks> saveCallbacks) {
    return SharedPtr<MaxToolbar>(
        new MaxToolbar(Parameters{name, actionTableId, std::move(versioning), std::move(saveCallbacks)}));
}

MaxToolbar::~MaxToolbar() {
    UnRegisterNotification(onToolbarSystemStartup, this, NOTIFY_SYSTEM_STARTUP);
    mParameters.versioning.reset();
    mParameters.saveCallbacks.reset();
    mImpl.reset();
}

void MaxToolbar::onToolbarSystemStartup(void* param, NotifyInfo*) {
    const SharedPtr<MaxToolbar> toolbar = static_cast<MaxToolbar*>(param)->weakFromThis().lock();
    if (!toolbar || GetCOREInterface()->IsNetServer() || toolbar->mImpl) {
        return;
    }
    toolbar->mImpl = std::make_unique<CuiMaxToolbarImpl>(toolbar->mParameters);
}

Io::Path toolbarLayoutFile(const Io::Path& directory, const String& name) {
    return directory / Io::Path(Vantor::fileNameSafe(name.replaceAll(u" ", u"")) + u".cuix");
}

bool readCuixLayoutMatches(const Io::Path& path, const String& name, const Stack<i32>& baseline,
                           const i32 actionTableId) {
    if (path.isEmpty() || !Io::fileExists(path)) {
        return false;
    }
    String text;
    try {
        Io::TextInputStream stream(path);
        text = stream.readAll();
    } catch (const std::exception&) {
        return false;
    }
    const Expected<XmlReaderNode> document = XmlReaderNode::parse(text);
    const XmlReaderNode* const root = document ? document->child(u"ADSK_CUI") : nullptr;
    const XmlReaderNode* const windows = root != nullptr ? root->child(u"CUIWindows") : nullptr;
    if (windows == nullptr) {
        return false;
    }
    bool matches = false;
    for (const XmlReaderNode* window : windows->enumerateChildren(u"Window")) {
        if (window->attribute(u"name") == Optional<String>(name)) {
            matches = windowMatches(*window, baseline, actionTableId);
        }
    }
    return matches;
}

std::pair<i32, i32> floatingOffset(const String& name) {
    u64 hash = 0xcbf29ce484222325ULL;
    for (i32 i = 0; i < name.size(); ++i) {
        const u16 unit = name[i];
        for (const u64 byte : {u64(unit & 0xff), u64(unit >> 8)}) {
            hash ^= (byte << 32) | byte;
            hash *= 0x100000001b3ULL;
            hash ^= hash >> 12;
            hash ^= hash << 25;
            hash ^= hash >> 27;
        }
    }
    u64 state = hash & 0xffffffffULL;
    const auto draw = [&state]() {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return i32(u32(state * 0x2545F4914F6CDD1DULL)) % 128;
    };
    const i32 dx = draw();
    const i32 dy = draw();
    return {dx, dy};
}

} // namespace Tulmar
