// One request body, as a host plug-in could send it, through decoding, validation, welding and the
// encoders. FUZZ_FORM_BINARY or FUZZ_FORM_JSON selects the message form.
#include "CmdBinaryConverter.h"
#include "CmdJsonConverter.h"
#include "CmdUVWelding.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
#if defined(FUZZ_FORM_JSON)
    const CmdJsonConverter converter;
#else
    const CmdBinaryConverter converter;
#endif
    const std::string payload(reinterpret_cast<const char*>(data), size);
    CmdOptions options;
    std::vector<CmdGeometry> objects;
    std::string error;
    if (!converter.decode(payload, options, objects, error)) {
        converter.encodeError(error);
        return 0;
    }
    for (CmdGeometry& object : objects) {
        if (!object.validate()) {
            converter.encodeError(object.error);
            return 0;
        }
        weldUVVertices(object);
    }
    converter.encode(objects, 0.5, 1.0);
    return 0;
}
