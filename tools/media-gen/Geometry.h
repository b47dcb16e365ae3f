#pragma once

#include <string>
#include <vector>

namespace vandu::media {

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
Vec3 cross(Vec3 a, Vec3 b);
Vec3 normalised(Vec3 v);

struct Vertex {
    Vec3 position;
    Vec3 normal;
    double u = 0, v = 0;
};

// One sub-mesh: an indexed triangle list drawn with one material.
struct Part {
    std::string material;
    std::vector<Vertex> vertices;
    std::vector<unsigned> indices;

    // Appends a planar quad a-b-c-d (counter-clockwise seen from the front) with
    // texture coordinates spanning (0,0)-(uMax,vMax).
    void addQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, double uMax = 1, double vMax = 1);
    void addTriangle(Vec3 a, Vec3 b, Vec3 c);
    // Axis-aligned box; texture coordinates repeat once per `texelSize` units
    // (0 stretches one copy of the texture over each face).
    void addBox(Vec3 min, Vec3 max, double texelSize = 0);
    // Cylinder whose axis runs along x from x0 to x1, with closed ends.
    void addCylinderX(double x0, double x1, double radius, Vec3 centre, int segments);
    // Cylinder along y, base at y0, closed ends; radius1 at y1 (0 makes a cone).
    void addCylinderY(double y0, double y1, double radius0, double radius1, Vec3 centre, int segments);
    void addSphere(Vec3 centre, double radius, int rings, int segments);
    // Torus around the z axis (ring in the x-y plane).
    void addTorusZ(double majorRadius, double minorRadius, int rings, int sides);
};

// A mesh: named parts in sub-mesh order.
struct Model {
    std::vector<Part> parts;

    Part& part(const std::string& material);
    void bounds(Vec3& min, Vec3& max) const;
};

}  // namespace vandu::media
