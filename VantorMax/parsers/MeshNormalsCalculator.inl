// The face arithmetic of MeshNormalsCalculator.cpp and its batch loop, written once for any lane width: that file
// includes it once per width, each time in a namespace of its own that defines `Lanes`, the lane operations (`add`,
// `sub`, `mul`, `div`, `root`, `minimum`, `maximum`, `greater`, `equal`, `both`, `toggle`, `either`, `butNot`,
// `splat`, `none`) and how a block of faces is read and written (`gatherCorner`, `storeRows`). Each operation rounds
// as its scalar counterpart does, so every width gives the same bits.

/// `numerator / √value` in each lane, or 0 where the root is 0.
[[gnu::always_inline]] inline Lanes quotientOfRoot(const Lanes numerator, const Lanes value) {
    const Lanes r = root(value);
    return both(greater(r, none()), div(numerator, r));
}

/// acos(−c) in each lane of `N` vectors within 2e-8 rad (Abramowitz and Stegun 4.4.46), without the library call.
/// The vectors' polynomials are evaluated side by side, so that each one's chain of dependent steps overlaps the
/// others'. The angle depends only on |c| and on whether −c < 0, that is c > 0, so the cosine need not be negated
/// first.
template <i32 N>
[[gnu::always_inline]] inline void fastAcosOfNegated(const Lanes (&cosine)[N], Lanes (&angle)[N]) {
    static constexpr f32 COEFFICIENTS[] = {-0.0012624911f, 0.0066700901f, -0.0170881256f, 0.0308918810f,
                                           -0.0501743046f, 0.0889789874f, -0.2145988016f, 1.5707963050f};
    Lanes x[N], poly[N];
#pragma GCC unroll 8
    for (i32 n = 0; n < N; ++n) {
        x[n] = butNot(splat(-0.f), minimum(maximum(cosine[n], splat(-1.f)), splat(1.f)));
        poly[n] = splat(COEFFICIENTS[0]);
    }
#pragma GCC unroll 8
    for (i32 i = 1; i < 8; ++i) {
#pragma GCC unroll 8
        for (i32 n = 0; n < N; ++n) {
            poly[n] = add(splat(COEFFICIENTS[i]), mul(x[n], poly[n]));
        }
    }
#pragma GCC unroll 8
    for (i32 n = 0; n < N; ++n) {
        const Lanes a = mul(root(sub(splat(1.f), x[n])), poly[n]);
        const Lanes negative = greater(cosine[n], none());
        const Lanes mirrored = sub(splat(std::numbers::pi_v<f32>), a);
        angle[n] = either(both(negative, mirrored), butNot(negative, a));
    }
}

[[gnu::always_inline]] inline Lanes dot(const Lanes (&a)[3], const Lanes (&b)[3]) {
    return add(add(mul(a[0], b[0]), mul(a[1], b[1])), mul(a[2], b[2]));
}

/// What a block of faces' normals and corner angles need before their roots and divisions: the cross product, its
/// squared length, and for corners 0 and 1 the cosine's numerator and the product of the squared edge lengths.
struct FaceParts {
    Lanes cross[3];
    Lanes lengthSquared;
    Lanes numerator[2];
    Lanes product[2];
};

/// From the corners' x, y and z (one face a lane), with e0 = p1 − p0, e1 = p2 − p1, e2 = p0 − p2: the cross
/// product e0 × e1 and the cosines' parts between the edges leaving corners 0 and 1 (−e2 and e0, −e0 and e1;
/// `fastAcosOfNegated` takes the negation). The loops are unrolled so that the arrays stay in registers.
[[gnu::always_inline]] inline void faceParts(const Lanes (&p)[3][3], FaceParts& parts) {
    Lanes e[3][3];
#pragma GCC unroll 3
    for (i32 k = 0; k < 3; ++k) {
#pragma GCC unroll 3
        for (i32 c = 0; c < 3; ++c) {
            e[k][c] = sub(p[(k + 1) % 3][c], p[k][c]);
        }
    }
    parts.cross[0] = sub(mul(e[0][1], e[1][2]), mul(e[0][2], e[1][1]));
    parts.cross[1] = sub(mul(e[0][2], e[1][0]), mul(e[0][0], e[1][2]));
    parts.cross[2] = sub(mul(e[0][0], e[1][1]), mul(e[0][1], e[1][0]));
    parts.lengthSquared = dot(parts.cross, parts.cross);
    const Lanes squared0 = dot(e[0], e[0]);
    parts.numerator[0] = dot(e[0], e[2]);
    parts.product[0] = mul(squared0, dot(e[2], e[2]));
    parts.numerator[1] = dot(e[1], e[0]);
    parts.product[1] = mul(dot(e[1], e[1]), squared0);
}

/// A block of faces' normals and corner angles, one face a lane.
struct FaceLanes {
    Lanes normal[3];
    Lanes angles[3];
};

/// Face normal := normalised e0 × e1 (zero for a zero-area face); corner angles from the cosines, a zero-length
/// edge making a right angle, the third angle the rest of π.
[[gnu::always_inline]] inline void finishFaces(const FaceParts& parts, FaceLanes& faces) {
    const Lanes inverse = quotientOfRoot(splat(1.f), parts.lengthSquared);
#pragma GCC unroll 3
    for (i32 c = 0; c < 3; ++c) {
        faces.normal[c] = mul(parts.cross[c], inverse);
    }
    const Lanes cosines[2] = {quotientOfRoot(parts.numerator[0], parts.product[0]),
                              quotientOfRoot(parts.numerator[1], parts.product[1])};
    Lanes angles[2];
    fastAcosOfNegated(cosines, angles);
    faces.angles[0] = angles[0];
    faces.angles[1] = angles[1];
    faces.angles[2] = sub(sub(splat(std::numbers::pi_v<f32>), faces.angles[0]), faces.angles[1]);
}

/// The packed x and y of the normals (nx, ny, nz), one a lane, normalised first; see
/// `MeshNormalsCalculator::encodeNormal`.
[[gnu::always_inline]] inline void encodeLanes(Lanes nx, Lanes ny, Lanes nz, Lanes& x, Lanes& y) {
    const Lanes lengthSquared = add(add(mul(nx, nx), mul(ny, ny)), mul(nz, nz));
    const Lanes inverse = quotientOfRoot(splat(1.f), lengthSquared);
    const Lanes isZero = equal(inverse, none());
    nx = either(both(isZero, splat(1.f)), butNot(isZero, mul(nx, inverse)));
    ny = mul(ny, inverse);
    nz = mul(nz, inverse);
    const Lanes signBit = splat(-0.f);
    const Lanes d = quotientOfRoot(splat(1.f), add(splat(1.f), butNot(signBit, nz)));
    const Lanes negative = greater(none(), nz);
    x = mul(nx, d);
    y = toggle(both(negative, signBit), add(mul(ny, d), splat(2.f)));
}

/// The normals and corner angles of up to `BATCH_FACES` faces, a block of faces at a time, one face a lane. The cheap
/// arithmetic of all blocks comes first and the roots, divisions and arc cosines after it, so that the divider is
/// kept busy rather than waited on.
void batchFaces(const Point3* const verts, const ::Face* const faces, const i32 count, FaceBatch& shading) {
    constexpr i32 WIDTH = i32(sizeof(Lanes) / sizeof(f32));
    FaceParts parts[BATCH_FACES / WIDTH];
    const i32 wholeBlocks = count / WIDTH;
    // Whole blocks apart from the last partial one, so that their lanes need no test.
    const auto block = [&](const i32 b, const i32 lanes) __attribute__((always_inline)) {
        Lanes p[3][3];
#pragma GCC unroll 3
        for (i32 k = 0; k < 3; ++k) {
            gatherCorner(verts, &faces[WIDTH * b], lanes, k, p[k]);
        }
        faceParts(p, parts[b]);
    };
    for (i32 b = 0; b < wholeBlocks; ++b) {
        block(b, WIDTH);
    }
    if (count % WIDTH != 0) {
        block(wholeBlocks, count % WIDTH);
    }
    for (i32 b = 0; b < (count + WIDTH - 1) / WIDTH; ++b) {
        FaceLanes lanes;
        finishFaces(parts[b], lanes);
        storeRows(lanes.normal, lanes.angles, &shading[WIDTH * b]);
    }
}
