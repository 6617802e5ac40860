#!/usr/bin/env python3
"""Writes CameraGizmoTables.cpp, the camera's four viewport icons as straight-line tables.

The icons are stored as fixed tables (every vertex and face set by its own call, six significant digits), but they
are built here from the geometric rules that define them: curves, index maps, ring orders, windings and edge
visibility. A test regenerates the file and compares it with the checked-in one, so the two cannot drift apart.

Usage: generate_camera_gizmos.py <output file>
"""

import math
import sys
from decimal import ROUND_HALF_UP, Context, Decimal

Y_SHIFT = -0.000155  # common y shift of the default icon's outlines and circles


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm(a):
    return math.sqrt(dot(a, a))


def unit(a):
    return mul(a, 1.0 / norm(a))


def d(phi):
    r = math.radians(phi)
    return (math.cos(r), 0.0, math.sin(r))


def p(phi):
    r = math.radians(phi)
    return (-math.sin(r), 0.0, math.cos(r))


Y = (0.0, 1.0, 0.0)


class Shape:
    """A vertex table and a face table; faces are (a, b, c, edge flags, smoothing mask)."""

    def __init__(self, name, vertex_count):
        self.name = name
        self.verts = [None] * vertex_count
        self.faces = []

    def face(self, a, b, c, visible, sm, expected=None):
        """Adds (a, b, c); `visible(u, v)` tells an edge's visibility. With `expected` (a direction, or a function
        of the face's centroid giving one) the winding is checked, and a face wound against it is a fault of the
        rules written here."""
        if expected is not None:
            pa, pb, pc = self.verts[a], self.verts[b], self.verts[c]
            n = cross(sub(pb, pa), sub(pc, pa))
            want = expected(mul(add(add(pa, pb), pc), 1.0 / 3.0)) if callable(expected) else expected
            if dot(n, want) <= 0.0:
                raise AssertionError(f"{self.name}: face {len(self.faces)} ({a}, {b}, {c}) is wound the wrong way")
        self.faces.append((a, b, c, (visible(a, b), visible(b, c), visible(c, a)), sm))

    def oriented_face(self, a, b, c, visible, sm, expected):
        """Adds the triangle wound so that its normal points along `expected`."""
        pa, pb, pc = self.verts[a], self.verts[b], self.verts[c]
        n = cross(sub(pb, pa), sub(pc, pa))
        want = expected(mul(add(add(pa, pb), pc), 1.0 / 3.0)) if callable(expected) else expected
        if dot(n, want) < 0.0:
            b, c = c, b
        self.face(a, b, c, visible, sm)


def outline_visibility(outline):
    """Visible exactly on the edges of a closed outline."""
    edges = {frozenset((outline[i], outline[(i + 1) % len(outline)])) for i in range(len(outline))}
    return lambda u, v: frozenset((u, v)) in edges


def edge_set_visibility(edges):
    return lambda u, v: frozenset((u, v)) in edges


def cycle_edges(ring):
    return {frozenset((ring[i], ring[(i + 1) % len(ring)])) for i in range(len(ring))}


# ---------------------------------------------------------------------------------------------------------------
# Default icon


def bezier_quarter(p0, p3, tangent0, tangent3, r, steps=7):
    """Points t = 0, 1/7, ..., 6/7 of the cubic quarter arc from p0 to p3 with handles 0.551786 r long."""
    k = 0.551786 * r
    p1 = (p0[0] + k * tangent0[0], p0[1] + k * tangent0[1])
    p2 = (p3[0] - k * tangent3[0], p3[1] - k * tangent3[1])
    out = []
    for j in range(steps):
        t = j / steps
        s = 1.0 - t
        out.append(tuple(s**3 * a + 3 * s * s * t * b + 3 * s * t * t * c + t**3 * e for a, b, c, e in zip(p0, p1, p2, p3)))
    return out


def clockwise_arc(centre, r, start_deg):
    """The quarter arc from angle start_deg clockwise to start_deg - 90 about centre: 7 points without its end."""
    a0 = math.radians(start_deg)
    a3 = math.radians(start_deg - 90)
    p0 = (centre[0] + r * math.cos(a0), centre[1] + r * math.sin(a0))
    p3 = (centre[0] + r * math.cos(a3), centre[1] + r * math.sin(a3))
    # Travelling clockwise, the direction at angle a is (sin a, -cos a).
    return bezier_quarter(p0, p3, (math.sin(a0), -math.cos(a0)), (math.sin(a3), -math.cos(a3)), r)


def circle_cw(r):
    """28 points from 180 degrees, clockwise seen from +Z."""
    pts = []
    for q in range(4):
        pts += clockwise_arc((0.0, 0.0), r, 180 - 90 * q)
    return [(x, y + Y_SHIFT) for x, y in pts]


def body_outline():
    """32 points of the 18 x 12 rounded rectangle, from (-7, 6) clockwise seen from +Z."""
    corner = []
    for centre, start in (((7, 4), 90), ((7, -4), 0), ((-7, -4), -90), ((-7, 4), 180)):
        arc = clockwise_arc(centre, 2.0, start)
        a3 = math.radians(start - 90)
        arc.append((centre[0] + 2.0 * math.cos(a3), centre[1] + 2.0 * math.sin(a3)))
        corner.append(arc)
    # (-7, 6) opens the top side; the last corner ends on it.
    pts = [(-7.0, 6.0)] + corner[0] + corner[1] + corner[2] + corner[3][:-1]
    assert len(pts) == 32
    return [(x, y + Y_SHIFT) for x, y in pts]


def back_plate_z(y):
    """The tilted back: through the heights at the top side, the side ends and the bottom side."""
    knots = ((6.0, 6.47808), (4.0, 6.7499), (-4.0, 7.8406), (-6.0, 8.11742))
    for (y0, z0), (y1, z1) in zip(knots, knots[1:]):
        if y1 <= y <= y0 + 1e-9:
            return z0 + (z1 - z0) * (y - y0) / (y1 - y0)
    return knots[0][1] if y > 6 else knots[-1][1]


def build_default():
    s = Shape("default", 327)
    front_z = 1.84483
    outline = body_outline()
    for i, (x, y) in enumerate(outline):
        s.verts[i] = (x, y, front_z)
        s.verts[32 + i] = (x, y, back_plate_z(y - Y_SHIFT))
    # The back outline's bottom side stands slightly below the front one.
    for i in (48, 49):
        s.verts[i] = (s.verts[i][0], -6.00057, s.verts[i][2])

    # Copies of the straight sides' end points: the front plate and the side quads use them.
    front_copy = {25: 64, 0: 66, 24: 76, 17: 79}
    back_copy = {57: 65, 32: 67, 56: 77, 49: 78}
    for original, copy in list(front_copy.items()) + list(back_copy.items()):
        s.verts[copy] = s.verts[original]
    for slot, original in zip(range(68, 76), (1, 8, 9, 16, 33, 40, 41, 48)):
        s.verts[slot] = s.verts[original]

    recess = {
        82: (-7.0, 4.55695, 6.67352), 83: (7.0, 4.55695, 6.67352), 86: (7.0, -3.44305, 7.764),
        318: (-7.0, -3.44305, 7.764), 319: (-6.49712, 4.26959, 6.19903), 320: (6.49712, 4.26959, 6.19903),
        321: (6.49712, -3.15569, 7.21117), 322: (-6.49712, -3.15569, 7.21117),
    }
    for slot, point in recess.items():
        s.verts[slot] = point
    for copy, original in ((80, 82), (81, 83), (84, 86), (85, 318), (323, 319), (324, 320), (325, 321)):
        s.verts[copy] = recess[original]

    def ring(first, r, z, counter_clockwise=False):
        pts = circle_cw(r)
        if counter_clockwise:
            pts = pts[::-1]  # from one step counter-clockwise of 180 degrees round to 180 degrees
        for j, (x, y) in enumerate(pts):
            s.verts[first + j] = (x, y, z)
        return list(range(first, first + 28))

    barrel_rear = ring(87, 4.2, front_z)
    tube_rear = ring(115, 3.2, 0.990806)
    disk = ring(149, 3.2, -3.09068)
    barrel_front = ring(177, 3.6837, -3.63536, True)
    cap = ring(205, 3.6837, -8.11742)
    tube_front = ring(255, 2.8883, -8.11742, True)
    glass = ring(290, 2.3337, -7.7144)
    for slots, source in ((range(143, 149), tube_rear), (range(233, 255), cap), (range(283, 290), tube_front)):
        for slot, original in zip(slots, source):
            s.verts[slot] = s.verts[original]
    s.verts[326] = s.verts[269]
    assert all(v is not None for v in s.verts)

    def at_position(front_ring, j):
        """The front-circle vertex at rear-circle position j (the front circles run the other way)."""
        return front_ring[27 - j]

    front_outline = [front_copy.get(i, i) for i in range(32)]
    back_outline = list(range(32, 64))
    visible = cycle_edges(front_outline) | cycle_edges(back_outline)
    for r in (barrel_rear, tube_rear, disk, barrel_front, cap, tube_front, glass):
        visible |= cycle_edges(r)
    for j in range(3, 28, 4):
        visible.add(frozenset((barrel_rear[j], at_position(barrel_front, j))))
    for j in range(1, 28, 4):
        visible.add(frozenset((tube_rear[j], at_position(tube_front, j))))
    vis = edge_set_visibility(visible)

    def fan(outline, sm, expected, v=vis):
        for i in range(1, len(outline) - 1):
            s.oriented_face(outline[0], outline[i], outline[i + 1], v, sm, expected)

    def quad(a, b, c, e, sm, expected, v):
        """The quad a-b-c-e split along a-c."""
        s.oriented_face(a, b, c, v, sm, expected)
        s.oriented_face(a, c, e, v, sm, expected)

    def outward(centroid):
        return (centroid[0], centroid[1], 0.0)

    fan(back_outline, 1, (0.0, 0.13654, 1.0))
    for rear, front in ((barrel_rear, barrel_front), (tube_rear, tube_front)):
        for j in range(28):
            k = (j + 1) % 28
            quad(rear[j], rear[k], at_position(front, k), at_position(front, j), 1, outward, vis)
    for r in (disk, cap, glass):
        fan(r, 1, (0.0, 0.0, -1.0))
    fan(front_outline[17:] + front_outline[:17], 0, (0.0, 0.0, -1.0))

    floor = [319, 320, 321, 322]
    outer = [82, 83, 86, 318]
    quad(*floor, 0, (0.0, -0.13654, -1.0), outline_visibility(floor))
    sides = (((0, 1), (32, 33), (0.0, 1.0, 0.0)), ((8, 9), (40, 41), (1.0, 0.0, 0.0)),
             ((24, 25), (56, 57), (-1.0, 0.0, 0.0)), ((16, 17), (48, 49), (0.0, -1.0, 0.0)))
    for (f0, f1), (b0, b1), direction in sides:
        corners = [front_copy.get(f0, f0), front_copy.get(f1, f1), back_copy.get(b1, b1), back_copy.get(b0, b0)]
        quad(*corners, 0, direction, outline_visibility(corners))
    recess_centre = mul(add(recess[319], recess[321]), 0.5)
    # Left, top, right, bottom; each wall faces away from the recess's centre, into the body.
    for o0, o1, f0, f1 in ((318, 82, 322, 319), (82, 83, 319, 320), (83, 86, 320, 321), (86, 318, 321, 322)):
        corners = [o0, o1, f1, f0]
        quad(*corners, 0, lambda c: sub(c, recess_centre), outline_visibility(corners))
    s.face(326, 128, 269, lambda u, v: True, 1)
    assert len(s.faces) == 269
    return s


# ---------------------------------------------------------------------------------------------------------------
# Spherical icon


def build_spherical():
    s = Shape("spherical", 360)
    b = 1.0 / math.sqrt(5.0)
    a = 2.0 * b
    centres = {"P-": (0.0, -1.0, 0.0), "P+": (0.0, 1.0, 0.0)}
    for phi in (18, 90, 162, 234, 306):
        centres[f"L{phi}"] = add(mul(d(phi), a), mul(Y, -b))
    for phi in (54, 126, 198, 270, 342):
        centres[f"U{phi}"] = add(mul(d(phi), a), mul(Y, b))
    names = list(centres)

    def neighbours(v):
        return sorted((w for w in names if w != v), key=lambda w: -dot(centres[v], centres[w]))[:5]

    def corner(v, w):
        cv, cw = centres[v], centres[w]
        u = unit(sub(cw, mul(cv, dot(cw, cv))))
        return add(mul(cv, 9.31211), mul(u, 3.64481))

    def ccw_from_outside(points, normal):
        c = mul(sum_points(points), 1.0 / len(points))
        e1 = unit(sub(points[0], c))
        e2 = cross(unit(normal), e1)
        return sorted(points, key=lambda q: math.atan2(dot(sub(q, c), e2), dot(sub(q, c), e1)) % (2 * math.pi))

    # Hexagons: one per triple of mutually neighbouring pentagons.
    def hexagon(kind, phi):
        if kind == "A":
            trio = ("P-", f"L{(phi - 36) % 360}", f"L{(phi + 36) % 360}")
        elif kind == "B":
            trio = (f"L{(phi - 36) % 360}", f"L{(phi + 36) % 360}", f"U{phi}")
        elif kind == "C":
            trio = (f"U{(phi - 36) % 360}", f"U{(phi + 36) % 360}", f"L{phi}")
        else:
            trio = ("P+", f"U{(phi - 36) % 360}", f"U{(phi + 36) % 360}")
        keys = [(v, w) for v in trio for w in trio if v != w]
        return keys

    discs = [("A", 126, "ccw", 268.353), ("A", 198, "ccw", 268.353), ("A", 270, "ccw", 268.353),
             ("A", 342, "ccw", 268.353), ("A", 54, "ccw", 268.353), ("B", 54, "ccw", 208.353),
             ("C", 90, "cw", 238.353), ("B", 126, "ccw", 328.353), ("B", 198, "ccw", 208.353),
             ("C", 162, "cw", 118.353), ("D", 90, "cw", 178.353), ("D", 162, "cw", 298.353),
             ("C", 234, "cw", 238.353), ("D", 234, "cw", 178.353), ("D", 18, "cw", 58.353),
             ("D", 306, "cw", 58.353), ("B", 270, "ccw", 328.353), ("C", 306, "cw", 238.353),
             ("C", 18, "cw", 358.353), ("B", 342, "ccw", 88.353)]
    hex_index = {(kind, phi): h for h, (kind, phi, _, _) in enumerate(discs)}

    # Each hexagon's outline, counter-clockwise seen from outside, as corner keys (pentagon, pentagon it points at).
    outlines = []
    for kind, phi, _, _ in discs:
        keys = hexagon(kind, phi)
        pts = {k: corner(*k) for k in keys}
        centre = mul(sum_points(list(pts.values())), 1.0 / 6.0)
        ordered = ccw_from_outside(list(pts.values()), centre)
        outlines.append([next(k for k in keys if pts[k] == q) for q in ordered])

    def rotate_to(outline, key, position):
        i = outline.index(key)
        return outline[i - position:] + outline[:i - position] if i >= position else \
            outline[i - position + 6:] + outline[:i - position + 6]

    # Where the table's given entries put a corner: entry 0 on A(126)'s run, entries 44 and 49 on B(126)'s and
    # B(198)'s, entry 17 on A(198)'s (the hexagons of discs 1 to 4 stand in 6-29 in another order).
    outlines[0] = rotate_to(outlines[0], ("L90", "P-"), 0)
    outlines[7] = rotate_to(outlines[7], ("L162", "U126"), 2)
    outlines[8] = rotate_to(outlines[8], ("L162", "U198"), 1)
    outlines[1] = rotate_to(outlines[1], ("L162", "L234"), 5)
    block_of = {0: 0, 2: 1, 1: 2, 3: 3, 4: 4}  # disc -> six-entry block, for the first five discs
    entry = {}
    for h, keys in enumerate(outlines):
        first = 6 * block_of.get(h, h)
        for j, key in enumerate(keys):
            s.verts[first + j] = corner(*key)
            entry.setdefault(key, []).append((h, first + j))
    # The ball references the copy on the lower-numbered disc's hexagon.
    ref = {key: min(copies)[1] for key, copies in entry.items()}
    assert len(ref) == 60

    # Discs.
    disc_rings = []
    for h, (kind, phi, order, first_theta) in enumerate(discs):
        keys = outlines[h]
        centre = mul(sum_points([corner(*k) for k in keys]), 1.0 / 6.0)
        n = unit(centre)
        t = unit(sub(Y, mul(n, dot(Y, n))))
        e2 = cross(n, t)
        step = 30.0 if order == "ccw" else -30.0
        ring = []
        for k in range(12):
            theta = math.radians(first_theta + k * step)
            slot = 120 + 12 * h + k
            s.verts[slot] = add(centre, mul(add(mul(t, math.cos(theta)), mul(e2, math.sin(theta))), 2.13031))
            ring.append(slot)
        end_local = round(((88.353 - first_theta) / step) % 12) % 12
        disc_rings.append((ring, end_local, n))

    for ring, e, n in disc_rings:
        vis = outline_visibility(ring)
        left, right = (e - 1) % 12, (e + 1) % 12
        s.oriented_face(ring[left], ring[e], ring[right], vis, 1, n)
        move_left = True
        while (right - left) % 12 != 0 and len(s.faces) % 10 != 0:
            if move_left:
                new = (left - 1) % 12
                s.oriented_face(ring[left], ring[right], ring[new], vis, 1, n)
                left = new
            else:
                new = (right + 1) % 12
                s.oriented_face(ring[right], ring[new], ring[left], vis, 1, n)
                right = new
            move_left = not move_left
    assert len(s.faces) == 200

    def fan_polygon(keys, normal):
        outline = [ref[k] for k in keys]
        vis = outline_visibility(outline)
        for i in range(1, len(outline) - 1):
            s.face(outline[0], outline[i], outline[i + 1], vis, 0, normal)

    first_neighbour = {"P-": "L18", "P+": "U54"}
    for phi in (18, 90, 162, 234, 306):
        first_neighbour[f"L{phi}"] = f"U{(phi - 36) % 360}"
    for phi in (54, 126, 198, 270, 342):
        first_neighbour[f"U{phi}"] = f"L{(phi - 36) % 360}"
    for v in ("L162", "L234", "L306", "L18", "L90", "P-", "U342", "U54", "U126", "U198", "U270", "P+"):
        keys = [(v, w) for w in neighbours(v)]
        ordered = ccw_from_outside([corner(*k) for k in keys], centres[v])
        keys = [next(k for k in keys if corner(*k) == q) for q in ordered]
        i = keys.index((v, first_neighbour[v]))
        fan_polygon(keys[i:] + keys[:i], centres[v])
    for kind, phi in (("B", 270), ("A", 270), ("A", 342), ("A", 54), ("A", 126), ("A", 198), ("C", 306),
                      ("B", 342), ("C", 18), ("B", 54), ("B", 126), ("C", 162), ("B", 198), ("C", 234),
                      ("D", 306), ("D", 18), ("C", 90), ("D", 162), ("D", 234), ("D", 90)):
        keys = outlines[hex_index[(kind, phi)]]
        fan_polygon(keys, mul(sum_points([corner(*k) for k in keys]), 1.0))
    assert len(s.faces) == 316
    assert s.faces[0][:3] == (125, 126, 127) and s.faces[200][:3] == (44, 49, 17), (s.faces[0], s.faces[200])
    return s


def sum_points(points):
    total = (0.0, 0.0, 0.0)
    for q in points:
        total = add(total, q)
    return total


# ---------------------------------------------------------------------------------------------------------------
# Cylindrical icon


def build_cylindrical():
    s = Shape("cylindrical", 192)

    def E(A, lv):
        return add(mul(d(A), 10.0), mul(Y, 2.5 * lv))

    def R(A, lv, sign):
        return add(add(mul(d(A), 8.75), mul(p(A), 2.16506 * sign)), mul(Y, 5.0 * lv))

    def K(A, lv, sign):
        return add(add(mul(d(A), 5.25), mul(p(A), 1.22724 * sign)), mul(Y, 5.0 * lv))

    corners = [0, 60, 120, 180, 240, 300]
    body = {}
    for i, A in enumerate(corners):
        for j, (key, point) in enumerate(((("E", A, 1), E(A, 1)), (("R+", A, 1), R(A, 1, 1)),
                                          (("R-", A, 1), R(A, 1, -1)), (("E", A, -1), E(A, -1)),
                                          (("R+", A, -1), R(A, -1, 1)), (("R-", A, -1), R(A, -1, -1)))):
            slot = 6 * i + j
            s.verts[slot] = point
            s.verts[36 + slot] = point  # the second copy, referenced by no face
            body[key] = slot
    top = [K(60, 1, 1), K(120, 1, -1), K(120, 1, 1), K(180, 1, -1), K(180, 1, 1), K(240, 1, -1), K(240, 1, 1),
           K(300, 1, -1), K(300, 1, 1), K(0, 1, -1), K(0, 1, 1), K(60, 1, -1)]
    bottom = []
    for A in corners:
        bottom += [K(A, -1, 1), K((A + 60) % 360, -1, -1)]
    for j, point in enumerate(top + bottom):
        s.verts[72 + j] = point

    def lens_point(theta, alpha):
        a = math.radians(alpha)
        return add(mul(d(theta), 8.66025), mul(add(mul(p(theta), math.cos(a)), mul(Y, math.sin(a))), 2.83))

    lens_first = {30: 96, 90: 112, 150: 128, 210: 144, 270: 160, 330: 176}
    for theta, first in lens_first.items():
        for k in range(16):
            alpha = 178.87 + k * 22.5 if theta == 30 else 156.37 - k * 22.5
            s.verts[first + k] = lens_point(theta, alpha)

    def local(first, count, triangles, sm, normal):
        ring = list(range(first, first + count))
        vis = outline_visibility(ring)
        for a, b, c in triangles:
            s.face(first + a, first + b, first + c, vis, sm, normal)

    def fan(apex, over):
        return [(apex, over[i], over[i + 1]) for i in range(len(over) - 1)]

    up, down = (0.0, 1.0, 0.0), (0.0, -1.0, 0.0)
    local(72, 12, [(11, 10, 0), (0, 10, 1), (4, 3, 5), (5, 3, 6), (6, 3, 7), (7, 3, 8), (3, 2, 8), (2, 1, 8),
                   (8, 1, 9), (1, 10, 9)], 1, up)
    local(84, 12, fan(10, [11, 0, 1, 2, 3, 4, 5]) + [(5, 6, 7), (5, 7, 8), (5, 8, 9), (10, 5, 9)], 1, down)
    local(144, 16, [(14, 15, 0), (1, 2, 12), (1, 12, 13), (0, 1, 13), (14, 0, 13)], 1, d(210))
    local(160, 16, [(14, 15, 0), (6, 7, 8), (5, 6, 8), (5, 8, 9), (4, 5, 9), (4, 9, 10), (3, 4, 10), (3, 10, 11),
                    (2, 3, 11), (2, 11, 12), (1, 2, 12), (1, 12, 13), (0, 1, 13), (14, 0, 13)], 1, d(270))
    local(176, 16, [(6, 7, 8), (9, 4, 5), (8, 9, 5), (6, 8, 5), (0, 13, 14), (14, 15, 0)], 1, d(330))
    local(176, 16, fan(0, [1, 2, 3, 4, 9, 10, 11, 12, 13]), 0, d(330))
    local(144, 16, fan(2, list(range(3, 13))), 0, d(210))
    local(96, 16, fan(12, [11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13]), 0, d(30))
    for theta in (90, 150):
        local(lens_first[theta], 16, fan(3, list(range(4, 16)) + [0, 1, 2]), 0, d(theta))
    assert len(s.faces) == 104

    def corner_normal(A, lv):
        return add(d(A), mul(Y, lv))

    every = lambda u, v: True  # noqa: E731
    for A in (300, 0, 60, 120, 180, 240):
        s.face(body[("R-", A, 1)], body[("R+", A, 1)], body[("E", A, 1)], every, 0, corner_normal(A, 1))
    for A in corners:
        s.face(body[("R-", A, -1)], body[("E", A, -1)], body[("R+", A, -1)], every, 0, corner_normal(A, -1))
    for theta in (150, 210, 270, 330, 30, 90):
        A = (theta - 30) % 360
        B = (A + 60) % 360
        o = [body[("E", A, 1)], body[("R+", A, 1)], body[("R-", B, 1)], body[("E", B, 1)], body[("E", B, -1)],
             body[("R-", B, -1)], body[("R+", A, -1)], body[("E", A, -1)]]
        vis = outline_visibility(o)
        order = o[1:] + o[:1] if theta == 150 else o
        for i in range(1, 7):
            s.face(order[0], order[i], order[i + 1], vis, 0, d(theta))
    assert len(s.faces) == 152
    return s


# ---------------------------------------------------------------------------------------------------------------
# Cube-map icon


def build_cube():
    s = Shape("cube", 208)
    c = (-0.19388, 0.0, 0.0)
    axes = {"+X": (1.0, 0.0, 0.0), "-X": (-1.0, 0.0, 0.0), "+Y": (0.0, 1.0, 0.0), "-Y": (0.0, -1.0, 0.0),
            "+Z": (0.0, 0.0, 1.0), "-Z": (0.0, 0.0, -1.0)}

    def frame(n):
        """Two in-plane axes (u, v) with u x v = n, so that u -> v runs counter-clockwise seen from outside."""
        helper = (0.0, 0.0, 1.0) if abs(n[2]) < 0.5 else (1.0, 0.0, 0.0)
        u = unit(cross(helper, n))
        return u, cross(n, u)

    def square(n, distance, half):
        """The square's corners counter-clockwise seen from outside."""
        u, v = frame(n)
        centre = add(c, mul(n, distance))
        return [add(centre, add(mul(u, half * su), mul(v, half * sv))) for su, sv in ((1, 1), (-1, 1), (-1, -1), (1, -1))]

    def key(point):
        return tuple(round(x, 6) for x in point)

    slots = {}

    def slot(point):
        k = key(point)
        if k not in slots:
            slots[k] = len(slots)
            s.verts[slots[k]] = point
        return slots[k]

    sides = ("-Y", "+X", "+Y", "-X", "+Z", "-Z")
    faces = []  # (points, visible edges as point-key pairs, expected normal)
    for name in sides:
        n = axes[name]
        cube = square(n, 7.5, 7.5)
        hole = square(n, 7.5, 2.5)
        rim = square(n, 9.5, 4.5)
        visible = set()
        for ring in (cube, hole, rim):
            visible |= {frozenset((key(ring[i]), key(ring[(i + 1) % 4]))) for i in range(4)}
        visible |= {frozenset((key(hole[i]), key(rim[i]))) for i in range(4)}
        hood, band = [], []
        for i in range(4):
            j = (i + 1) % 4
            away = unit(sub(mul(add(hole[i], hole[j]), 0.5), add(c, mul(n, 7.5))))
            hood += [((hole[i], hole[j], rim[j]), away), ((hole[i], rim[j], rim[i]), away)]
            band += [((cube[i], cube[j], hole[j]), n), ((cube[i], hole[j], hole[i]), n)]
        for tri, normal in hood + band:
            faces.append((name, tri, visible, normal))
    for name, tri, _, _ in faces:
        for point in tri:
            slot(point)
    assert len(slots) == 56
    second = key(add(c, (-7.5, -2.5, -2.5)))
    s.verts[56] = s.verts[slots[second]]
    for extra in range(57, 112):
        s.verts[extra] = s.verts[extra - 57]

    lenses = [("+Z", (-1.48183, 1.48183, 0.0), (-1.93611, 0.80196, 0.0), "A", (0.0, 0.0, 1.0)),
              ("-Z", (0.80196, 1.93611, 0.0), (0.0, 2.09563, 0.0), "B", (0.0, 0.0, 1.0)),
              ("+X", (0.0, 1.48183, 1.48183), (0.0, 0.80196, 1.93611), "C", (1.0, 0.0, 0.0)),
              ("-X", (0.0, 1.48183, -1.48183), (0.0, 0.80196, -1.93611), "D", (-1.0, 0.0, 0.0)),
              ("-Y", (1.48183, 0.0, 1.48183), (0.80196, 0.0, 1.93611), "C", (0.0, -1.0, 0.0)),
              ("+Y", (1.48183, 0.0, -1.48183), (0.80196, 0.0, -1.93611), "D", (0.0, 1.0, 0.0))]
    patterns = {
        "A": [(11, 12, 13), (10, 11, 13), (9, 10, 13), (8, 9, 13), (7, 8, 13), (6, 7, 13), (5, 6, 13), (4, 5, 13),
              (3, 4, 13), (2, 3, 13), (1, 2, 13), (0, 1, 13), (15, 0, 13), (15, 13, 14)],
        "B": [(2, 3, 4), (2, 4, 5), (2, 5, 6), (2, 6, 7), (2, 7, 8), (2, 8, 9), (2, 9, 10), (2, 10, 11), (2, 11, 12),
              (2, 12, 13), (2, 13, 14), (2, 14, 15), (1, 2, 15), (0, 1, 15)],
        "C": [(13, 14, 15), (13, 15, 0), (12, 13, 0), (12, 0, 1), (11, 12, 1), (11, 1, 2), (10, 11, 2), (10, 2, 3),
              (9, 10, 3), (9, 3, 4), (8, 9, 4), (8, 4, 5), (7, 8, 5), (7, 5, 6)],
        "D": [(13, 14, 15), (5, 6, 7), (4, 5, 7), (4, 7, 8), (3, 4, 8), (3, 8, 9), (2, 3, 9), (2, 9, 10), (2, 10, 11),
              (1, 2, 11), (1, 11, 12), (0, 1, 12), (15, 0, 12), (15, 12, 13)],
    }
    for li, (name, first, second_offset, pattern, normal) in enumerate(lenses):
        centre = add(c, mul(axes[name], 7.5))
        u = unit(first)
        w = unit(sub(second_offset, mul(u, dot(second_offset, u))))
        base = 112 + 16 * li
        for k in range(16):
            a = math.radians(22.5 * k)
            s.verts[base + k] = add(centre, mul(add(mul(u, math.cos(a)), mul(w, math.sin(a))), 2.09563))
        vis = outline_visibility(list(range(base, base + 16)))
        for a, b, cc in patterns[pattern]:
            s.face(base + a, base + b, base + cc, vis, 1, normal)

    second_used = False
    for name, tri, visible, normal in faces:
        ids = [slots[key(q)] for q in tri]
        if name == "-X" and not second_used and second in [key(q) for q in tri]:
            ids[[key(q) for q in tri].index(second)] = 56
            second_used = True
        keys = {i: key(q) for i, q in zip(ids, tri)}
        s.face(*ids, lambda x, y, keys=keys, visible=visible: frozenset((keys[x], keys[y])) in visible, 0, normal)
    assert len(s.faces) == 180 and second_used
    return s


# ---------------------------------------------------------------------------------------------------------------
# Output


def number(value):
    if abs(value) < 1e-5:
        value = 0.0  # a residue of the rules' arithmetic where they give an exact zero
    # Six significant digits, halves rounded away from zero as the decimal form of the rule reads.
    text = format(Decimal(repr(value)).normalize(Context(prec=6, rounding=ROUND_HALF_UP)), "f")
    if "." not in text:
        text += ".0"
    return text + "f"


def emit(shape, function):
    lines = [f"void {function}(const float scale, Mesh& mesh) {{",
             f"    beginIcon(mesh, {len(shape.verts)}, {len(shape.faces)});"]
    for i, v in enumerate(shape.verts):
        lines.append(f"    setIconVert(mesh, scale, {i}, {number(v[0])}, {number(v[1])}, {number(v[2])});")
    for k, (a, b, c, flags, sm) in enumerate(shape.faces):
        lines.append(f"    setIconFace(mesh, {k}, {a}, {b}, {c}, {int(flags[0])}, {int(flags[1])}, {int(flags[2])}, {sm});")
    lines += ["    endIcon(mesh);", "}", ""]
    return lines


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    out = ["// The camera's viewport icons, written by generate_camera_gizmos.py from the shapes' rules.",
           "// Do not edit: change the generator and run it again (a test compares the two).",
           "// clang-format off", "",
           '#include "VantorMaxUtils/Camera/CameraGizmo.h"', '#include "VantorMaxUtils/Camera/CameraGizmoConstruction.h"', "",
           "namespace Tulmar::Vantor {", ""]
    for build, function in ((build_default, "buildCameraGizmoDefault"), (build_spherical, "buildCameraGizmoShape2"),
                            (build_cylindrical, "buildCameraGizmoShape3"), (build_cube, "buildCameraGizmoShape4")):
        out += emit(build(), function)
    out += ["} // namespace Tulmar::Vantor", ""]
    text = "\n".join(out)
    with open(sys.argv[1], "w", newline="\n") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
