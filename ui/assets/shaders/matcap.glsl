// The classic matcap lookup through the reflection vector, without occlusion or rotation.
#ifdef VERTEX
#include "include/matcap_vertex.glsl"
#endif

#ifdef FRAGMENT
#include "include/color_adjust.glsl"

in vec3 eyeDirection;
in vec3 viewNormal;

uniform sampler2D matcapTexture;
uniform float opacity;
uniform float brightness;
uniform float gamma;
uniform vec4 forceColor;

layout(location = 0) out vec4 frag_color;

void main()
{
    vec3 r = reflect(normalize(eyeDirection), normalize(viewNormal));
    float m = 2.8284271247461903 * sqrt(r.z + 1.0);
    vec3 col = texture(matcapTexture, r.xy / m + 0.5).rgb;
    col = applyForceColor(col, forceColor);
    col = col + brightness;
    col = applyGamma(col, gamma);
    frag_color = gl_FrontFacing ? vec4(col, opacity) : vec4(0.3 * col, opacity);
}
#endif
