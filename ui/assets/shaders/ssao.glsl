// Occlusion pass 2: hemisphere-kernel ambient occlusion from the view-space position and normal images.
#ifdef VERTEX
#include "include/quad_vertex.glsl"
#endif

#ifdef FRAGMENT
const int maxKernelSize = 64;

in vec2 texCoord0;

uniform sampler2D rtPosition;
uniform sampler2D rtNormal;
uniform sampler2D texNoise;
uniform vec3 samples[maxKernelSize];
uniform vec2 radiusBias;
uniform mat4 projection;
uniform int kernelSize;
uniform vec2 noiseScale;

layout(location = 0) out float frag_color;

void main()
{
    vec3 normal = texture(rtNormal, texCoord0).xyz;
    if (dot(normal, normal) < 1e-12) {
        // No geometry here: nothing occludes, and a zero normal would spread NaN through the blur.
        frag_color = 1.0;
        return;
    }
    vec3 p = texture(rtPosition, texCoord0).xyz;
    vec3 n = normalize(normal);
    vec3 r = normalize(texture(texNoise, texCoord0 * noiseScale).xyz);
    vec3 t = r - n * dot(r, n);
    // A noise vector along the normal gives no tangent: any perpendicular serves.
    t = length(t) > 1e-5 ? normalize(t) : normalize(cross(n, abs(n.x) < 0.9 ? vec3(1.0, 0.0, 0.0) : vec3(0.0, 1.0, 0.0)));
    vec3 b = cross(n, t);
    mat3 tbn = mat3(t, b, n);

    float radius = radiusBias.x;
    float bias = radiusBias.y;
    int count = clamp(kernelSize, 0, maxKernelSize);
    float occlusion = 0.0;
    for (int i = 0; i < count; ++i) {
        vec3 s = p + (tbn * samples[i]) * radius;
        vec4 projected = projection * vec4(s, 1.0);
        projected.xyz /= projected.w;
        vec2 at = projected.xy * 0.5 + 0.5;
        float d = texture(rtPosition, at).z;
        float rangeCheck = smoothstep(0.0, 1.0, radius / abs(p.z - d));
        occlusion += (d >= s.z + bias ? 1.0 : 0.0) * rangeCheck;
    }
    frag_color = count > 0 ? 1.0 - occlusion / float(count) : 1.0;
}
#endif
