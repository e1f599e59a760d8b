// Builds a Metasequoia text model (Format Text Ver 1.0) in memory and writes it out. Faces are
// stored so that, seen from their front in the game's left-handed world, their corners run clockwise;
// the helpers take the side a face should show towards and order the corners for it.
#pragma once

#include <string>
#include <vector>

struct V3 {
    double x, y, z;
};

class MqoWriter {
  public:
    // emissive 1 makes a material shine at full brightness whatever the light (lamps, windows).
    int material(const std::string &name, double r, double g, double b, const std::string &texture,
                 double emissive = 0);
    void beginObject(const std::string &name);
    int vertex(V3 p);
    // A quad with corners in order around its edge; `front` is a direction the face shows towards.
    // uv holds four (u, v) pairs matching the corners.
    void quad(V3 a, V3 b, V3 c, V3 d, V3 front, int material, const double uv[8]);
    void triangle(V3 a, V3 b, V3 c, V3 front, int material, const double uv[6]);
    // An axis-aligned box without its bottom; each side maps the whole texture.
    void box(V3 lo, V3 hi, int sideMaterial, int topMaterial);
    // A four-sided pyramid standing on (x, y, z).
    void pyramid(V3 base, double halfWidth, double height, int material);
    // A cone of `sides` faces standing on (x, y, z) (pointing down for a negative height), with a
    // flat cap on its base when capMaterial is not -1.
    void cone(V3 base, double radius, double height, int sides, int material, int capMaterial);
    bool write(const std::string &path) const;
    size_t faceCount() const;

  private:
    struct Mat {
        std::string name, texture;
        double r, g, b, emissive;
    };
    struct Face {
        int n;
        int v[4];
        int m;
        double uv[8];
    };
    struct Obj {
        std::string name;
        std::vector<V3> vertices;
        std::vector<Face> faces;
    };
    std::vector<Mat> materials;
    std::vector<Obj> objects;
};

extern const double fullUv[8]; // (0,0) (1,0) (1,1) (0,1)
