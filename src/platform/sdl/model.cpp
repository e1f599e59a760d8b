// The 3D pass for the scenery: .mqo models turned into one vertex buffer each (grouped by
// material), a camera from a position and three rotations in a left-handed world, a perspective
// projection and linear fog by view depth. Depth testing is on only while a model is drawn.
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/assetpath.h"
#include "platform/mqo/mqo.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/sdl_test_hooks.h"

namespace sdlkit {

GLuint linkProgram(const char *vs, const char *fs); // gl_setup.cpp

namespace {

constexpr int MAX_MODELS = 64;
constexpr int MODEL_BASE = 0x20000;
constexpr float FIELD_OF_VIEW = 1.0471976f; // 60 degrees, vertical
constexpr float NEAR_PLANE = 1.0f, FAR_PLANE = 20000.0f;

struct Material {
    float r, g, b, a;
    float diffuse, ambient, emissive;
    int texture; // index into the model's textures, -1 for none
};
struct Part {
    int material;
    int first, count; // vertices
};
struct Texture {
    int w, h;
    std::vector<unsigned char> pixels; // premultiplied, until uploaded
    GLuint id;
    bool opaque; // every texel's alpha is 1
};
struct Model {
    bool used;
    bool retiring; // deleted, but a draw of it recorded this frame is still to be played
    Vec3 position, scale;
    std::vector<float> vertices; // x y z, nx ny nz, u v; until uploaded
    std::vector<Part> parts;
    std::vector<Material> materials;
    std::vector<Texture> textures;
    GLuint vao, vbo; // shared by every model loaded from the same file while one of them lives
    std::string file;
};
Model models[MAX_MODELS];

// Another model that holds `vao`, besides `self` (retiring ones counted only when asked).
bool vaoShared(const Model &self, GLuint vao, bool countRetiring = true) {
    for (const Model &m : models)
        if (&m != &self && m.used && m.vao == vao && (countRetiring || !m.retiring))
            return true;
    return false;
}

int trials = 0; // SCENERY_* changes of the draw, for measuring what each part of it costs

float cameraState[6] = {0, 0, 0, 0, 0, 0};
int fogOn = 0;
float fogColour[3] = {0, 0, 0};
float fogNearDistance = 0, fogFarDistance = 1;

GLuint program = 0;
GLint uView, uProj, uPos, uScale, uColour, uLighting, uTextured, uFog, uFogColour, uFogRange;

const char *vertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
uniform mat4 uView, uProj;
uniform vec3 uPos, uScale;
out vec2 vUV;
out float vDepth;
out float vLight;
void main() {
    vec4 view = uView * vec4(aPos * uScale + uPos, 1.0);
    vUV = aUV;
    vDepth = view.z;
    vec3 n = normalize(aNormal / uScale);
    vLight = abs(dot(n, normalize(vec3(0.2, 1.0, -0.4))));
    gl_Position = uProj * view;
}
)";
const char *fragmentShader = R"(#version 330 core
in vec2 vUV;
in float vDepth;
in float vLight;
uniform sampler2D uTex;
uniform int uTextured;
uniform vec4 uColour;
uniform vec3 uLighting;  // diffuse, ambient, emissive
uniform int uFog;
uniform vec3 uFogColour;
uniform vec2 uFogRange;
out vec4 outColour;
void main() {
    vec4 t = uTextured != 0 ? texture(uTex, vUV) : vec4(1.0);
    float light = clamp(uLighting.z + 0.4 * uLighting.y + uLighting.x * (0.6 + 0.4 * vLight), 0.0, 1.0);
    vec4 c = t * vec4(uColour.rgb * light * uColour.a, uColour.a);
    if (c.a < 0.004) discard;
    if (uFog != 0) {
        float f = clamp((uFogRange.y - vDepth) / max(uFogRange.y - uFogRange.x, 0.0001), 0.0, 1.0);
        c.rgb = mix(uFogColour * c.a, c.rgb, f);
    }
    outColour = c;
}
)";

// A model the game may still use; retiring ones are gone as far as it is concerned.
Model *drawableModelOf(int handle) {
    int i = handle - MODEL_BASE;
    if (i < 0 || i >= MAX_MODELS || !models[i].used)
        return nullptr;
    return &models[i];
}
Model *modelOf(int handle) {
    Model *m = drawableModelOf(handle);
    return m && !m->retiring ? m : nullptr;
}

std::string folderOf(const char *file) {
    std::string f = file;
    size_t slash = f.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : f.substr(0, slash);
}

int loadTexture(Model &m, const std::string &folder, std::string name) {
    for (char &c : name)
        if (c == '\\')
            c = '/'; // models written on Windows name their textures that way
    std::string path = name.size() && name[0] == '/' ? name : folder + "/" + name;
    int w, h;
    unsigned char *rgba;
    if (!readPng(path.c_str(), &w, &h, &rgba)) {
        std::fprintf(stderr, "veskaria: model texture %s missing; drawn untextured\n", path.c_str());
        return -1;
    }
    Texture t{w, h, std::vector<unsigned char>(size_t(w) * h * 4), 0, true};
    for (size_t i = 0; i < size_t(w) * h; ++i) {
        unsigned a = rgba[i * 4 + 3];
        t.opaque = t.opaque && a == 255;
        for (int k = 0; k < 3; ++k)
            t.pixels[i * 4 + k] = (unsigned char)((rgba[i * 4 + k] * a + 127) / 255);
        t.pixels[i * 4 + 3] = (unsigned char)a;
    }
    std::free(rgba);
    m.textures.push_back(std::move(t));
    return int(m.textures.size()) - 1;
}

// A model file read and turned into vertices and decoded textures, all before GL sees it: safe
// on any thread, since it touches nothing shared.
struct Built {
    Model model;
    bool ok;
    std::string error;
};

Built buildModel(std::string file) {
    Built built{};
    MqoModel mqo;
    if (!readMqoFile(file.c_str(), mqo, built.error))
        return built;
    Model &m = built.model;
    std::string folder = folderOf(file.c_str());
    for (const MqoMaterial &mm : mqo.materials) {
        Material mat{mm.r, mm.g, mm.b, mm.a, mm.diffuse, mm.ambient, mm.emissive, -1};
        if (!mm.texture.empty())
            mat.texture = loadTexture(m, folder, mm.texture);
        m.materials.push_back(mat);
    }
    // One part per material, in material order, so each draws with one call.
    int materialCount = int(mqo.materials.size());
    for (int want = -1; want < materialCount; ++want) {
        int first = int(m.vertices.size() / 8);
        for (const MqoObject &o : mqo.objects) {
            if (o.visible == 0)
                continue;
            for (const MqoFace &f : o.faces) {
                int mat = (f.material >= 0 && f.material < materialCount) ? f.material : -1;
                if (mat != want || (f.count != 3 && f.count != 4))
                    continue;
                const float *v[4];
                for (int k = 0; k < f.count; ++k)
                    v[k] = &o.vertices[size_t(f.vertex[k]) * 3];
                float ax = v[1][0] - v[0][0], ay = v[1][1] - v[0][1], az = v[1][2] - v[0][2];
                float bx = v[2][0] - v[0][0], by = v[2][1] - v[0][1], bz = v[2][2] - v[0][2];
                float nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
                float len = std::sqrt(nx * nx + ny * ny + nz * nz);
                if (len > 0)
                    nx /= len, ny /= len, nz /= len;
                const int tri[2][3] = {{0, 1, 2}, {0, 2, 3}};
                for (int t = 0; t < (f.count == 4 ? 2 : 1); ++t)
                    for (int k : tri[t]) {
                        const float add[8] = {v[k][0], v[k][1], v[k][2], nx, ny, nz, f.u[k], f.v[k]};
                        m.vertices.insert(m.vertices.end(), add, add + 8);
                    }
            }
        }
        int count = int(m.vertices.size() / 8) - first;
        if (count > 0)
            m.parts.push_back(Part{want, first, count});
    }
    m.file = std::move(file);
    built.ok = true;
    return built;
}

// The reader: one worker thread, living as long as the 3D pass, that reads the model the game asks
// for ahead (prefetchModel). The game's thread only hands it a file name, so asking allocates
// nothing in a frame of play.
std::thread reader;
std::mutex readerLock;
std::condition_variable readerWake;
bool readerStop = false;
char readAheadFile[4096] = ""; // asked for and not yet taken; "" for none
bool readAheadDone = false;    // readAheadResult holds it
Built readAheadResult;

void readerLoop() {
    std::unique_lock<std::mutex> lock(readerLock);
    for (;;) {
        readerWake.wait(lock, [] { return readerStop || (readAheadFile[0] && !readAheadDone); });
        if (readerStop)
            return;
        const std::string file = readAheadFile;
        lock.unlock();
        Built built = buildModel(file);
        lock.lock();
        readAheadResult = std::move(built);
        readAheadDone = true;
        readerWake.notify_all();
    }
}

void stopReader() {
    if (!reader.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(readerLock);
        readerStop = true;
    }
    readerWake.notify_all();
    reader.join();
    readAheadFile[0] = 0;
    readAheadDone = false;
    readAheadResult = Built{};
}

// A program that ends without kitShutdown must still stop the reader before what it waits on is
// destroyed (and a running std::thread may not be destroyed at all).
struct ReaderAtExit {
    ~ReaderAtExit() { stopReader(); }
} readerAtExit;

// What the reader read of `file`, waiting out the rest of it if need be; false when that file was
// not asked for.
bool takeReadAhead(const char *file, Built &out) {
    std::unique_lock<std::mutex> lock(readerLock);
    if (!reader.joinable() || std::strcmp(readAheadFile, file) != 0)
        return false;
    readerWake.wait(lock, [] { return readAheadDone; });
    out = std::move(readAheadResult);
    readAheadResult = Built{};
    readAheadFile[0] = 0;
    readAheadDone = false;
    return true;
}

// A live, uploaded model read from `file`, whose GL objects a new copy can share.
const Model *liveModelOf(const char *file) {
    if (!glReady)
        return nullptr;
    for (const Model &m : models)
        if (m.used && !m.retiring && m.vao && m.file == file)
            return &m;
    return nullptr;
}

// Depth tested and written, premultiplied alpha over what is there.
void sceneryDrawState() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

GLuint trialSamplerName = 0; // made on a trial's first use, given back with the GL objects

GLuint trialSampler(GLint filter) {
    GLuint &sampler = trialSamplerName;
    if (!sampler) {
        glGenSamplers(1, &sampler);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, filter);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, filter);
    return sampler;
}

// Position, normal and texture corner of each vertex, from the bound buffer into the bound array.
void setVertexLayout() {
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void *>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void *>(6 * sizeof(float)));
}

int uploads = 0;

void upload(Model &m) {
    if (m.vao)
        return;
    ++uploads;
    for (Texture &t : m.textures) {
        glGenTextures(1, &t.id);
        glBindTexture(GL_TEXTURE_2D, t.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.w, t.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        t.pixels = std::vector<unsigned char>();
    }
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.vertices.size() * sizeof(float)), m.vertices.data(),
                 GL_STATIC_DRAW);
    m.vertices = std::vector<float>(); // GL holds them now
    setVertexLayout();
    glBindVertexArray(0);
}

void releaseGl(Model &m) {
    for (Texture &t : m.textures)
        if (t.id)
            glDeleteTextures(1, &t.id);
    if (m.vbo)
        glDeleteBuffers(1, &m.vbo);
    if (m.vao)
        glDeleteVertexArrays(1, &m.vao);
    m.vao = m.vbo = 0;
}

// Column-major 4x4 products for the view and projection.
void multiply(const float *a, const float *b, float *out) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += a[k * 4 + r] * b[c * 4 + k];
            out[c * 4 + r] = s;
        }
}

// World to camera. The camera turns by the horizontal angle about y (positive: to the right),
// then tilts by the vertical angle about its x axis (positive: looking down), then twists about
// its view axis.
void viewMatrix(const float *cam, float *out) {
    float cv = std::cos(cam[3]), sv = std::sin(cam[3]);
    float ch = std::cos(cam[4]), sh = std::sin(cam[4]);
    float ct = std::cos(cam[5]), st = std::sin(cam[5]);
    const float ry[16] = {ch, 0, -sh, 0, 0, 1, 0, 0, sh, 0, ch, 0, 0, 0, 0, 1};
    const float rx[16] = {1, 0, 0, 0, 0, cv, sv, 0, 0, -sv, cv, 0, 0, 0, 0, 1};
    const float rz[16] = {ct, st, 0, 0, -st, ct, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float a[16], r[16];
    multiply(ry, rx, a);
    multiply(a, rz, r); // camera to world
    // The inverse of a rotation is its transpose; then move the camera to the origin.
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 3; ++k)
            out[c * 4 + k] = r[k * 4 + c];
    out[3] = out[7] = out[11] = 0;
    for (int k = 0; k < 3; ++k)
        out[12 + k] = -(out[k] * cam[0] + out[4 + k] * cam[1] + out[8 + k] * cam[2]);
    out[15] = 1;
}

void projectionMatrix(float *out) {
    float f = 1.0f / std::tan(FIELD_OF_VIEW / 2), aspect = float(SCREEN_W) / SCREEN_H;
    for (int i = 0; i < 16; ++i)
        out[i] = 0;
    out[0] = f / aspect;
    out[5] = f;
    // Left-handed: the view looks down +z, which GL's clip space wants as w = z.
    out[10] = (FAR_PLANE + NEAR_PLANE) / (FAR_PLANE - NEAR_PLANE);
    out[11] = 1;
    out[14] = -2 * FAR_PLANE * NEAR_PLANE / (FAR_PLANE - NEAR_PLANE);
}

} // namespace

void initModelResources() {
    program = linkProgram(vertexShader, fragmentShader);
    uView = glGetUniformLocation(program, "uView");
    uProj = glGetUniformLocation(program, "uProj");
    uPos = glGetUniformLocation(program, "uPos");
    uScale = glGetUniformLocation(program, "uScale");
    uColour = glGetUniformLocation(program, "uColour");
    uLighting = glGetUniformLocation(program, "uLighting");
    uTextured = glGetUniformLocation(program, "uTextured");
    uFog = glGetUniformLocation(program, "uFog");
    uFogColour = glGetUniformLocation(program, "uFogColour");
    uFogRange = glGetUniformLocation(program, "uFogRange");
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uTex"), 0);
    if (!reader.joinable()) {
        readerStop = false;
        try {
            reader = std::thread(readerLoop);
        } catch (const std::system_error &) {
            // No thread to be had: every load reads its file itself.
        }
    }
}

// One small triangle through the scenery's program and state, over the texture bound now and over
// a mipmapped one like a model's, in whatever sampler the caller has bound (see warmDrawPaths). The
// mipmaps made here also build the software GL's mipmap code, tens of milliseconds on its first use.
void warmModelPaths() {
    GLint pageTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &pageTexture);
    GLuint texture, vao, vbo;
    const unsigned char texels[4 * 4 * 4] = {};
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Position, normal, texture corner: a sliver in the top-left corner of the frame.
    const float triangle[3 * 8] = {-1, 1, 0.5f, 0, 0,  1,     0,    0, -0.99f, 1, 0.5f, 0,
                                   0,  1, 1,    0, -1, 0.99f, 0.5f, 0, 0,      1, 0,    1};
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof triangle, triangle, GL_STATIC_DRAW);
    setVertexLayout();
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float zero[3] = {0, 0, 0}, one[3] = {1, 1, 1};
    glUseProgram(program);
    glUniformMatrix4fv(uView, 1, GL_FALSE, identity);
    glUniformMatrix4fv(uProj, 1, GL_FALSE, identity);
    glUniform3fv(uPos, 1, zero);
    glUniform3fv(uScale, 1, one);
    glUniform4f(uColour, 0, 0, 0, 0);
    glUniform3fv(uLighting, 1, zero);
    glUniform1i(uFog, 0);
    glUniform1i(uTextured, 1);
    sceneryDrawState();
    // Blended, and unblended as the opaque parts are drawn.
    for (bool blend : {true, false}) {
        blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        for (GLuint t : {texture, GLuint(pageTexture)}) {
            glBindTexture(GL_TEXTURE_2D, t);
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
    }
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    glDeleteTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, GLuint(pageTexture));
}

void uploadReadAhead() {
    if (!glReady)
        return;
    std::unique_lock<std::mutex> lock(readerLock, std::try_to_lock);
    if (!lock.owns_lock() || !readAheadDone || !readAheadResult.ok)
        return;
    Model &m = readAheadResult.model;
    if (!m.parts.empty())
        upload(m);
}

void releaseModelResources() {
    {
        // A read-ahead already handed to GL and never taken.
        std::lock_guard<std::mutex> lock(readerLock);
        if (readAheadDone)
            releaseGl(readAheadResult.model);
    }
    stopReader();
    for (Model &m : models)
        if (m.used)
            releaseGl(m);
    glDeleteProgram(program);
    program = 0;
    if (trialSamplerName)
        glDeleteSamplers(1, &trialSamplerName);
    trialSamplerName = 0;
}

bool captureModelDraw(int handle, ModelDrawState *state) {
    Model *m = modelOf(handle);
    if (!m)
        return false;
    state->model = handle;
    state->position[0] = m->position.x;
    state->position[1] = m->position.y;
    state->position[2] = m->position.z;
    state->scale[0] = m->scale.x;
    state->scale[1] = m->scale.y;
    state->scale[2] = m->scale.z;
    for (int i = 0; i < 6; ++i)
        state->camera[i] = cameraState[i];
    state->fogEnabled = fogOn;
    for (int i = 0; i < 3; ++i)
        state->fogColour[i] = fogColour[i];
    state->fogNear = fogNearDistance;
    state->fogFar = fogFarDistance;
    return true;
}

void playModelDraw(const ModelDrawState &s) {
    Model *m = drawableModelOf(s.model);
    if (!m || m->parts.empty())
        return;
    upload(*m);
    float view[16], proj[16];
    viewMatrix(s.camera, view);
    projectionMatrix(proj);
    glUseProgram(program);
    glUniformMatrix4fv(uView, 1, GL_FALSE, view);
    glUniformMatrix4fv(uProj, 1, GL_FALSE, proj);
    glUniform3fv(uPos, 1, s.position);
    glUniform3fv(uScale, 1, s.scale);
    glUniform1i(uFog, s.fogEnabled && !(trials & SCENERY_NO_FOG));
    glUniform3fv(uFogColour, 1, s.fogColour);
    glUniform2f(uFogRange, s.fogNear, s.fogFar);
    sceneryDrawState();
    if (trials & SCENERY_NO_DEPTH)
        glDisable(GL_DEPTH_TEST);
    if (trials & SCENERY_NEAREST)
        glBindSampler(0, trialSampler(GL_NEAREST));
    if (trials & SCENERY_OWN_MIPMAPS)
        glBindSampler(0, 0);
    if (trials & SCENERY_NO_PIXELS)
        glScissor(0, 0, 0, 0);
    glBindVertexArray(m->vao);
    glActiveTexture(GL_TEXTURE0);
    bool blending = true;
    for (const Part &p : m->parts) {
        Material mat{1, 1, 1, 1, 0.8f, 0.6f, 0, -1};
        if (p.material >= 0)
            mat = m->materials[size_t(p.material)];
        // A part whose every pixel comes out with alpha 1 covers what is behind it whether blended or
        // not; unblended, a software GL need not read the pixels behind it back.
        const bool opaque = mat.a >= 1 && (mat.texture < 0 || m->textures[size_t(mat.texture)].opaque);
        const bool blend = !opaque || (trials & SCENERY_ALWAYS_BLEND);
        if (blend != blending) {
            blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
            blending = blend;
        }
        glUniform4f(uColour, mat.r, mat.g, mat.b, mat.a);
        glUniform3f(uLighting, mat.diffuse, mat.ambient, mat.emissive);
        glUniform1i(uTextured, mat.texture >= 0);
        if (mat.texture >= 0)
            glBindTexture(GL_TEXTURE_2D, m->textures[size_t(mat.texture)].id);
        glDrawArrays(GL_TRIANGLES, p.first, p.count);
    }
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
}

bool deleteModelHandle(int handle) {
    Model *m = modelOf(handle);
    if (!m)
        return false;
    // A draw of it recorded this frame may still be waiting: its GL objects go once the frame's
    // draws are played (releaseRetiredModels), rather than playing them here in the middle of the
    // frame's logic. Its slot is not reused before then.
    m->retiring = true;
    return true;
}

void releaseRetiredModels() {
    for (Model &m : models) {
        if (!m.used || !m.retiring)
            continue;
        if (glReady && !(m.vao && vaoShared(m, m.vao, false))) {
            const GLuint vao = m.vao;
            releaseGl(m);
            // A twin retiring with it held the same names: they are no longer its to delete.
            for (Model &twin : models)
                if (&twin != &m && twin.used && twin.retiring && vao && twin.vao == vao)
                    twin.textures.clear(), twin.vao = twin.vbo = 0;
        }
        m = Model{};
    }
}

} // namespace sdlkit

using namespace sdlkit;

int loadModel(const char *name) {
    char resolved[4096];
    const char *file = assetPath(name, resolved, sizeof resolved);
    int slot = -1;
    for (int i = 0; i < MAX_MODELS; ++i)
        if (!models[i].used) {
            slot = i;
            break;
        }
    if (slot < 0 || !file) {
        std::fprintf(stderr, "veskaria: cannot load model %s: %s\n", file ? file : "(null)",
                     slot < 0 ? "too many models" : "no such file");
        return -1;
    }
    // A stage's scenery is two copies of one model leap-frogging: the second is the first again,
    // sharing its GL objects, rather than a second read and upload within the same frame.
    if (const Model *twin = liveModelOf(file)) {
        Model &m = models[slot];
        m = *twin;
        m.position = {0, 0, 0};
        m.scale = {1, 1, 1};
        return MODEL_BASE + slot;
    }
    // Read ahead on the worker if it was asked for (waiting out the rest of it if need be), here
    // otherwise.
    Built built{};
    if (!takeReadAhead(file, built))
        built = buildModel(file);
    if (!built.ok) {
        std::fprintf(stderr, "veskaria: cannot load model %s: %s\n", file, built.error.c_str());
        return -1;
    }
    Model &m = models[slot];
    m = std::move(built.model);
    m.used = true;
    m.position = {0, 0, 0};
    m.scale = {1, 1, 1};
    // Handed to GL now, as the stage begins, rather than on the first frame that draws it.
    if (glReady && !m.parts.empty())
        upload(m);
    return MODEL_BASE + slot;
}

void prefetchModel(const char *name) {
    char resolved[4096];
    const char *file = assetPath(name, resolved, sizeof resolved);
    std::unique_lock<std::mutex> lock(readerLock);
    if (!file || !reader.joinable() || std::strcmp(readAheadFile, file) == 0)
        return;
    // One at a time (the game never asks for two): a read asked for before and not taken is
    // finished and dropped.
    readerWake.wait(lock, [] { return readAheadFile[0] == 0 || readAheadDone; });
    if (glReady)
        releaseGl(readAheadResult.model); // it may have been handed to GL already
    readAheadResult = Built{};
    readAheadDone = false;
    std::snprintf(readAheadFile, sizeof readAheadFile, "%s", file);
    readerWake.notify_all();
}

void deleteModel(int model) { deleteModelHandle(model); }

void drawModel(int model) {
    if (modelOf(model))
        recordModelDraw(model);
}

void setModelPosition(int model, Vec3 position) {
    if (Model *m = modelOf(model))
        m->position = position;
}

void setModelScale(int model, Vec3 scale) {
    if (Model *m = modelOf(model))
        m->scale = scale;
}

void setCamera(Vec3 position, float vRotate, float hRotate, float tRotate) {
    cameraState[0] = position.x;
    cameraState[1] = position.y;
    cameraState[2] = position.z;
    cameraState[3] = vRotate;
    cameraState[4] = hRotate;
    cameraState[5] = tRotate;
}

void setFogEnabled(int enabled) { fogOn = enabled ? 1 : 0; }

void setFogColour(int r, int g, int b) {
    fogColour[0] = r / 255.0f;
    fogColour[1] = g / 255.0f;
    fogColour[2] = b / 255.0f;
}

void setFogRange(float nearDistance, float farDistance) {
    fogNearDistance = nearDistance;
    fogFarDistance = farDistance;
}

int sdlModelUploads() { return uploads; }

int sdlModelsInUse() {
    int n = 0;
    for (const Model &m : models)
        n += m.used;
    return n;
}

void sdlSceneryTrials(int flags) { trials = flags; }
