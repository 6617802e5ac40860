/*
 * Shades flat: the diffuse colour goes out unlit and nothing is transparent.
 */
#include "maxsdk/Mtl.h"

#include "maxsdk/ShadeContext.h"

void Mtl::Shade(ShadeContext& sc) {
    sc.out.c = GetDiffuse(sc.mtlNum, sc.backFace);
    sc.out.t = Color(0.f, 0.f, 0.f);
}
