/*
 * Gathers materials and objects in memory, then prints them as one text document. The solid shapes
 * are built from quad() and triangle(), which add their corners through vertex() to the object
 * opened last, so beginObject() must come before any geometry. A face holds vertex numbers that
 * count from zero within its own object, and a material number that counts across the whole model.
 * write() and faceCount() leave the gathered model unchanged.
 */
#include "mqo_writer.h"

#include <cmath>
#include <cstdio>

// A const at namespace scope is local to its file by default; the extern declaration in the
// header, seen first, lets other files link to this array.
const double fullUv[8] = {0, 0, 1, 0, 1, 1, 0, 1};

namespace {
V3 sub(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
} // namespace

// Equal materials are not merged. The returned position is the number the face helpers expect and
// write() prints in M().
int MqoWriter::material(const std::string &name, double r, double g, double b, const std::string &texture,
                        double emissive) {
    materials.push_back({name, texture, r, g, b, emissive});
    return static_cast<int>(materials.size()) - 1;
}

void MqoWriter::beginObject(const std::string &name) { objects.push_back({name, {}, {}}); }

// Points are never shared: the same position added twice gets two indices, so a box of five quads
// holds 20 vertices.
int MqoWriter::vertex(V3 p) {
    objects.back().vertices.push_back(p);
    return static_cast<int>(objects.back().vertices.size()) - 1;
}

void MqoWriter::quad(V3 a, V3 b, V3 c, V3 d, V3 front, int material, const double uv[8]) {
    // cross(b - a, c - a) points to the side from which a, b, c run clockwise in a left-handed world.
    const bool flip = dot(cross(sub(b, a), sub(c, a)), front) < 0;
    Face f{4, {}, material, {}};
    const V3 corners[4] = {a, b, c, d};
    for (int k = 0; k < 4; ++k) {
        // Position and uv are read through the same src, so the texture stays on its corner: when
        // flipped, slot 0 takes corner d together with the fourth uv pair.
        const int src = flip ? 3 - k : k;
        f.v[k] = vertex(corners[src]);
        f.uv[2 * k] = uv[2 * src];
        f.uv[2 * k + 1] = uv[2 * src + 1];
    }
    objects.back().faces.push_back(f);
}

void MqoWriter::triangle(V3 a, V3 b, V3 c, V3 front, int material, const double uv[6]) {
    // Just the sign matters, so front needs neither unit length nor the exact direction. A zero
    // product, as for a triangle without area, keeps the given order.
    const bool flip = dot(cross(sub(b, a), sub(c, a)), front) < 0;
    Face f{3, {}, material, {}};
    const V3 corners[3] = {a, b, c};
    for (int k = 0; k < 3; ++k) {
        const int src = flip ? 2 - k : k;
        f.v[k] = vertex(corners[src]);
        f.uv[2 * k] = uv[2 * src];
        f.uv[2 * k + 1] = uv[2 * src + 1];
    }
    objects.back().faces.push_back(f);
}

// Expects lo to be the smaller corner on every axis. Each side starts at its upper edge, so v = 0
// lies at hi.y and v = 1 at lo.y.
void MqoWriter::box(V3 lo, V3 hi, int side, int top) {
    const double sideUv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    quad({lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z}, {lo.x, lo.y, lo.z}, {0, 0, -1}, side,
         sideUv);
    quad({hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {0, 0, 1}, side,
         sideUv);
    quad({lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, {lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {-1, 0, 0}, side,
         sideUv);
    quad({hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z}, {1, 0, 0}, side,
         sideUv);
    quad({lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, {0, 1, 0}, top,
         fullUv);
}

void MqoWriter::pyramid(V3 b, double hw, double height, int material) {
    const V3 apex{b.x, b.y + height, b.z};
    const V3 c[4] = {{b.x - hw, b.y, b.z - hw},
                     {b.x + hw, b.y, b.z - hw},
                     {b.x + hw, b.y, b.z + hw},
                     {b.x - hw, b.y, b.z + hw}};
    const double uv[6] = {0, 1, 1, 1, 0.5, 0};
    for (int k = 0; k < 4; ++k) {
        const V3 p = c[k], q = c[(k + 1) % 4];
        // Points from the base centre to the middle of the edge, tilted up a little: with hw = 2
        // the first edge gives (0, 0.6, -2).
        const V3 out{(p.x + q.x) / 2 - b.x, 0.3 * hw, (p.z + q.z) / 2 - b.z};
        triangle(p, q, apex, out, material, uv);
    }
}

void MqoWriter::cone(V3 b, double radius, double height, int sides, int material, int capMaterial) {
    const V3 apex{b.x, b.y + height, b.z};
    const double uv[6] = {0, 1, 1, 1, 0.5, 0};
    for (int k = 0; k < sides; ++k) {
        // With sides = 4 the first face spans 0 to 90 degrees, and its middle angle of 45 degrees
        // gives the outward direction.
        const double a0 = 2 * M_PI * k / sides, a1 = 2 * M_PI * (k + 1) / sides, am = (a0 + a1) / 2;
        const V3 p{b.x + std::cos(a0) * radius, b.y, b.z + std::sin(a0) * radius};
        const V3 q{b.x + std::cos(a1) * radius, b.y, b.z + std::sin(a1) * radius};
        const V3 out{std::cos(am), 0, std::sin(am)};
        triangle(p, q, apex, out, material, uv);
        if (capMaterial >= 0) {
            // Cuts a disc out of the texture: the base centre maps to (0.5, 0.5) and the rim to a
            // circle of radius 0.5 around it.
            const double capUv[6] = {0.5 + 0.5 * std::cos(a0),
                                     0.5 + 0.5 * std::sin(a0),
                                     0.5 + 0.5 * std::cos(a1),
                                     0.5 + 0.5 * std::sin(a1),
                                     0.5,
                                     0.5};
            triangle(p, q, b, {0, height > 0 ? -1.0 : 1.0, 0}, capMaterial, capUv);
        }
    }
}

size_t MqoWriter::faceCount() const {
    size_t n = 0;
    for (const Obj &o : objects)
        n += o.faces.size();
    return n;
}

bool MqoWriter::write(const std::string &path) const {
    // Binary mode stops Windows from expanding the explicit \r\n a second time.
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "veskaria-assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    std::fprintf(f, "Metasequoia Document\r\nFormat Text Ver 1.0\r\n\r\n");
    std::fprintf(
        f, "Scene {\r\n\tpos 0.0000 0.0000 1500.0000\r\n\tlookat 0.0000 0.0000 0.0000\r\n\thead -0.5236\r\n"
           "\tpich 0.5236\r\n\tortho 0\r\n\tzoom2 5.0000\r\n\tamb 0.250 0.250 0.250\r\n}\r\n");
    std::fprintf(f, "Material %zu {\r\n", materials.size());
    for (const Mat &m : materials) {
        std::fprintf(
            f, "\t\"%s\" col(%.3f %.3f %.3f 1.000) dif(0.800) amb(0.500) emi(%.3f) spc(0.000) power(5.00)",
            m.name.c_str(), m.r, m.g, m.b, m.emissive);
        if (!m.texture.empty())
            std::fprintf(f, " tex(\"%s\")", m.texture.c_str());
        std::fprintf(f, "\r\n");
    }
    std::fprintf(f, "}\r\n");
    for (const Obj &o : objects) {
        std::fprintf(f,
                     "Object \"%s\" {\r\n\tvisible 15\r\n\tlocking 0\r\n\tshading 1\r\n\tfacet 59.5\r\n"
                     "\tcolor 0.898 0.498 0.698\r\n\tcolor_type 0\r\n",
                     o.name.c_str());
        std::fprintf(f, "\tvertex %zu {\r\n", o.vertices.size());
        for (const V3 &v : o.vertices)
            std::fprintf(f, "\t\t%.4f %.4f %.4f\r\n", v.x, v.y, v.z);
        std::fprintf(f, "\t}\r\n\tface %zu {\r\n", o.faces.size());
        for (const Face &fc : o.faces) {
            std::fprintf(f, "\t\t%d V(", fc.n);
            for (int k = 0; k < fc.n; ++k)
                std::fprintf(f, k ? " %d" : "%d", fc.v[k]);
            std::fprintf(f, ") M(%d) UV(", fc.m);
            for (int k = 0; k < fc.n * 2; ++k)
                std::fprintf(f, k ? " %.5f" : "%.5f", fc.uv[k]);
            std::fprintf(f, ")\r\n");
        }
        std::fprintf(f, "\t}\r\n}\r\n");
    }
    std::fprintf(f, "Eof\r\n");
    // Closing flushes the text still buffered, so a late write error can show up here. The file
    // stays on disk even when false is returned.
    const bool ok = std::fclose(f) == 0;
    if (!ok)
        std::fprintf(stderr, "veskaria-assetgen: cannot finish %s\n", path.c_str());
    return ok;
}
