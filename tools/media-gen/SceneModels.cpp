#include "tools/media-gen/Models.h"

namespace vandu::media {

Model robotModel() {
    Model m;
    // Sub-mesh order is part of the contract with the scenes: index 3 is the shell.
    for (const char* material : {"Vandu/Robot/Frame", "Vandu/Robot/Base", "Vandu/Robot/Display", "Vandu/Robot/Shell",
                                 "Vandu/Robot/Panel", "Vandu/Robot/Buttons", "Vandu/Robot/Bumper"})
        m.parts.push_back(Part{material, {}, {}});
    Part& frame = m.parts[0];
    Part& base = m.parts[1];
    Part& display = m.parts[2];
    Part& shell = m.parts[3];
    Part& panel = m.parts[4];
    Part& buttons = m.parts[5];
    Part& bumper = m.parts[6];

    // The brick follows the chassis hull box (8 x 4.96 x 12.6 around (0, 1.1, -1.9275)
    // on the body, that is 0.5 lower here).
    const double front = 4.3725, back = -8.2275, bottom = -1.88, top = 3.08;
    base.addBox({-4, bottom, back}, {4, -0.9, front});
    shell.addBox({-4, -0.9, back}, {4, top, front});
    panel.addBox({-2.6, top, -6.4}, {2.6, top + 0.04, 2.2});
    display.addBox({-1.9, top + 0.04, -3.6}, {1.9, top + 0.08, -1.2});
    // Four push buttons around the display and the six connector pads.
    for (const double x : {-1.8, -0.6, 0.6, 1.8}) buttons.addBox({x - 0.45, top + 0.04, -5.8}, {x + 0.45, top + 0.4, -4.6});
    for (const double x : {-2.6, 0.0, 2.6}) {
        buttons.addBox({x - 1.0, top, 2.9}, {x + 1.0, top + 0.3, 4.1});
        buttons.addBox({x - 1.0, top, -8.0}, {x + 1.0, top + 0.3, -6.8});
    }

    // Chassis frame under the brick carrying the axles at the wheel positions
    // (wheel centres at y -2.5 on the body, x +-6.5, z 2.5 and -6).
    const double axleY = -3.0;
    frame.addBox({-5.2, -2.4, -7.5}, {5.2, bottom, 3.5});
    for (const double side : {-1.0, 1.0}) {
        frame.addBox({side > 0 ? 4.0 : -5.2, axleY - 0.6, -7.5}, {side > 0 ? 5.2 : -4.0, -2.4, 3.5});
        for (const double z : {2.5, -6.0}) {
            const double x0 = side > 0 ? 5.2 : -5.6, x1 = side > 0 ? 5.6 : -5.2;
            frame.addCylinderX(x0, x1, 0.35, {0, axleY, z}, 12);
        }
    }

    // Bumpers in front of the brick, over the touch-sensing boxes
    // (7.49 x 0.8 x 4.249 at (+-5.362, 0.9, 6.2955) on the body).
    for (const double x : {-5.362, 5.362}) bumper.addBox({x - 3.745, 0.0, 4.171}, {x + 3.745, 0.8, 8.42});
    return m;
}

Model wheelModel() {
    Model m;
    m.part("Vandu/Wheel/Tyre").addCylinderX(-1.0, 1.0, 2.5, {}, 32);
    Part& hub = m.part("Vandu/Wheel/Hub");
    hub.addCylinderX(-1.02, 1.02, 1.3, {}, 24);
    // Two spokes make the wheel's turning visible.
    hub.addBox({-1.04, -2.0, -0.25}, {1.04, 2.0, 0.25});
    hub.addBox({-1.04, -0.25, -2.0}, {1.04, 0.25, 2.0});
    return m;
}

Model markerModel() {
    Model m;
    Part& p = m.part("Vandu/Marker");
    p.addCylinderY(0, 60, 0, 40, {}, 32);
    p.addCylinderY(60, 140, 14, 14, {}, 24);
    return m;
}

Model selectionRingModel() {
    Model m;
    m.part("Vandu/SelectionRing").addTorusZ(0.8, 0.12, 64, 12);
    return m;
}

}  // namespace vandu::media
