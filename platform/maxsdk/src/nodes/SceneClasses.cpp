/*
 * Enters the built-in node, object, controller, camera, light and modifier classes into a class
 * directory, from which they can be looked up by superclass and class ID.
 */
#include "HairAndFur.h"

#include "maxsdk/Camera.h"
#include "maxsdk/ControlConstraints.h"
#include "maxsdk/DllDir.h"
#include "maxsdk/INode.h"
#include "maxsdk/Light.h"
#include "maxsdk/Modifier.h"
#include "maxsdk/ObjectShape.h"
#include "maxsdk/ObjectTri.h"
#include "maxsdk/SimpleObject.h"

namespace MaxStandIn {

// Asks each descriptor for its IDs, so the descriptors must be constructed by now; those of the
// primitives are namespace-scope objects, which rules out a call during static initialisation.
void registerSceneClasses(ClassDirectory& classes) {
    ClassDesc* const builtIn[] = {
        GetNodeDescriptor(),
        GetTriObjDescriptor(),
        GetPolyObjDescriptor(),
        GetSplineShapeDescriptor(),
        GetDerivedObjDescriptor(),
        GetPRSControlDescriptor(),
        GetLookAtControlDescriptor(),
        GetKeyedControlDescriptor(),
        GetLinkControlDescriptor(),
        GetPathPositionDescriptor(),
        GetAttachControlDescriptor(),
        GetTMListControlDescriptor(),
        GetFreeCameraDescriptor(),
        GetTargetCameraDescriptor(),
        GetStdLightDescriptor(OMNI_LIGHT),
        GetStdLightDescriptor(TSPOT_LIGHT),
        GetStdLightDescriptor(DIR_LIGHT),
        GetStdLightDescriptor(FSPOT_LIGHT),
        GetStdLightDescriptor(TDIR_LIGHT),
        GetBoxobjDesc(),
        GetSphereDesc(),
        GetCylinderDesc(),
        GetPlaneDesc(),
        GetHairAndFurModDesc(),
    };
    for (ClassDesc* cd : builtIn) {
        // A class already registered under the same pair of IDs keeps its place, so a repeated
        // call adds nothing twice.
        if (!classes.FindClass(cd->SuperClassID(), cd->ClassID())) {
            classes.addClass(cd);
        }
    }
}

} // namespace MaxStandIn
