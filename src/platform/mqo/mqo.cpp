// Metasequoia text models. Only what the scenery needs is read: materials with colour and texture,
// and per object its vertices and its 3- and 4-sided faces with material and UVs. Everything else
// (scene settings, back images, vertex attributes) is skipped by matching braces.
#include "platform/mqo/mqo.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

constexpr long MAX_COUNT = 4'000'000; // more vertices, faces or materials than any scenery needs

// A cursor over text it does not own. The lines it hands out are views into that same buffer, so
// the buffer must outlive them. All the readers below share one cursor by reference, and each
// leaves it just past what it consumed.
struct Lines {
    std::string_view text;
    size_t pos = 0;
    int number = 0;

    bool next(std::string_view &line) {
        // After a last line without a newline, pos is size + 1, hence >= and not ==. A newline at
        // the very end yields no extra empty line.
        if (pos >= text.size())
            return false;
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        line = text.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        // Trimming both ends removes indentation and the carriage return of CRLF files, so the
        // readers can compare a whole line with "}" or test its last character for '{'.
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front())))
            line.remove_prefix(1);
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
            line.remove_suffix(1);
        return true;
    }
};

// substr clamps to the length of s, so a line shorter than the prefix simply compares unequal.
bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Reads the numbers inside "name(" ... ")" of a line; returns how many were read.
int readArgs(std::string_view line, std::string_view name, float *out, int max) {
    size_t at = 0;
    while (true) {
        at = line.find(name, at);
        if (at == std::string_view::npos)
            return 0;
        // The name must stand on its own, not as the tail of a longer word ("col" in "vcol").
        if (at == 0 || !std::isalpha(static_cast<unsigned char>(line[at - 1]))) {
            if (at + name.size() < line.size() && line[at + name.size()] == '(')
                break;
        }
        at += name.size();
    }
    size_t p = at + name.size() + 1;
    const size_t close = line.find(')', p);
    // An opened but unclosed list gives -1, while a missing name gives 0. Callers compare with the
    // exact count they need, so both count as no match.
    if (close == std::string_view::npos)
        return -1;
    // strtof needs a terminated string and a view has no terminator, so the arguments are copied;
    // at most 511 characters are kept.
    char buffer[512];
    const size_t len = std::min(close - p, sizeof buffer - 1);
    std::memcpy(buffer, line.data() + p, len);
    buffer[len] = '\0';
    int count = 0;
    char *cursor = buffer;
    while (count < max) {
        char *end = nullptr;
        errno = 0;
        const float v = std::strtof(cursor, &end);
        // No progress means the end of the list or something that is not a number; the values read
        // so far still count.
        if (end == cursor)
            break;
        out[count++] = v;
        cursor = end;
    }
    return count;
}

std::string quoted(std::string_view line, size_t from = 0) {
    const size_t a = line.find('"', from);
    if (a == std::string_view::npos)
        return {};
    const size_t b = line.find('"', a + 1);
    if (b == std::string_view::npos)
        return {};
    return std::string(line.substr(a + 1, b - a - 1));
}

// "vertex 12 {" → 12; -1 when the line has no sane count.
long chunkCount(std::string_view line, std::string_view keyword) {
    // For "vertex 12 {" the rest is " 12 {": strtol skips the space and stops before the brace. A
    // number too large for long comes back as LONG_MAX and falls to the MAX_COUNT test.
    std::string rest(line.substr(keyword.size()));
    char *end = nullptr;
    const long n = std::strtol(rest.c_str(), &end, 10);
    if (end == rest.c_str() || n < 0 || n > MAX_COUNT)
        return -1;
    return n;
}

// Always returns false, so a reader can report and leave in one statement. The number is that of
// the last line handed out.
bool fail(std::string &error, const Lines &lines, const char *what) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "line %d: %s", lines.number, what);
    error = buffer;
    return false;
}

// Call it after the line with the opening brace has been read; that brace is the starting depth of
// 1. The line that brings the depth to 0 is consumed as well.
bool skipChunk(Lines &lines, std::string &error) {
    int depth = 1;
    std::string_view line;
    while (depth > 0) {
        if (!lines.next(line))
            return fail(error, lines, "file ends inside a chunk");
        for (char c : line) {
            if (c == '{')
                ++depth;
            if (c == '}')
                --depth;
        }
    }
    return true;
}

// Materials are appended in file order, because faces refer to them by position. A property
// missing from the line keeps the default from MqoMaterial.
bool readMaterials(Lines &lines, long count, MqoModel &model, std::string &error) {
    std::string_view line;
    for (long i = 0; i < count; ++i) {
        if (!lines.next(line) || line == "}")
            return fail(error, lines, "fewer materials than announced");
        MqoMaterial m;
        m.name = quoted(line);
        float v[4];
        if (readArgs(line, "col", v, 4) == 4)
            m.r = v[0], m.g = v[1], m.b = v[2], m.a = v[3];
        if (readArgs(line, "dif", v, 1) == 1)
            m.diffuse = v[0];
        if (readArgs(line, "amb", v, 1) == 1)
            m.ambient = v[0];
        if (readArgs(line, "emi", v, 1) == 1)
            m.emissive = v[0];
        if (readArgs(line, "spc", v, 1) == 1)
            m.specular = v[0];
        if (readArgs(line, "power", v, 1) == 1)
            m.power = v[0];
        const size_t tex = line.find("tex(");
        // The search starts at "tex(" because the first quoted string on the line is the
        // material's name.
        if (tex != std::string_view::npos)
            m.texture = quoted(line, tex);
        model.materials.push_back(std::move(m));
    }
    // An entry beyond the announced count lands here and fails, so the count must match exactly.
    if (!lines.next(line) || line != "}")
        return fail(error, lines, "material chunk not closed");
    return true;
}

bool readVertices(Lines &lines, long count, MqoObject &object, std::string &error) {
    // chunkCount has already capped the count, so a damaged number cannot ask for more than 12
    // million floats here.
    object.vertices.reserve(static_cast<size_t>(count) * 3);
    std::string_view line;
    for (long i = 0; i < count; ++i) {
        if (!lines.next(line) || line == "}")
            return fail(error, lines, "fewer vertices than announced");
        // The copy ends the string at the end of the line. strtof skips newlines as white space,
        // so on the raw text a line with two numbers would borrow its third from the next line.
        std::string text(line);
        const char *p = text.c_str();
        for (int k = 0; k < 3; ++k) {
            char *end = nullptr;
            const float v = std::strtof(p, &end);
            if (end == p)
                return fail(error, lines, "vertex needs three numbers");
            object.vertices.push_back(v);
            p = end;
        }
    }
    if (!lines.next(line) || line != "}")
        return fail(error, lines, "vertex chunk not closed");
    return true;
}

bool readFaces(Lines &lines, long count, MqoObject &object, long materialCount, std::string &error) {
    // Indexes are checked against the vertices read so far, so an object's vertex chunk has to
    // come before its face chunk.
    const long vertexCount = static_cast<long>(object.vertices.size() / 3);
    std::string_view line;
    for (long i = 0; i < count; ++i) {
        if (!lines.next(line) || line == "}")
            return fail(error, lines, "fewer faces than announced");
        MqoFace face;
        face.count = std::atoi(std::string(line.substr(0, line.find(' '))).c_str());
        // A skipped face still uses up one of the announced entries, so object.faces can end up
        // shorter than count.
        if (face.count != 3 && face.count != 4)
            continue; // points, lines and polygons are not drawn
        float v[8];
        if (readArgs(line, "V", v, 4) != face.count)
            return fail(error, lines, "face has the wrong vertex count");
        for (int k = 0; k < face.count; ++k) {
            const long index = static_cast<long>(v[k]);
            // Indexes arrive as floats, so 2.5 becomes 2 and fails the comparison. Floats hold
            // every whole number up to 16,777,216 exactly, well above MAX_COUNT.
            if (v[k] != static_cast<float>(index) || index < 0 || index >= vertexCount)
                return fail(error, lines, "face names a vertex that does not exist");
            face.vertex[k] = static_cast<int>(index);
        }
        float m[1];
        if (readArgs(line, "M", m, 1) == 1) {
            const long index = static_cast<long>(m[0]);
            // -1 is accepted and means no material, the same as leaving M out.
            if (index < -1 || index >= materialCount)
                return fail(error, lines, "face names a material that does not exist");
            face.material = static_cast<int>(index);
        }
        // UVs come as u, v pairs: a triangle needs 6 numbers, and v[4], v[5] go to its third
        // corner. With any other number of values the face keeps zeros.
        if (readArgs(line, "UV", v, 8) == face.count * 2) {
            for (int k = 0; k < face.count; ++k)
                face.u[k] = v[2 * k], face.v[k] = v[2 * k + 1];
        }
        object.faces.push_back(face);
    }
    if (!lines.next(line) || line != "}")
        return fail(error, lines, "face chunk not closed");
    return true;
}

bool readObject(Lines &lines, MqoObject &object, long materialCount, std::string &error) {
    std::string_view line;
    while (lines.next(line)) {
        // Nested chunks are consumed whole by their readers, so a lone "}" seen here closes the
        // object itself.
        if (line == "}")
            return true;
        if (startsWith(line, "visible ")) {
            object.visible = std::atoi(std::string(line.substr(8)).c_str());
        } else if (startsWith(line, "vertex ") && line.back() == '{') {
            const long n = chunkCount(line, "vertex");
            if (n < 0)
                return fail(error, lines, "absurd vertex count");
            if (!readVertices(lines, n, object, error))
                return false;
        } else if (startsWith(line, "face ") && line.back() == '{') {
            const long n = chunkCount(line, "face");
            if (n < 0)
                return fail(error, lines, "absurd face count");
            if (!readFaces(lines, n, object, materialCount, error))
                return false;
        } else if (!line.empty() && line.back() == '{') {
            if (!skipChunk(lines, error))
                return false;
        }
    }
    return fail(error, lines, "file ends inside an object");
}

} // namespace

bool parseMqo(const char *text, size_t size, MqoModel &model, std::string &error) {
    // Clears whatever the caller passed in. After a failure the model may still hold the parts
    // read before the error.
    model = MqoModel{};
    Lines lines{std::string_view(text, size)};
    std::string_view line;
    if (!lines.next(line) || !startsWith(line, "Metasequoia Document"))
        return fail(error, lines, "not a Metasequoia document");
    bool sawEof = false;
    while (lines.next(line)) {
        if (line.empty() || startsWith(line, "Format "))
            continue;
        if (line == "Eof") {
            sawEof = true;
            break;
        }
        if (startsWith(line, "Material ") && line.back() == '{') {
            const long n = chunkCount(line, "Material");
            if (n < 0)
                return fail(error, lines, "absurd material count");
            if (!readMaterials(lines, n, model, error))
                return false;
        } else if (startsWith(line, "Object ") && line.back() == '{') {
            MqoObject object;
            object.name = quoted(line);
            // Material indexes are checked against the materials read so far, so the Material
            // chunk must precede the objects that use it.
            if (!readObject(lines, object, static_cast<long>(model.materials.size()), error))
                return false;
            model.objects.push_back(std::move(object));
        } else if (line.back() == '{') {
            if (!skipChunk(lines, error))
                return false;
        }
    }
    // A file cut off between two chunks has balanced braces, and only the missing Eof line gives
    // it away.
    if (!sawEof)
        return fail(error, lines, "file is truncated (no Eof)");
    return true;
}

bool readMqoFile(const char *path, MqoModel &model, std::string &error) {
    FILE *f = std::fopen(path, "rb");
    if (f == nullptr) {
        error = std::string("cannot open ") + path;
        return false;
    }
    std::string text;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        text.append(buffer, n);
        // Tested after each block of up to 64 KB, so an oversized file is dropped early instead of
        // being loaded whole.
        if (text.size() > 256u * 1024 * 1024) {
            std::fclose(f);
            error = std::string(path) + ": larger than any model the game uses";
            return false;
        }
    }
    std::fclose(f);
    if (!parseMqo(text.data(), text.size(), model, error)) {
        error = std::string(path) + ": " + error;
        return false;
    }
    return true;
}
