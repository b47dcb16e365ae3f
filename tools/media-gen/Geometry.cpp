/*
 * Builds triangle meshes from simple solids, grouped into one part per material. Each add method
 * appends its vertices and then indices offset by the vertex count at its start, so solids can be
 * added to the same part in turn without disturbing each other. Triangles run counter-clockwise
 * seen from outside, which holds only when the lower bounds are passed before the upper ones.
 * Vertices are duplicated where normals or texture coordinates differ.
 */
#include "tools/media-gen/Geometry.h"

#include <cmath>
#include <limits>

namespace vandu::media {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

// The order of the operands sets the direction: x cross y is +z, and swapping them flips it. The
// face normals below depend on this.
Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

Vec3 normalised(Vec3 v) {
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A zero vector yields +y instead of dividing by zero, so a degenerate face still gets a unit
    // normal.
    return length > 0 ? v * (1.0 / length) : Vec3{0, 1, 0};
}

void Part::addQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, double uMax, double vMax) {
    // The normal comes from a, b and c alone, so d has to lie in their plane. All four corners
    // share it, which gives flat shading.
    const Vec3 n = normalised(cross(b - a, c - a));
    const auto base = static_cast<unsigned>(vertices.size());
    // The edge a-b gets the largest v and d-c gets v = 0, so v falls from the first edge to the
    // opposite one.
    vertices.push_back({a, n, 0, vMax});
    vertices.push_back({b, n, uMax, vMax});
    vertices.push_back({c, n, uMax, 0});
    vertices.push_back({d, n, 0, 0});
    // Splits the quad along a-c. With 8 vertices already present this adds 8, 9, 10 and 8, 10, 11.
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void Part::addTriangle(Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 n = normalised(cross(b - a, c - a));
    const auto base = static_cast<unsigned>(vertices.size());
    vertices.push_back({a, n, 0, 1});
    vertices.push_back({b, n, 1, 1});
    vertices.push_back({c, n, 0.5, 0});
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

void Part::addBox(Vec3 lo, Vec3 hi, double texelSize) {
    const double sx = hi.x - lo.x, sy = hi.y - lo.y, sz = hi.z - lo.z;
    // An edge of length 10 with a texel size of 4 gets 2.5 repeats; a size of 0 gives exactly one.
    auto reps = [texelSize](double length) { return texelSize > 0 ? length / texelSize : 1.0; };
    // +z, -z, +x, -x, +y, -y faces, each counter-clockwise seen from outside.
    addQuad({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, reps(sx), reps(sy));
    addQuad({hi.x, lo.y, lo.z}, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, reps(sx), reps(sy));
    addQuad({hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, reps(sz), reps(sy));
    addQuad({lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, reps(sz), reps(sy));
    addQuad({lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, reps(sx), reps(sz));
    addQuad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, reps(sx), reps(sz));
}

// The x extent comes from x0 and x1 alone; centre.x has no effect. x0 must be below x1 for the
// faces to point outwards.
void Part::addCylinderX(double x0, double x1, double radius, Vec3 centre, int segments) {
    // Angle 0 points to +y and grows towards +z.
    auto ring = [&](int i, double x) {
        const double a = 2 * kPi * i / segments;
        return Vec3{x, centre.y + radius * std::cos(a), centre.z + radius * std::sin(a)};
    };
    for (int i = 0; i < segments; ++i) {
        const double a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
        const auto base = static_cast<unsigned>(vertices.size());
        // Normals point straight out from the axis at each edge, so neighbouring quads agree along
        // their common edge and shade as a smooth curve.
        const Vec3 n0{0, std::cos(a0), std::sin(a0)}, n1{0, std::cos(a1), std::sin(a1)};
        // The last quad ends at u = 1 rather than returning to 0, which would squeeze the whole
        // texture backwards into it.
        const double u0 = static_cast<double>(i) / segments, u1 = static_cast<double>(i + 1) / segments;
        vertices.push_back({ring(i, x0), n0, u0, 1});
        vertices.push_back({ring(i + 1, x0), n1, u1, 1});
        vertices.push_back({ring(i + 1, x1), n1, u1, 0});
        vertices.push_back({ring(i, x1), n0, u0, 0});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    for (const double x : {x0, x1}) {
        const Vec3 n{x == x1 ? 1.0 : -1.0, 0, 0};
        // The caps need vertices of their own because their normals point along the axis, which
        // keeps the rim sharp.
        const auto base = static_cast<unsigned>(vertices.size());
        vertices.push_back({{x, centre.y, centre.z}, n, 0.5, 0.5});
        // The first rim point is repeated at the end so that p + 1 is valid for the last triangle.
        // With base 100 and 8 segments the rim is 101 to 109 and the last triangle uses 100, 108
        // and 109.
        for (int i = 0; i <= segments; ++i) {
            const double a = 2 * kPi * i / segments;
            vertices.push_back({ring(i, x), n, 0.5 + 0.5 * std::cos(a), 0.5 + 0.5 * std::sin(a)});
        }
        for (int i = 0; i < segments; ++i) {
            const unsigned p = base + 1 + static_cast<unsigned>(i);
            // The two caps face opposite ways, so their triangles need opposite order.
            if (n.x > 0)
                indices.insert(indices.end(), {base, p, p + 1});
            else
                indices.insert(indices.end(), {base, p + 1, p});
        }
    }
}

// centre.y has no effect, since y0 and y1 fix the height. y0 must be below y1: equal values divide
// by zero in the slope, and swapped ones turn the faces inwards.
void Part::addCylinderY(double y0, double y1, double radius0, double radius1, Vec3 centre, int segments) {
    auto point = [&](int i, double y, double r) {
        const double a = 2 * kPi * i / segments;
        return Vec3{centre.x + r * std::cos(a), y, centre.z + r * std::sin(a)};
    };
    // The y part of the side normal for an outward part of 1, which makes it perpendicular to the
    // slanted side. Radii 3 and 1 over a height of 4 give 0.5; equal radii give 0.
    const double slope = (radius0 - radius1) / (y1 - y0);
    for (int i = 0; i < segments; ++i) {
        const auto base = static_cast<unsigned>(vertices.size());
        auto normal = [&](int k) {
            const double a = 2 * kPi * k / segments;
            return normalised({std::cos(a), slope, std::sin(a)});
        };
        const double u0 = static_cast<double>(i) / segments, u1 = static_cast<double>(i + 1) / segments;
        vertices.push_back({point(i, y0, radius0), normal(i), u0, 1});
        vertices.push_back({point(i + 1, y0, radius0), normal(i + 1), u1, 1});
        vertices.push_back({point(i + 1, y1, radius1), normal(i + 1), u1, 0});
        vertices.push_back({point(i, y1, radius1), normal(i), u0, 0});
        // The order is the reverse of addCylinderX because the angle here runs from +x to +z,
        // which turns the other way about the axis. With radius1 = 0 the second triangle shrinks
        // to nothing at the tip.
        indices.insert(indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    for (const bool top : {false, true}) {
        const double r = top ? radius1 : radius0;
        // A cone's tip has no cap to close.
        if (r <= 0) continue;
        const double y = top ? y1 : y0;
        const Vec3 n{0, top ? 1.0 : -1.0, 0};
        const auto base = static_cast<unsigned>(vertices.size());
        vertices.push_back({{centre.x, y, centre.z}, n, 0.5, 0.5});
        for (int i = 0; i <= segments; ++i) {
            const double a = 2 * kPi * i / segments;
            vertices.push_back({point(i, y, r), n, 0.5 + 0.5 * std::cos(a), 0.5 + 0.5 * std::sin(a)});
        }
        for (int i = 0; i < segments; ++i) {
            const unsigned p = base + 1 + static_cast<unsigned>(i);
            if (top)
                indices.insert(indices.end(), {base, p + 1, p});
            else
                indices.insert(indices.end(), {base, p, p + 1});
        }
    }
}

void Part::addSphere(Vec3 centre, double radius, int rings, int segments) {
    const auto base = static_cast<unsigned>(vertices.size());
    for (int r = 0; r <= rings; ++r) {
        const double polar = kPi * r / rings;
        // Each ring repeats its first point with u = 1 so that the texture closes at the seam. The
        // poles are full rings of coinciding points, each with its own u.
        for (int s = 0; s <= segments; ++s) {
            const double azimuth = 2 * kPi * s / segments;
            const Vec3 n{std::sin(polar) * std::cos(azimuth), std::cos(polar), std::sin(polar) * std::sin(azimuth)};
            vertices.push_back({centre + n * radius, n, static_cast<double>(s) / segments,
                                static_cast<double>(r) / rings});
        }
    }
    const unsigned stride = static_cast<unsigned>(segments) + 1;
    for (unsigned r = 0; r < static_cast<unsigned>(rings); ++r) {
        for (unsigned s = 0; s < static_cast<unsigned>(segments); ++s) {
            // a is a grid point and b the one below it in the next ring. With 8 segments the
            // stride is 9, so r = 1 and s = 2 give base + 11 and base + 20.
            const unsigned a = base + r * stride + s, b = a + stride;
            indices.insert(indices.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    }
}

// The torus is centred on the origin. majorRadius reaches the middle of the tube, so the outer
// edge lies at majorRadius + minorRadius.
void Part::addTorusZ(double majorRadius, double minorRadius, int rings, int sides) {
    const auto base = static_cast<unsigned>(vertices.size());
    for (int r = 0; r <= rings; ++r) {
        const double a = 2 * kPi * r / rings;
        const Vec3 axis{std::cos(a), std::sin(a), 0};
        for (int s = 0; s <= sides; ++s) {
            const double b = 2 * kPi * s / sides;
            // The tube's circle lies in the plane of the outward direction and z, so this is both
            // the unit normal and the offset direction from the tube's middle.
            const Vec3 n = axis * std::cos(b) + Vec3{0, 0, std::sin(b)};
            vertices.push_back({axis * majorRadius + n * minorRadius, n, static_cast<double>(r) / rings,
                                static_cast<double>(s) / sides});
        }
    }
    const unsigned stride = static_cast<unsigned>(sides) + 1;
    for (unsigned r = 0; r < static_cast<unsigned>(rings); ++r) {
        for (unsigned s = 0; s < static_cast<unsigned>(sides); ++s) {
            const unsigned a = base + r * stride + s, b = a + stride;
            indices.insert(indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    }
}

Part& Model::part(const std::string& material) {
    for (Part& p : parts)
        if (p.material == material) return p;
    // Adding a part can move the vector's storage, so a reference from an earlier call must not be
    // used after a call that creates a new material.
    parts.push_back(Part{material, {}, {}});
    return parts.back();
}

void Model::bounds(Vec3& lo, Vec3& hi) const {
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Starting from infinities lets the first vertex set both corners. A model without vertices
    // leaves lo at +infinity and hi at -infinity, which callers must expect.
    lo = {inf, inf, inf};
    hi = {-inf, -inf, -inf};
    for (const Part& p : parts) {
        for (const Vertex& v : p.vertices) {
            lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
            hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
        }
    }
}

}  // namespace vandu::media
