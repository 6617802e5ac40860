/*
 * Turns entries of the local material resource into materials ready for the scene, and tells which
 * library entry a scene material came from. getMaterialInstance fills the plug-in's material
 * library while it is empty, finds the entry by its catalogue name and clones it. It then renames
 * and rescales the clone alone, so the loaded library keeps its original names and units for the
 * next request. Failures inside travel as exceptions and leave as one error text.
 */
#include "VantorMaxUtils/MaterialLibrary/LocalMaterials.h"

#include "VantorMaxShared/ParamBlockHelpers.h"
#include "VantorMaxShared/SceneHelpers.h"
#include "VantorMaxShared/TexmapChecks.h"
#include "VantorMaxShared/TexmapEval.h"
#include "VantorMaxUtils/BitmapTex/BitmapTex.h"
#include "VantorMaxUtils/Common/ScopeExit.h"
#include "VantorMaxUtils/Common/ThrowException.h"
#include "VantorMaxUtils/MaterialLibrary/MaterialLibraryPlugin.h"
#include "VantorMaxUtils/MaterialLibrary/MaterialNameSet.h"

#include "maxsdk/ForeignPlugins.h"
#include "tulmar/core/Exception.h"

#include <cmath>

namespace Tulmar::Vantor::MaterialLibrary {

namespace {

const String MATERIAL_LIBRARY_ID_PARAM = u"materialLibraryId";

/// Multiplies every world-distance parameter of the block (its first table element, at time 0) by `factor`.
void scaleWorldParameters(IParamBlock2* block, const f32 factor) {
    // Parameter ids need not be contiguous, so the loop counts indices and translates each one to
    // its id.
    for (int i = 0; i < block->NumParams(); ++i) {
        const ParamID id = block->IndextoID(i);
        if (block->GetParameterType(id) == TYPE_WORLD) {
            block->SetValue(id, 0, block->GetFloat(id, 0) * factor);
        }
    }
}

void scaleAllBlocks(Animatable* owner, const f32 factor) {
    for (int i = 0; i < owner->NumParamBlocks(); ++i) {
        // A block slot can be empty, so null is skipped.
        if (IParamBlock2* const block = owner->GetParamBlock(i)) {
            scaleWorldParameters(block, factor);
        }
    }
}

/// The system's bitmap map keeps its tiling in scene units while it uses real-world scale.
void scaleBitmapTiling(Texmap* map, const f32 factor) {
    IParamBlock2* const block = map->ClassID() == VANTOR_BITMAP_MAP_CLASS_ID ? map->GetParamBlock(0) : nullptr;
    if (block == nullptr || block->GetInt(BitmapTexParams::REAL_WORLD_SCALE, 0) == 0) {
        return;
    }
    // The tiling is a Point3, which the pass over TYPE_WORLD floats does not touch, so its
    // components are multiplied here.
    const Point3 scale = block->GetPoint3(BitmapTexParams::UVW_SCALE, 0);
    block->SetValue(BitmapTexParams::UVW_SCALE, 0, Point3(scale.x * factor, scale.y * factor, scale.z * factor));
}

// Names shared by several materials collapse into one, since insert ignores a name already held.
void addTreeNames(MaterialNameSet& names, Mtl* mtl) {
    visitMtlTree(mtl, [&names](Mtl* each) {
        names.insert(String(each->GetName().data()));
        return true;
    });
}

} // namespace

Expected<Mtl*> getMaterialInstance(Plugin& plugin, const i32 index) {
    Interface* const ip = GetCOREInterface();
    // FALSE leaves network-render server mode out of the answer, so the value restored later is
    // the plain quiet flag.
    const BOOL wasQuiet = ip->GetQuietMode(FALSE);
    ip->SetQuietMode(TRUE);
    const ScopeExit restoreQuiet([ip, wasQuiet] { ip->SetQuietMode(wasQuiet); });
    try {
        const Io::Path resource = valueOrThrow(Paths::localResourceFile());
        MtlBaseLib& local = plugin.getLocalMaterials();
        // An empty library means not loaded yet. After a failed load that leaves it empty, the
        // next request tries again.
        if (local.Count() == 0 && ip->LoadMaterialLib(resource.nativeStr().toWide().c_str(), &local) == 0) {
            throwException(u"Local material resource file cannot be loaded.");
        }
        // An index without a catalogue name does not fail here: it becomes an empty name, and the
        // lookup below decides.
        const String name = plugin.getLibrary().getMaterialName(index).value_or(String());
        const int found = local.FindMtlByName(MSTR(name.toWide().c_str()));
        if (found < 0) {
            throwException(u"Local material resource file is corrupted. Material \"" + name + u"\" cannot be found.");
        }
        // A material library can hold maps as well as materials, so the cast may give null; that
        // case shares the error below with a failed clone.
        auto* const entry = dynamic_cast<Mtl*>(local[found]);
        auto* const clone = dynamic_cast<Mtl*>(entry != nullptr ? CloneRefHierarchy(entry) : nullptr);
        if (clone == nullptr) {
            throwException(u"Local material resource file is corrupted. Material \"" + name + u"\" is not a material.");
        }
        // The clone is not on any node yet, so its own name does not count as taken.
        makeMaterialNameUnique(clone);
        scaleToSceneUnits(clone);
        clone->SetMtlFlag(MTL_TEX_DISPLAY_ENABLED, TRUE);
        return clone;
    } catch (const Exception& error) {
        // Only Exception becomes an error text; other exception types pass on to the caller, with
        // quiet mode still restored.
        return Unexpected(tulmarExceptionToString(error) + u"\nHence, the material instance cannot be retrieved.");
    }
}

// Expects a first parameter block that has the id parameter; hasMaterialLibraryId checks both
// before it calls this.
String getMaterialLibraryId(Mtl* mtl) {
    IParamBlock2* const block = mtl->GetParamBlock(0);
    const MCHAR* const id = block->GetStr(paramIdByName(block, MATERIAL_LIBRARY_ID_PARAM), 0);
    return id != nullptr ? String(id) : String();
}

bool hasMaterialLibraryId(Mtl* mtl, const String& id) {
    // Null is accepted so that callers can pass a node's material without testing it first.
    if (mtl == nullptr || mtl->NumParamBlocks() == 0 || mtl->GetParamBlock(0) == nullptr) {
        return false;
    }
    IParamBlock2* const block = mtl->GetParamBlock(0);
    if (!hasParameter(block, paramIdByName(block, MATERIAL_LIBRARY_ID_PARAM))) {
        return false;
    }
    return getMaterialLibraryId(mtl) == id;
}

Mtl* getHairModifierMaterial(INode* node) {
    // When the node has several hair modifiers, only the first one found is considered.
    const Stack<Modifier*> modifiers = findModifiers(node, HairAndFur::HAIR_MOD_CLASS_ID);
    IParamBlock2* const block = modifiers.empty() ? nullptr : modifiers[0]->GetParamBlockByID(0);
    if (block == nullptr || block->GetInt(HairAndFur::PARAM_USE_OWN_MTL, 0) == 0) {
        return nullptr;
    }
    return dynamic_cast<Mtl*>(block->GetReferenceTarget(HairAndFur::PARAM_MTL, 0));
}

// Collects the names anew on each call, from node and hair materials and from externally
// referenced scenes too, because the scene may have changed since the last one.
void makeMaterialNameUnique(Mtl* mtl) {
    MaterialNameSet names;
    enumerateNodeTree(
        GetCOREInterface()->GetRootNode(),
        [&names](INode* node, i32) {
            addTreeNames(names, node->GetMtl());
            addTreeNames(names, getHairModifierMaterial(node));
            return true;
        },
        WALK_XREF_SCENES);
    mtl->SetName(MSTR(makeUniqueName(names, String(mtl->GetName().data())).toWide().c_str()));
}

void scaleToSceneUnits(Mtl* mtl) {
    // The library is in millimetres and the master scale is the number of millimetres in one scene
    // unit. In a centimetre scene it is 10, so the factor is 0.1 and a distance of 50 becomes 5.
    const f32 factor = f32(1.0 / GetMasterScale(UNITS_MILLIMETERS));
    // A scene already in millimetres gives a factor of about 1; the tolerance absorbs rounding and
    // spares the walk.
    if (std::fabs(factor - 1.f) <= 0.0001f) {
        return;
    }
    visitMtlTree(mtl, [factor](Mtl* each) {
        scaleAllBlocks(each, factor);
        return true;
    });
    // Maps need a walk of their own, since the first one hands out materials only.
    visitMtlTreeMaps(mtl, [factor](Texmap* map) {
        scaleAllBlocks(map, factor);
        scaleBitmapTiling(map, factor);
        return true;
    });
}

} // namespace Tulmar::Vantor::MaterialLibrary
