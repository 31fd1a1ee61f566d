// A texture drawn onto the quad as opaque colour (shows the occlusion image).
#ifdef VERTEX
#include "include/quad_vertex.glsl"
#endif

#ifdef FRAGMENT
in vec2 texCoord0;

uniform sampler2D tex0;

layout(location = 0) out vec4 frag_color;

void main()
{
    frag_color = vec4(texture(tex0, texCoord0).rgb, 1.0);
}
#endif
