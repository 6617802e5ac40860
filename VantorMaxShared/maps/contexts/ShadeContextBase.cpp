/*
 * Holds the neutral answers too long for the header, and the command that reveals the shading
 * point.
 */
#include "VantorMaxShared/maps/contexts/ShadeContextBase.h"

namespace Tulmar::Vantor {

void ShadeContextBase::ScreenUV(Point2& uv, Point2& duv) {
    uv = Point2(0.f, 0.f);
    duv = Point2(0.f, 0.f);
}

void ShadeContextBase::DPdUVW(Point3 dP[3], int) {
    dP[0] = dP[1] = dP[2] = Point3(0.f, 0.f, 0.f);
}

void ShadeContextBase::GetBGColor(Color& bgcol, Color& transp, BOOL) {
    bgcol = Color(0.f, 0.f, 0.f);
    transp = Color(0.f, 0.f, 0.f);
}

INT_PTR ShadeContextBase::Execute(const int cmd, ULONG_PTR, ULONG_PTR, ULONG_PTR) {
    // atRenderCorePoint casts this back to an IShadeContext pointer; 0 makes it build a reverse
    // context instead.
    return cmd == SC_EXECUTE_SHADING_POINT ? INT_PTR(mShadingPoint) : 0;
}

} // namespace Tulmar::Vantor
