// Geometry in one colour.
#ifdef VERTEX
layout(location = 0) in vec3 vertexPosition;

uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;

void main()
{
    gl_Position = projection * view * model * vec4(vertexPosition, 1.0);
}
#endif

#ifdef FRAGMENT
uniform vec4 color;

layout(location = 0) out vec4 frag_color;

void main()
{
    frag_color = color;
}
#endif
