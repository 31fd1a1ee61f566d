// The matcap look with ambient occlusion. The lookup takes the cross product of eye and normal, which keeps
// the matcap undistorted from centre to rim.
#ifdef VERTEX
#include "include/matcap_vertex.glsl"
#endif

#ifdef FRAGMENT
#include "include/color_adjust.glsl"

in vec3 eyeDirection;
in vec3 viewNormal;

uniform sampler2D matcapTexture;
uniform sampler2D ssaoTexture;
uniform float opacity;
uniform float brightness;
uniform float gamma;
uniform float angle;
uniform vec4 forceColor;
uniform vec2 resolution;

layout(location = 0) out vec4 frag_color;

void main()
{
    vec3 c = cross(normalize(eyeDirection), normalize(viewNormal));
    vec2 m = vec2(-c.y, c.x) * 0.5;
    float cs = cos(angle);
    float sn = sin(angle);
    m = vec2(m.x * cs - m.y * sn, m.x * sn + m.y * cs) + 0.5;
    vec3 col = texture(matcapTexture, m).rgb;
    col = applyForceColor(col, forceColor);
    float ao = texture(ssaoTexture, gl_FragCoord.xy / resolution).r;
    col = col * ao + brightness;
    col = applyGamma(col, gamma);
    frag_color = gl_FrontFacing ? vec4(col, opacity) : vec4(0.3 * col, opacity);
}
#endif
