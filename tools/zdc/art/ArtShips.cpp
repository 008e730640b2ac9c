// The ship designs: the player's fighter and the enemy craft, each a hull
// of parts in pixels (x from the centre line, y from the top). Sizes include
// the one-pixel outline.
#include <cmath>
#include <functional>
#include <map>

#include "art/ArtGameplay.h"

using namespace hullmat;

namespace {

// The player's fighter: a cyan dart with swept grey wings, gun pods at the
// wing roots and a single engine, as on the title screen.
void Player(Hull& h) {
    h.width = 32;
    h.height = 27;
    int wing = h.AddMaterial(Metal(0x6A7A98));
    int body = h.AddMaterial(Metal(0x1C88C0));
    int trim = h.AddMaterial(Metal(0x3FD8FF));
    int dark = h.AddMaterial(Metal(0x2A3450));
    int glass = h.AddMaterial(Glass(0x3A78C8));
    int light = h.AddMaterial(Glow(0xFFFFFF, 0x3FD8FF));
    int hot = h.AddMaterial(Glow(0xFFE080, 0xFF9020));
    // Swept wings and their tips.
    h.Poly(wing, {{2, 9}, {13, 17}, {15, 21}, {15, 24}, {11, 24}, {4, 21}}, 0, 2.0f, 1.5f, true);
    h.Poly(dark, {{10, 21}, {15, 22}, {15, 24}, {11, 24}}, 0.5f, 1.0f, 0.5f, true);
    // Gun pods under the wings, where the twin shot leaves.
    h.Line(dark, {{9.5f, 12}, {9.5f, 21}}, 1.4f, 1.0f, true);
    h.Line(wing, {{9.5f, 11}, {9.5f, 14}}, 0.9f, 1.8f, true);
    // Accent stripe along each wing.
    h.Line(trim, {{5, 15.5f}, {12.5f, 20.5f}}, 0.55f, 1.6f, true);
    // Fuselage.
    h.Poly(body,
           {{0, 1},
            {2.6f, 5},
            {4.2f, 12},
            {5.4f, 19},
            {4.6f, 25},
            {-4.6f, 25},
            {-5.4f, 19},
            {-4.2f, 12},
            {-2.6f, 5}},
           1.0f, 3.0f, 2.6f);
    // Intakes beside the cockpit.
    h.Oval(dark, 4.4f, 17, 1.5f, 3.6f, 2.2f, 1.0f, true, true);
    // Spine and canopy.
    h.Line(trim, {{0, 4}, {0, 8}}, 0.7f, 3.2f);
    h.Oval(glass, 0, 11.5f, 2.2f, 4.2f, 3.4f, 1.6f);
    // Engine block and nozzle.
    h.Poly(dark, {{3.4f, 20}, {3.8f, 25.5f}, {-3.8f, 25.5f}, {-3.4f, 20}}, 2.6f, 1.2f, 0.8f);
    h.Oval(hot, 0, 24.6f, 2.2f, 1.1f, 3.5f, 0.5f);
    // Wing-tip lights.
    h.Oval(light, 13.6f, 22.8f, 0.9f, 0.9f, 1.5f, 0.5f, true, true);
}

// Dart: the commonest fighter, a red arrowhead with a single eye.
void DartIn(Hull& h, uint32_t body, uint32_t trim, uint32_t lens) {
    h.width = 20;
    h.height = 20;
    int hull = h.AddMaterial(Metal(body));
    int dark = h.AddMaterial(Metal(trim));
    int eye = h.AddMaterial(Glow(0xFFF0A0, lens));
    h.Poly(hull,
           {{0, 18.5f},
            {8.5f, 3},
            {8.5f, 1.5f},
            {4, 4},
            {0, 1.5f},
            {-4, 4},
            {-8.5f, 1.5f},
            {-8.5f, 3}},
           0, 2.5f, 2.0f);
    h.Poly(dark, {{0, 14}, {3, 6}, {0, 4.5f}, {-3, 6}}, 1.5f, 1.5f, 1.2f);
    h.Oval(eye, 0, 8.5f, 1.5f, 2.0f, 3, 1);
    h.Line(dark, {{6.5f, 3}, {6.5f, 6.5f}}, 0.8f, 1.2f, true);
}

void Dart(Hull& h) {
    DartIn(h, 0xC83A30, 0x4A1C24, 0xFF8020);
}

// The veterans' dart: gunmetal with gold.
void EliteDart(Hull& h) {
    DartIn(h, 0x4A4A60, 0xD8A840, 0xFF3030);
}

// Wasp: an insect-like hunter with four wing blades and a striped body.
void Wasp(Hull& h) {
    h.width = 22;
    h.height = 20;
    int blade = h.AddMaterial(Metal(0x8A9A40));
    int body = h.AddMaterial(Metal(0xE0B020));
    int dark = h.AddMaterial(Metal(0x3A3418));
    int eye = h.AddMaterial(Glow(0xFFFFFF, 0xFF3040));
    h.Poly(blade, {{2, 14}, {10, 18}, {10.5f, 15}, {3, 11}}, 0, 1.5f, 1.0f, true);
    h.Poly(blade, {{2, 10}, {9.5f, 7}, {8.5f, 4.5f}, {2, 7.5f}}, 0, 1.5f, 1.0f, true);
    h.Oval(body, 0, 7.5f, 3.2f, 6.0f, 1.0f, 3.0f);
    h.Line(dark, {{-3, 9}, {3, 9}}, 0.6f, 3.5f);
    h.Line(dark, {{-2.6f, 5.5f}, {2.6f, 5.5f}}, 0.6f, 3.2f);
    h.Oval(body, 0, 15, 3.4f, 3.4f, 1.5f, 2.5f);
    h.Oval(eye, 1.6f, 15.4f, 1.0f, 1.3f, 3.5f, 0.5f, true, true);
    h.Line(dark, {{0, 1}, {0, 2}}, 0.8f, 2.0f);
}

// Beetle: a round armoured shell that takes punishment; guns in its jaws.
void Beetle(Hull& h) {
    h.width = 26;
    h.height = 24;
    int shell = h.AddMaterial(Metal(0x7A3C9C));
    int under = h.AddMaterial(Metal(0x2E1E40));
    int seam = h.AddMaterial(Metal(0x1A1228));
    int eye = h.AddMaterial(Glow(0xE0FFFF, 0x30E0A0));
    h.Poly(under, {{4, 16}, {9, 21}, {6, 22.5f}, {2, 19}}, 0, 1.0f, 1.0f, true);
    h.Oval(under, 0, 12, 11.5f, 10, 0, 2.0f);
    h.Oval(shell, 0, 10.5f, 11, 9.0f, 1.0f, 5.0f);
    h.Line(seam, {{0, 2}, {0, 19}}, 0.6f, 6.5f);
    h.Oval(shell, 0, 4, 5, 3, 4.0f, 1.5f);
    h.Oval(eye, 2.6f, 17.8f, 1.3f, 1.3f, 3.0f, 0.5f, true, true);
}

// Lancer: a long bronze needle that dives at the player.
void Lancer(Hull& h) {
    h.width = 16;
    h.height = 28;
    int hull = h.AddMaterial(Metal(0xD08A30));
    int dark = h.AddMaterial(Metal(0x4A2A14));
    int eye = h.AddMaterial(Glow(0xFFFFFF, 0x40FF90));
    h.Poly(dark, {{1.5f, 4}, {6.5f, 1.5f}, {6.5f, 6}, {2, 10}}, 0, 1.2f, 1.0f, true);
    h.Poly(hull,
           {{0, 26.5f}, {2.6f, 18}, {3.2f, 6}, {2, 1.5f}, {-2, 1.5f}, {-3.2f, 6}, {-2.6f, 18}}, 1,
           2.2f, 2.2f);
    h.Poly(hull, {{2.5f, 12}, {6.5f, 17}, {6.5f, 19}, {2.4f, 17}}, 0.5f, 1.2f, 1.0f, true);
    h.Line(dark, {{0, 6}, {0, 20}}, 0.6f, 3.0f);
    h.Oval(eye, 0, 21.5f, 1.0f, 1.6f, 3.2f, 0.5f);
}

// Hornet: a magenta chaser with forward claws and a glowing abdomen.
void Hornet(Hull& h) {
    h.width = 24;
    h.height = 24;
    int hull = h.AddMaterial(Metal(0xC040A0));
    int dark = h.AddMaterial(Metal(0x40183A));
    int claw = h.AddMaterial(Metal(0xE8D0E0));
    int glow = h.AddMaterial(Glow(0xFFF0FF, 0xFF50C0));
    h.Poly(dark, {{2, 4}, {10.5f, 6}, {10.5f, 11}, {4, 12}}, 0, 1.5f, 1.0f, true);
    h.Poly(claw, {{3, 15}, {7.5f, 17}, {8, 22.5f}, {6, 19.5f}, {2.5f, 18}}, 0.5f, 1.2f, 1.2f, true);
    h.Oval(glow, 0, 5.5f, 3.2f, 4.2f, 0.5f, 1);
    h.Oval(hull, 0, 13, 5.5f, 6.5f, 1.0f, 3.5f);
    h.Line(dark, {{-4.5f, 11}, {4.5f, 11}}, 0.6f, 4.5f);
    h.Oval(dark, 2.4f, 16.5f, 1.4f, 1.4f, 4.0f, 0.6f, true, true);
    h.Oval(glow, 2.4f, 16.5f, 0.7f, 0.7f, 4.6f, 0.4f, true, true);
}

// Manta: a wide crimson ray that brakes mid-screen and veers away.
void Manta(Hull& h) {
    h.width = 38;
    h.height = 22;
    int hull = h.AddMaterial(Metal(0x9A3A6A));
    int dark = h.AddMaterial(Metal(0x3A1428));
    int trim = h.AddMaterial(Metal(0xE8A0C0));
    int eye = h.AddMaterial(Glow(0xFFF6C0, 0xFFA020));
    h.Poly(hull,
           {{0, 2},
            {7, 4},
            {17.5f, 12},
            {17.5f, 15},
            {12, 14},
            {6, 17},
            {0, 20.5f},
            {-6, 17},
            {-12, 14},
            {-17.5f, 15},
            {-17.5f, 12},
            {-7, 4}},
           0, 3.0f, 2.2f);
    h.Poly(dark, {{0, 5}, {5, 8}, {4, 16}, {0, 18}, {-4, 16}, {-5, 8}}, 1.5f, 2.0f, 1.8f);
    h.Line(trim, {{7, 8}, {15.5f, 13}}, 0.55f, 2.0f, true);
    h.Oval(eye, 0, 11, 1.8f, 2.4f, 3.5f, 0.6f);
    h.Oval(eye, 10.5f, 13.2f, 0.8f, 0.8f, 2.0f, 0.4f, true, true);
}

// Scarab: a green and gold beetle that swoops and turns.
void Scarab(Hull& h) {
    h.width = 28;
    h.height = 26;
    int shell = h.AddMaterial(Metal(0x4C9A3A));
    int gold = h.AddMaterial(Metal(0xE0B040));
    int dark = h.AddMaterial(Metal(0x183018));
    int eye = h.AddMaterial(Glow(0xFFFFFF, 0xFF4030));
    h.Poly(dark, {{3, 14}, {12.5f, 12}, {13, 18}, {6, 21}}, 0, 1.5f, 1.0f, true);
    h.Oval(gold, 0, 20, 5.5f, 4.5f, 0.5f, 2.5f);
    h.Poly(shell, {{0, 2}, {8, 4}, {11, 10}, {10, 18}, {4, 21}, {0, 19}}, 1.0f, 3.0f, 3.5f, true);
    h.Line(dark, {{0, 3}, {0, 19}}, 0.55f, 5.0f);
    h.Oval(gold, 5, 8, 1.6f, 1.6f, 4.0f, 0.8f, true, true);
    h.Oval(eye, 2.5f, 22.5f, 1.0f, 1.0f, 3.2f, 0.5f, true, true);
}

// Drone: a steel sphere with a single red lens that wanders the sky.
void Drone(Hull& h) {
    h.width = 20;
    h.height = 20;
    int steel = h.AddMaterial(Metal(0x9AA4B8));
    int dark = h.AddMaterial(Metal(0x303848));
    int lens = h.AddMaterial(Glass(0xFF3030));
    int glow = h.AddMaterial(Glow(0xFFFFFF, 0xFF6040));
    h.Line(dark, {{-8.5f, 10}, {8.5f, 10}}, 1.4f, 0);
    h.Line(dark, {{0, 1.5f}, {0, 18.5f}}, 1.4f, 0);
    h.Oval(steel, 0, 10, 6.5f, 6.5f, 1.0f, 5.0f);
    h.Oval(dark, 0, 11.5f, 3.2f, 3.0f, 4.0f, 1.0f);
    h.Oval(lens, 0, 11.5f, 2.2f, 2.1f, 5.0f, 1.2f);
    h.Oval(glow, 0, 12.2f, 0.8f, 0.8f, 6.0f, 0.5f);
}

// Serpent: an orange head that leads a chain of segments.
void SerpentHead(Hull& h) {
    h.width = 24;
    h.height = 24;
    int scale = h.AddMaterial(Metal(0xE07028));
    int dark = h.AddMaterial(Metal(0x4A200C));
    int jaw = h.AddMaterial(Metal(0xF0D8B0));
    int eye = h.AddMaterial(Glow(0xF0FFE0, 0x60FF40));
    h.Poly(jaw, {{2, 14}, {6.5f, 17}, {5.5f, 22.5f}, {3.5f, 19}, {1.5f, 18}}, 0, 1.2f, 1.0f, true);
    h.Poly(dark, {{4, 3}, {10.5f, 7}, {10.5f, 12}, {6, 11}}, 0, 1.2f, 1.0f, true);
    h.Oval(scale, 0, 10, 7.5f, 8.5f, 1.0f, 4.5f);
    h.Poly(dark, {{0, 3}, {2.5f, 7}, {0, 13}, {-2.5f, 7}}, 4.0f, 1.0f, 1.0f);
    h.Oval(eye, 3.8f, 13.5f, 1.4f, 1.8f, 4.5f, 0.6f, true, true);
}

void SerpentSegment(Hull& h) {
    h.width = 18;
    h.height = 18;
    int scale = h.AddMaterial(Metal(0xC05A20));
    int dark = h.AddMaterial(Metal(0x3A180A));
    int glow = h.AddMaterial(Glow(0xFFF0C0, 0xFFA030));
    h.Poly(dark, {{3, 6}, {8, 7}, {8, 11}, {3, 12}}, 0, 1.0f, 1.0f, true);
    h.Oval(scale, 0, 9, 5.8f, 6.8f, 1.0f, 4.0f);
    h.Line(dark, {{-5, 7}, {5, 7}}, 0.5f, 4.8f);
    h.Line(dark, {{-5, 11}, {5, 11}}, 0.5f, 4.8f);
    h.Oval(glow, 0, 9, 1.3f, 1.3f, 5.0f, 0.5f);
}

// Pod: a small grey escort that flies with its mother ship.
void Pod(Hull& h) {
    h.width = 18;
    h.height = 18;
    int steel = h.AddMaterial(Metal(0x7A8298));
    int dark = h.AddMaterial(Metal(0x262C3A));
    int glow = h.AddMaterial(Glow(0xFFE0E0, 0xFF3040));
    h.Poly(dark, {{0, 1.5f}, {7.5f, 6}, {7.5f, 12}, {0, 16.5f}, {-7.5f, 12}, {-7.5f, 6}}, 0, 1.5f,
           1.2f);
    h.Poly(steel, {{0, 3}, {6, 6.5f}, {6, 11.5f}, {0, 15}, {-6, 11.5f}, {-6, 6.5f}}, 1.0f, 2.5f,
           2.5f);
    h.Oval(glow, 0, 9, 2.0f, 2.0f, 3.5f, 0.8f);
}

// Carrier: a white tug hauling a glass pod with a weapon capsule inside;
// the pod's colour cycles like the capsules' (the `pod` parameter).
void Carrier(Hull& h, uint32_t pod) {
    h.width = 26;
    h.height = 26;
    int white = h.AddMaterial(Metal(0xD8DCE8));
    int dark = h.AddMaterial(Metal(0x3A4258));
    int stripe = h.AddMaterial(Metal(0xF0A020));
    int glass = h.AddMaterial(Glass(MixRgb(pod, 0x1A2040, 0.15f)));
    int core = h.AddMaterial(Glow(0xFFFFFF, MixRgb(pod, 0xFFFFFF, 0.3f)));
    h.Poly(dark, {{3, 4}, {11.5f, 3}, {11.5f, 10}, {4, 11}}, 0, 1.2f, 1.0f, true);
    h.Poly(white, {{0, 1.5f}, {7, 3}, {9, 9}, {9, 19}, {6, 24.5f}, {0, 23}}, 1.0f, 2.5f, 2.5f,
           true);
    h.Line(stripe, {{-8, 5.5f}, {8, 5.5f}}, 0.8f, 3.4f);
    h.Line(stripe, {{-8.5f, 21}, {8.5f, 21}}, 0.8f, 3.4f);
    h.Oval(dark, 0, 13.5f, 7, 6.8f, 3.0f, 1.0f);
    h.Oval(glass, 0, 13.5f, 6, 5.8f, 3.5f, 3.0f);
    h.Poly(core,
           {{-2.5f, 11.5f}, {2.5f, 11.5f}, {4, 13.5f}, {2.5f, 15.5f}, {-2.5f, 15.5f}, {-4, 13.5f}},
           5.0f, 1.5f, 1.0f);
}

// Interceptor: a fast white craft with forward-swept red wings.
void Interceptor(Hull& h) {
    h.width = 24;
    h.height = 26;
    int white = h.AddMaterial(Metal(0xE0E4EC));
    int red = h.AddMaterial(Metal(0xD03030));
    int dark = h.AddMaterial(Metal(0x2A2A3A));
    int glow = h.AddMaterial(Glow(0xFFFFFF, 0xFF4040));
    h.Poly(red, {{2, 5}, {10.5f, 12}, {10.5f, 16}, {3, 13}}, 0, 1.5f, 1.2f, true);
    h.Poly(dark, {{2, 2}, {6, 1.5f}, {5, 6}, {2.5f, 7}}, 0, 1.0f, 1.0f, true);
    h.Poly(white, {{0, 24.5f}, {3, 17}, {3.5f, 6}, {1.5f, 2}, {-1.5f, 2}, {-3.5f, 6}, {-3, 17}}, 1,
           2.5f, 2.6f);
    h.Line(red, {{0, 8}, {0, 15}}, 0.6f, 3.6f);
    h.Oval(glow, 0, 19.5f, 1.0f, 1.8f, 3.4f, 0.5f);
}

// The checkpoint ships: mid-size craft the schedule waits for.

// Gunship: gunmetal with red bands, a bridge and two turrets on the wing
// roots.
void Gunship(Hull& h) {
    h.width = 52;
    h.height = 40;
    int steel = h.AddMaterial(Metal(0x5A6478));
    int dark = h.AddMaterial(Metal(0x20242E));
    int red = h.AddMaterial(Metal(0xC83A30));
    int turret = h.AddMaterial(Metal(0xB04038));
    int glow = h.AddMaterial(Glow(0xFFF4C0, 0xFF9020));
    int eng = h.AddMaterial(Glow(0xE8FCFF, 0x3FA8FF));
    // Wings.
    h.Poly(dark, {{8, 6}, {24.5f, 14}, {24.5f, 24}, {20, 26}, {9, 22}}, 0, 2.0f, 1.5f, true);
    h.Poly(steel, {{9, 8}, {23, 15}, {23, 23}, {20, 24.5f}, {10, 21}}, 0.8f, 2.0f, 1.5f, true);
    h.Line(red, {{12, 11}, {22.5f, 16}}, 0.9f, 2.5f, true);
    // Hull.
    h.Poly(steel, {{0, 2}, {10, 4}, {13, 12}, {13, 30}, {8, 37.5f}, {0, 38.5f}}, 1.0f, 3.5f, 3.5f,
           true);
    h.Line(red, {{-11, 9}, {11, 9}}, 1.0f, 4.4f);
    h.Line(dark, {{-12, 27}, {12, 27}}, 0.6f, 4.4f);
    h.Line(dark, {{0, 4}, {0, 36}}, 0.6f, 4.8f);
    // Bridge.
    h.Poly(dark, {{0, 12}, {5, 14}, {5, 21}, {0, 23}, {-5, 21}, {-5, 14}}, 4.5f, 1.5f, 1.0f);
    h.Oval(glow, 0, 17.5f, 2.4f, 3.4f, 5.5f, 1.0f);
    // Turrets: a dark ring, a red dome, a barrel reaching past the wing.
    h.Oval(dark, 17, 20, 4.6f, 4.6f, 3.0f, 1.0f, true, true);
    h.Line(dark, {{17, 21}, {17, 33}}, 1.3f, 4.5f, true);
    h.Line(steel, {{17, 24}, {17, 32.5f}}, 0.6f, 5.5f, true);
    h.Oval(turret, 17, 20, 3.4f, 3.4f, 4.0f, 3.0f, true, true);
    // Engines at the stern and lights on the wing tips.
    h.Oval(eng, 5, 2.8f, 2.2f, 1.4f, 4.0f, 0.5f, true, true);
    h.Oval(glow, 23, 21, 0.9f, 0.9f, 2.5f, 0.5f, true, true);
}

// Frigate: a dark green hull with a star battery in its bow and two
// turrets.
void Frigate(Hull& h) {
    h.width = 60;
    h.height = 48;
    int hull = h.AddMaterial(Metal(0x3E7458));
    int dark = h.AddMaterial(Metal(0x14261E));
    int trim = h.AddMaterial(Metal(0xB8D8A0));
    int glow = h.AddMaterial(Glow(0xF0FFE0, 0x70FF60));
    int hot = h.AddMaterial(Glow(0xFFF0C0, 0xFF8020));
    int eng = h.AddMaterial(Glow(0xE8FCFF, 0x3FA8FF));
    h.Poly(dark, {{10, 10}, {28.5f, 20}, {28.5f, 30}, {22, 32}, {12, 28}}, 0, 2.0f, 1.5f, true);
    h.Poly(hull, {{0, 46.5f}, {9, 40}, {16, 28}, {16, 10}, {10, 2}, {0, 1.5f}}, 1.0f, 4.0f, 4.0f,
           true);
    h.Poly(hull, {{16, 18}, {27, 24}, {27, 28}, {16, 27}}, 1.0f, 2.0f, 2.0f, true);
    h.Line(trim, {{17, 21}, {26, 25.5f}}, 0.6f, 3.0f, true);
    h.Line(trim, {{-12, 14}, {12, 14}}, 0.7f, 5.2f);
    h.Line(trim, {{-12, 33}, {12, 33}}, 0.7f, 5.2f);
    h.Line(dark, {{0, 3}, {0, 13}}, 0.6f, 5.2f);
    h.Line(dark, {{0, 35}, {0, 45}}, 0.6f, 5.2f);
    // The star battery.
    h.Poly(dark, {{0, 18}, {7, 21}, {7, 28}, {0, 31}, {-7, 28}, {-7, 21}}, 5.0f, 1.5f, 1.0f);
    h.Oval(glow, 0, 24.5f, 3.6f, 3.6f, 6.0f, 1.0f);
    // Turrets on the shoulders.
    h.Oval(dark, 10, 8, 3.2f, 3.2f, 5.0f, 1.0f, true, true);
    h.Oval(trim, 10, 8, 2.2f, 2.2f, 5.5f, 2.0f, true, true);
    // Engines, and lights on the wing tips.
    h.Oval(eng, 4.5f, 2.8f, 2.4f, 1.3f, 5.0f, 0.5f, true, true);
    h.Oval(hot, 0, 43, 2.2f, 1.6f, 5.0f, 0.5f);
    h.Oval(glow, 24, 26, 1.0f, 1.0f, 3.0f, 0.5f, true, true);
}

// Fortress: a bronze bastion with glowing vents and three guns in its bow.
void Fortress(Hull& h) {
    h.width = 64;
    h.height = 52;
    int bronze = h.AddMaterial(Metal(0xA87A44));
    int dark = h.AddMaterial(Metal(0x302414));
    int plate = h.AddMaterial(Metal(0xD8B070));
    int steel = h.AddMaterial(Metal(0x6A6A78));
    int glow = h.AddMaterial(Glow(0xFFFFFF, 0x40C8FF));
    int vent = h.AddMaterial(Glow(0xFFE8A0, 0xFF6010));
    h.Poly(dark, {{0, 1.5f}, {22, 4}, {30.5f, 16}, {30.5f, 36}, {22, 50.5f}, {0, 49}}, 0, 2.5f,
           2.0f, true);
    h.Poly(bronze, {{0, 4}, {19, 7}, {27, 18}, {27, 34}, {19, 46}, {0, 44}}, 1.0f, 4.0f, 4.0f,
           true);
    // Armour ribs.
    for (float y : {12.0f, 38.0f}) {
        h.Line(dark, {{-20, y}, {20, y}}, 0.6f, 5.0f);
    }
    h.Line(dark, {{14, 8}, {14, 44}}, 0.6f, 5.0f, true);
    h.Poly(plate, {{0, 14}, {9, 16}, {11, 26}, {9, 35}, {0, 37}}, 4.0f, 3.0f, 2.0f, true);
    // Vents along the sides.
    h.Poly(dark, {{19, 19}, {25, 20.5f}, {25, 31.5f}, {19, 33}}, 5.0f, 1.0f, 0.5f, true);
    for (float y : {22.0f, 26.0f, 30.0f}) {
        h.Line(vent, {{20.5f, y}, {23.5f, y}}, 0.8f, 5.5f, true);
    }
    // The core.
    h.Oval(dark, 0, 25.5f, 5.2f, 5.2f, 6.0f, 1.0f);
    h.Oval(glow, 0, 25.5f, 3.6f, 3.6f, 7.0f, 1.0f);
    // Three guns in the bow.
    for (float x : {-14.0f, 0.0f, 14.0f}) {
        h.Line(dark, {{x, 40}, {x, 47.5f}}, 1.6f, 5.0f);
        h.Line(steel, {{x, 41}, {x, 47}}, 0.7f, 5.6f);
    }
    // Corner lights.
    h.Oval(vent, 17, 7.5f, 1.0f, 1.0f, 5.0f, 0.5f, true, true);
}

// The bosses: large ships that fly patterns 5 and 6 at the end of a stage.

// Warden: a crimson battleship with four wing turrets and a burning core.
void Warden(Hull& h) {
    h.width = 96;
    h.height = 72;
    int hull = h.AddMaterial(Metal(0xA83238));
    int steel = h.AddMaterial(Metal(0x5A6072));
    int dark = h.AddMaterial(Metal(0x1E1A26));
    int trim = h.AddMaterial(Metal(0xE8C070));
    int core = h.AddMaterial(Glow(0xFFFFFF, 0xFF7020));
    int eng = h.AddMaterial(Glow(0xE8FCFF, 0x3FA8FF));
    // Wings with their turrets.
    h.Poly(dark, {{10, 14}, {46.5f, 26}, {46.5f, 44}, {38, 50}, {12, 44}}, 0, 2.0f, 2.0f, true);
    h.Poly(steel, {{12, 18}, {44, 29}, {44, 41}, {37, 46}, {13, 41}}, 1.0f, 3.0f, 3.0f, true);
    h.Line(trim, {{16, 24}, {42, 33}}, 0.8f, 4.2f, true);
    for (float tx : {24.0f, 37.0f}) {
        h.Oval(dark, tx, 38, 5.2f, 5.2f, 4.0f, 1.0f, true, true);
        h.Oval(hull, tx, 38, 4.2f, 4.2f, 5.0f, 3.0f, true, true);
        h.Line(dark, {{tx, 40}, {tx, 48.5f}}, 1.2f, 8.0f, true);
    }
    // The long hull.
    h.Poly(hull, {{0, 1.5f}, {9, 4}, {13, 16}, {14, 46}, {10, 62}, {5, 70.5f}, {0, 70.5f}}, 2.0f,
           5.0f, 5.0f, true);
    h.Poly(dark, {{0, 8}, {6, 10}, {7, 34}, {0, 38}}, 7.0f, 2.0f, 1.0f, true);
    h.Line(trim, {{-10, 48}, {10, 48}}, 1.0f, 7.5f);
    h.Line(trim, {{-8, 56}, {8, 56}}, 1.0f, 7.5f);
    h.Oval(dark, 0, 24, 6.5f, 8.5f, 8.0f, 1.0f);
    h.Oval(core, 0, 24, 4.5f, 6.5f, 9.0f, 1.5f);
    // Bow cannons.
    h.Line(steel, {{5, 58}, {5, 70.5f}}, 1.6f, 8.0f, true);
    // Engines at the stern.
    h.Oval(eng, 6, 4.5f, 2.2f, 1.6f, 6.0f, 0.5f, true, true);
    h.Oval(eng, 0, 3.5f, 2.2f, 1.6f, 7.0f, 0.5f);
}

// Crab: a violet carapace with two great pincers reaching forward.
void Crab(Hull& h) {
    h.width = 112;
    h.height = 76;
    int shell = h.AddMaterial(Metal(0x7A44B0));
    int dark = h.AddMaterial(Metal(0x24143A));
    int claw = h.AddMaterial(Metal(0xB07AE0));
    int tip = h.AddMaterial(Metal(0xF0E0FF));
    int eye = h.AddMaterial(Glow(0xFFFFE0, 0xFFC020));
    int vent = h.AddMaterial(Glow(0xFFE8FF, 0xFF50C0));
    // Legs along both sides.
    for (int k = 0; k < 3; ++k) {
        float y = 18.0f + k * 10.0f;
        h.Line(dark, {{24, y}, {42, y - 6}, {52, y + 4}}, 2.0f, 0.5f, true);
    }
    // Pincer arms and claws.
    h.Line(dark, {{18, 42}, {36, 52}, {40, 60}}, 4.0f, 1.0f, true);
    h.Line(claw, {{18, 42}, {36, 52}, {40, 60}}, 2.8f, 2.0f, true);
    h.Poly(claw, {{34, 58}, {46, 60}, {48, 74.5f}, {41, 68}, {38, 74.5f}, {31, 64}}, 2.5f, 3.0f,
           3.0f, true);
    h.Poly(tip, {{46, 64}, {48, 74.5f}, {44, 70}}, 4.0f, 1.0f, 1.0f, true);
    h.Poly(tip, {{35, 67}, {38, 74.5f}, {34, 71}}, 4.0f, 1.0f, 1.0f, true);
    // The carapace.
    h.Oval(dark, 0, 30, 30, 26, 1.0f, 2.0f);
    h.Oval(shell, 0, 29, 28, 24, 2.0f, 9.0f);
    h.Line(dark, {{0, 7}, {0, 50}}, 0.8f, 11.5f);
    h.Oval(dark, 13, 22, 5, 4, 9.0f, 1.0f, true, true);
    h.Oval(vent, 13, 22, 3.5f, 2.5f, 10.0f, 1.0f, true, true);
    // Mouth and eyes on stalks.
    h.Poly(dark, {{0, 44}, {9, 46}, {6, 55}, {0, 56}}, 6.0f, 2.0f, 1.0f, true);
    h.Line(dark, {{7, 48}, {10, 58}}, 1.2f, 8.0f, true);
    h.Oval(eye, 10, 59, 2.6f, 2.6f, 9.0f, 1.0f, true, true);
}

// Eye: an organic shell around one great eye, ringed with spines.
void Eye(Hull& h) {
    h.width = 100;
    h.height = 90;
    int flesh = h.AddMaterial(Metal(0x2E8A7A));
    int dark = h.AddMaterial(Metal(0x0E2A26));
    int spine = h.AddMaterial(Metal(0xC8E8C0));
    int white = h.AddMaterial(Metal(0xE8E0D0));
    int iris = h.AddMaterial(Glow(0xFFF080, 0xE03010));
    int pupil = h.AddMaterial(Metal(0x100408));
    const float cx = 0, cy = 44;
    // Spines all round.
    for (int k = 0; k < 12; ++k) {
        float a = (k + 0.5f) * 3.14159265f * 2 / 12;
        float ca = std::cos(a), sa = std::sin(a);
        float r0 = 30, r1 = 47;
        float px = -sa * 5, py = ca * 5;
        h.Poly(spine,
               {{cx + ca * r0 + px, cy + sa * r0 * 0.9f + py},
                {cx + ca * r1, cy + sa * r1 * 0.9f},
                {cx + ca * r0 - px, cy + sa * r0 * 0.9f - py}},
               0, 2.0f, 2.0f);
    }
    h.Oval(dark, cx, cy, 37, 34, 1.0f, 2.0f);
    h.Oval(flesh, cx, cy, 35, 32, 2.0f, 10.0f);
    // Lumps on the shell.
    for (int k = 0; k < 6; ++k) {
        float a = k * 3.14159265f * 2 / 6 + 0.3f;
        h.Oval(flesh, cx + std::cos(a) * 26, cy + std::sin(a) * 23, 5, 5, 8.0f, 3.0f);
    }
    h.Oval(dark, cx, cy + 2, 22, 19, 10.0f, 1.0f);
    h.Oval(white, cx, cy + 2, 20, 17, 11.0f, 6.0f);
    h.Oval(iris, cx, cy + 5, 11, 11, 16.0f, 2.0f);
    h.Oval(pupil, cx, cy + 7, 4.5f, 6.5f, 17.0f, 2.0f);
}

// Hydra: a bronze body whose three necks end in fanged heads.
void Hydra(Hull& h) {
    h.width = 120;
    h.height = 84;
    int bronze = h.AddMaterial(Metal(0xC07A30));
    int dark = h.AddMaterial(Metal(0x3A200C));
    int scale = h.AddMaterial(Metal(0xE0A050));
    int fang = h.AddMaterial(Metal(0xF4ECD8));
    int eye = h.AddMaterial(Glow(0xF0FFE0, 0x50FF40));
    int eng = h.AddMaterial(Glow(0xFFF0C0, 0xFF6020));
    // Fins.
    h.Poly(dark, {{20, 8}, {58.5f, 4}, {52, 20}, {26, 32}}, 0, 2.0f, 2.0f, true);
    h.Poly(bronze, {{22, 10}, {55, 7}, {50, 18}, {27, 28}}, 1.0f, 2.5f, 2.5f, true);
    // Necks: the middle one and the two outer ones.
    auto head = [&](float x, float y, bool mirror) {
        h.Line(dark, {{x - 4, y - 5}, {x - 8, y - 12}}, 1.5f, 5.0f, mirror);
        h.Line(dark, {{x + 4, y - 5}, {x + 8, y - 12}}, 1.5f, 5.0f, mirror);
        h.Poly(dark,
               {{x - 7, y - 8},
                {x + 7, y - 8},
                {x + 8, y + 1},
                {x + 4, y + 11},
                {x, y + 13},
                {x - 4, y + 11},
                {x - 8, y + 1}},
               5.0f, 1.0f, 1.0f, mirror);
        h.Poly(scale,
               {{x - 6, y - 7},
                {x + 6, y - 7},
                {x + 7, y + 1},
                {x + 3.5f, y + 10},
                {x, y + 11.5f},
                {x - 3.5f, y + 10},
                {x - 7, y + 1}},
               6.0f, 4.0f, 4.0f, mirror);
        h.Poly(fang, {{x - 3.5f, y + 8}, {x - 2.5f, y + 14}, {x - 1.5f, y + 9}}, 10.0f, 1.0f, 1.0f,
               mirror);
        h.Poly(fang, {{x + 3.5f, y + 8}, {x + 2.5f, y + 14}, {x + 1.5f, y + 9}}, 10.0f, 1.0f, 1.0f,
               mirror);
        h.Oval(eye, x - 3.2f, y - 1, 1.5f, 2.2f, 10.0f, 0.6f, true, mirror);
        h.Oval(eye, x + 3.2f, y - 1, 1.5f, 2.2f, 10.0f, 0.6f, true, mirror);
    };
    h.Line(dark, {{12, 30}, {30, 46}, {40, 60}}, 6.0f, 2.0f, true);
    h.Line(bronze, {{12, 30}, {30, 46}, {40, 60}}, 4.5f, 3.0f, true);
    h.Line(dark, {{0, 30}, {0, 62}}, 6.0f, 2.0f);
    h.Line(bronze, {{0, 30}, {0, 62}}, 4.5f, 3.0f);
    head(40, 62, true);
    head(0, 66, false);
    // The body.
    h.Oval(dark, 0, 24, 24, 20, 3.0f, 2.0f);
    h.Oval(bronze, 0, 23, 22, 18, 4.0f, 8.0f);
    for (int k = 0; k < 3; ++k) {
        h.Line(dark, {{-16.0f + k * 2, 16.0f + k * 8}, {16.0f - k * 2, 16.0f + k * 8}}, 0.8f,
               11.5f);
    }
    h.Oval(eng, 10, 5.5f, 3.0f, 2.0f, 6.0f, 0.5f, true, true);
}

// Mothership: the flagship, a golden arrowhead with a hangar mouth and
// banks of engines.
void Mothership(Hull& h) {
    h.width = 128;
    h.height = 100;
    int gold = h.AddMaterial(Metal(0xC89A40));
    int dark = h.AddMaterial(Metal(0x201A14));
    int steel = h.AddMaterial(Metal(0x6A6A7A));
    int plate = h.AddMaterial(Metal(0xE8D8A0));
    int glow = h.AddMaterial(Glow(0xFFFFFF, 0xFF3860));
    int eng = h.AddMaterial(Glow(0xE8FCFF, 0x3FA8FF));
    int bay = h.AddMaterial(Glow(0xFFE0A0, 0xFF6010));
    // Outer wings.
    h.Poly(dark, {{16, 8}, {62.5f, 40}, {62.5f, 62}, {50, 70}, {22, 58}}, 0, 2.0f, 2.0f, true);
    h.Poly(steel, {{18, 12}, {60, 42}, {60, 60}, {50, 66}, {24, 55}}, 1.0f, 3.0f, 3.0f, true);
    h.Line(glow, {{28, 30}, {56, 50}}, 0.8f, 4.5f, true);
    // The main hull, an arrowhead pointing down.
    h.Poly(gold, {{0, 98.5f}, {18, 78}, {34, 50}, {36, 20}, {26, 3}, {0, 1.5f}}, 2.0f, 6.0f, 6.0f,
           true);
    h.Poly(plate, {{0, 12}, {14, 14}, {18, 40}, {10, 62}, {0, 66}}, 7.0f, 4.0f, 3.0f, true);
    h.Line(dark, {{0, 12}, {0, 66}}, 0.8f, 10.5f);
    // The hangar mouth.
    h.Poly(dark, {{0, 70}, {10, 74}, {8, 88}, {0, 92}}, 7.0f, 2.0f, 1.0f, true);
    h.Poly(bay, {{0, 73}, {7, 76}, {5.5f, 86}, {0, 89}}, 8.0f, 1.0f, 1.0f, true);
    // Lights and engines.
    for (int k = 0; k < 4; ++k) {
        h.Oval(glow, 22 + k * 2.0f, 28.0f + k * 10, 1.3f, 1.3f, 9.0f, 0.5f, true, true);
    }
    for (float x : {6.0f, 16.0f, 26.0f}) {
        h.Oval(dark, x, 5, 4, 3, 7.0f, 0.5f, true, true);
        h.Oval(eng, x, 5, 3, 2, 8.0f, 0.5f, true, true);
    }
    h.Oval(dark, 0, 42, 7, 8, 11.0f, 1.0f);
    h.Oval(glow, 0, 42, 5, 6, 12.0f, 1.5f);
}

using DesignFn = std::function<void(Hull&)>;

const std::map<std::string, DesignFn>& Designs() {
    static const std::map<std::string, DesignFn> designs = {
        {"player", Player},
        {"dart", Dart},
        {"elite", EliteDart},
        {"wasp", Wasp},
        {"beetle", Beetle},
        {"lancer", Lancer},
        {"hornet", Hornet},
        {"manta", Manta},
        {"scarab", Scarab},
        {"drone", Drone},
        {"serpent", SerpentHead},
        {"segment", SerpentSegment},
        {"pod", Pod},
        {"carrier_s", [](Hull& h) { Carrier(h, 0xFF7030); }},
        {"carrier_m", [](Hull& h) { Carrier(h, 0x40D060); }},
        {"carrier_l", [](Hull& h) { Carrier(h, 0x30A0FF); }},
        {"interceptor", Interceptor},
        {"gunship", Gunship},
        {"frigate", Frigate},
        {"fortress", Fortress},
        {"warden", Warden},
        {"crab", Crab},
        {"eye", Eye},
        {"hydra", Hydra},
        {"mothership", Mothership},
    };
    return designs;
}

}  // namespace

bool MakeHullDesign(const std::string& name, Hull* hull) {
    auto it = Designs().find(name);
    if (it == Designs().end()) {
        return false;
    }
    *hull = Hull();
    it->second(*hull);
    return true;
}
