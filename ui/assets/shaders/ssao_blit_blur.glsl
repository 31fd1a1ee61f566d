// Occlusion pass 3: box blur over (2 kernelSize)^2 texels, offsets -kernelSize .. kernelSize - 1.
#ifdef VERTEX
#include "include/quad_vertex.glsl"
#endif

#ifdef FRAGMENT
in vec2 texCoord0;

uniform sampler2D tex0;
uniform int kernelSize;

layout(location = 0) out float frag_color;

void main()
{
    if (kernelSize <= 0) {
        frag_color = texture(tex0, texCoord0).r;
        return;
    }
    vec2 texel = 1.0 / vec2(textureSize(tex0, 0));
    float sum = 0.0;
    for (int x = -kernelSize; x < kernelSize; ++x)
        for (int y = -kernelSize; y < kernelSize; ++y)
            sum += texture(tex0, texCoord0 + vec2(float(x), float(y)) * texel).r;
    float span = float(2 * kernelSize);
    frag_color = sum / (span * span);
}
#endif
