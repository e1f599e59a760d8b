// Reader for Metasequoia .mqo text models: materials (colour, texture) and objects made of
// vertices and 3- or 4-sided faces with UVs. Used by both kits' 3D pass.
#pragma once

#include <string>
#include <vector>

struct MqoMaterial {
    std::string name;
    float r = 1, g = 1, b = 1, a = 1; // col
    float diffuse = 0.8f, ambient = 0.6f, emissive = 0, specular = 0, power = 5;
    std::string texture; // path as written in the file ("" when untextured)
};

struct MqoFace {
    int count = 0;      // 3 or 4 (faces with other counts are skipped)
    int vertex[4] = {}; // indexes into the object's vertices
    int material = -1;  // -1 when the face names none
    float u[4] = {}, v[4] = {};
};

struct MqoObject {
    std::string name;
    int visible = 15;
    std::vector<float> vertices; // x, y, z triples
    std::vector<MqoFace> faces;
};

struct MqoModel {
    std::vector<MqoMaterial> materials;
    std::vector<MqoObject> objects;
};

// Parses a whole file held in memory. Returns false with a one-line reason in `error` for a file
// that is truncated, malformed or absurd (negative or huge counts, indexes out of range).
bool parseMqo(const char *text, size_t size, MqoModel &model, std::string &error);
bool readMqoFile(const char *path, MqoModel &model, std::string &error);
