#include "tools/media-gen/Models.h"

namespace vandu::media {

Model crateModel() {
    Model m;
    m.part("Vandu/Obstacle/Crate").addBox({-10, -10, -10}, {10, 10, 10});
    return m;
}

Model ballModel() {
    Model m;
    m.part("Vandu/Obstacle/Ball").addSphere({0, 0, 0}, 6, 16, 32);
    return m;
}

Model rampModel() {
    // A ramp a robot can drive over: up along +z, a flat top, down again.
    const double w = 20, h = 8, foot = 40, shoulder = 10, tex = 20;
    Model m;
    Part& p = m.part("Vandu/Obstacle/Ramp");
    const Vec3 a{-w, 0, -foot}, b{w, 0, -foot}, c{w, h, -shoulder}, d{-w, h, -shoulder};
    const Vec3 e{-w, h, shoulder}, f{w, h, shoulder}, g{w, 0, foot}, k{-w, 0, foot};
    const double slope = 32.0 / tex;  // length of a slope, about sqrt(30^2 + 8^2)
    p.addQuad(b, a, d, c, 2 * w / tex, slope);
    p.addQuad(c, d, e, f, 2 * w / tex, 2 * shoulder / tex);
    p.addQuad(f, e, k, g, 2 * w / tex, slope);
    p.addQuad(g, k, a, b, 2 * w / tex, 2 * foot / tex);  // underside
    // The two side faces, each a fan over the trapezoid's corners.
    for (const double x : {-w, w}) {
        const Vec3 s0{x, 0, -foot}, s1{x, h, -shoulder}, s2{x, h, shoulder}, s3{x, 0, foot};
        if (x > 0) {
            p.addTriangle(s0, s1, s2);
            p.addTriangle(s0, s2, s3);
        } else {
            p.addTriangle(s0, s2, s1);
            p.addTriangle(s0, s3, s2);
        }
    }
    return m;
}

}  // namespace vandu::media
