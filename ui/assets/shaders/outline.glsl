// A hull pushed out along the normals in one orange colour.
#ifdef VERTEX
layout(location = 0) in vec3 vertexPosition;
layout(location = 1) in vec3 vertexNormal;

uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;
uniform float thickness;

void main()
{
    gl_Position = projection * view * model * vec4(vertexPosition + vertexNormal * thickness, 1.0);
}
#endif

#ifdef FRAGMENT
layout(location = 0) out vec4 frag_color;

void main()
{
    frag_color = vec4(1.0, 0.5, 0.2, 1.0);
}
#endif
