// An object's texture without lighting.
#ifdef VERTEX
layout(location = 0) in vec3 vertexPosition;
layout(location = 2) in vec2 vertexTexcoord0;

uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;

out vec2 texCoord0;

void main()
{
    texCoord0 = vertexTexcoord0;
    gl_Position = projection * view * model * vec4(vertexPosition, 1.0);
}
#endif

#ifdef FRAGMENT
in vec2 texCoord0;

uniform sampler2D tex0;

layout(location = 0) out vec4 frag_color;

void main()
{
    frag_color = texture(tex0, texCoord0);
}
#endif
