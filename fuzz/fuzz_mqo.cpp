// The .mqo reader against arbitrary bytes: it must reject or accept, never crash or read out of
// bounds, and whatever it accepts must only name vertices and materials that exist.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/mqo/mqo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    MqoModel model;
    std::string error;
    if (!parseMqo(reinterpret_cast<const char *>(data), size, model, error))
        return 0;
    for (const MqoObject &object : model.objects) {
        const size_t vertexCount = object.vertices.size() / 3;
        for (const MqoFace &face : object.faces) {
            if (face.count != 3 && face.count != 4)
                std::abort();
            for (int k = 0; k < face.count; ++k)
                if (face.vertex[k] < 0 || static_cast<size_t>(face.vertex[k]) >= vertexCount)
                    std::abort();
            if (face.material < -1 || face.material >= static_cast<int>(model.materials.size()))
                std::abort();
        }
    }
    return 0;
}
