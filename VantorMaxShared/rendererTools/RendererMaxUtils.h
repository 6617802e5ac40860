#pragma once

// 3ds Max operations that only the renderer plug-in uses: image transfer between the render core's images and
// 3ds Max bitmaps, scene queries, host state and the installed scripts. Main thread unless said otherwise.

#include "tulmar/core/Expected.h"
#include "tulmar/core/Optional.h"
#include "tulmar/core/String.h"
#include "tulmar/io/Bitmap.h"
#include "tulmar/io/Path.h"
#include "tulmar/math/Bucket.h"
#include "tulmar/math/Rgb.h"

#include "max.h"

#include <set>
#include <span>
#include <vector>

namespace Tulmar::Vantor {

// Image transfer.
/// Bits of the flags of `copyImageToBitmap` and `readBitmapToImage`.
namespace BitmapTransferFlag {
/// Rows are copied on the high-priority scheduler's workers.
constexpr i32 PARALLEL = 0x2;
} // namespace BitmapTransferFlag
/// Writes every row of the RGBA float `image` into `bitmap`.
void copyImageToBitmap(const BitmapImpl<Rgb>& image, Bitmap& bitmap, i32 flags);
/// The pixels of `rect` of `bitmap` as an RGBA float image; an empty `rect` reads the whole bitmap (0 x 0 without
/// a storage). A non-empty `rect` needs a bitmap with a storage.
BitmapImpl<Rgb> readBitmapToImage(const Bitmap& bitmap, const Bucket& rect, i32 flags);

// Views.
/// The render view of the viewport `view` (no previous transform: all its components NaN); `camera` receives the
/// view's camera node, or null.
ViewParams viewParamsFromView(ViewExp& view, INode*& camera);

/// A rectangle of floats: corners (x0, y0) and (x1, y1).
struct FloatRect {
    f32 x0 = 0.f;
    f32 y0 = 0.f;
    f32 x1 = 0.f;
    f32 y1 = 0.f;
    bool operator==(const FloatRect&) const = default;
};
/// The whole window of `view` in the coordinates of its float view rectangle; empty for views without the later
/// view interface, and for a view whose rectangle in the view panel has no width or height.
Optional<FloatRect> viewportImageRect(ViewExp& view);

// Scene queries.
/// Selects `node` as the keyboard says: Alt removes it, Shift toggles it, Ctrl adds it, else it replaces the
/// selection.
void selectNodesByKeyState(INode* node);
/// Whether a walk of the scene from the root node (`walkFlags` as `enumerateNodeTree` takes them) meets `node`.
bool isNodeInScene(INode* node, i32 walkFlags);
/// The object a scripted light stands for: its delegate, through every scripted light it leads to; any other
/// object itself. Null when a delegate is missing.
::Object* resolveScriptedLight(::Object* object);
/// The nodes an include/exclude list names, with their descendants and group members.
struct NodeSet {
    /// Each node as the foundation's node key (transformed-node wrappers unwrapped).
    std::set<INode*> nodes;
    /// True for an include list.
    bool include = false;
};
NodeSet copyExclList(const ExclList& list);
/// The modifiers of the node's stack, top first, through every derived object.
std::vector<Modifier*> collectModifiers(INode* node);
/// Whether the node's stack holds a modifier of one of `classes` that is enabled, in the viewports and in renders.
bool hasEnabledModifierOfClass(INode* node, const std::set<Class_ID>& classes);
/// Whether the node's object is a 3ds Max XRef object.
bool isXRefObjectNode(INode* node);
/// The file of the XRef scene (however deeply nested) whose tree holds `node`; empty for a node of the scene itself.
String xrefSceneFileOfNode(INode* node);
/// How many environment maps the renderer's settings block `block` uses at `t`.
i32 environmentMapCount(IParamBlock2* block, TimeValue t);
/// The parameters whose change the interactive render's change tracking ignores.
std::span<const u16> ignoredParameterIds();

// Host state.
/// Makes the material-editor sample slots that hold a material with a parameter block render their previews again.
void refreshMaterialEditorSlots();
/// 3ds Max's file output gamma when its gamma correction is on, else 1.
f32 fileOutputGamma();

// Installed scripts.
/// The folder of the renderer's scripts in the running 3ds Max's installation, or why there is none.
Expected<Io::Path> installedScriptsDir();
/// Runs the newest "<baseName>_v<version>.ms" of `folder`; throws `Exception` with the user's text when there is none
/// or it fails.
void runInstalledScript(const Io::Path& folder, const String& baseName);
/// The text of a script run that failed, with the script's own `detail` when it gave one.
String scriptFailureMessage(const Io::Path& path, const String& detail);
/// `text` as a MAXScript string literal: quotes, backslashes and control characters escaped, so that no name or path
/// ("C:\tools\new.dll", `x" ; deleteFile "y`) ends the literal early or turns into other characters.
String scriptStringLiteral(const String& text);
/// Starts the interactive creation of an object of the MAXScript class `className`.
void runStartObjectCreation(const String& className);

/// A product camera looking as `view` does at `t` (field of view, focal distance as target distance, the inverted view
/// transform); the view then looks through it. The caller holds the undo record.
INode* createCameraFromView(ViewExp& view, TimeValue t);

// Action tables.
/// The icon of image index 1 of the icon file `fileName`; null when the file has no images.
MaxIcon* loadActionIcon(const String& fileName);
/// Frees an owned action item as its table would (its own deleter, which releases what the item owns) and empties
/// the owning pointer; nothing for a null pointer.
void deleteActionItem(ActionItem*& item);

} // namespace Tulmar::Vantor
