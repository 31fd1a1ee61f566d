// Occlusion pass 1: view-space position and normal of every solid object.
#ifdef VERTEX
layout(location = 0) in vec3 vertexPosition;
layout(location = 1) in vec3 vertexNormal;

uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;

out vec3 viewPosition;
out vec3 viewNormal;

void main()
{
    mat4 modelView = view * model;
    vec4 p = modelView * vec4(vertexPosition, 1.0);
    viewPosition = p.xyz;
    viewNormal = transpose(inverse(mat3(modelView))) * vertexNormal;
    gl_Position = projection * p;
}
#endif

#ifdef FRAGMENT
in vec3 viewPosition;
in vec3 viewNormal;

layout(location = 0) out vec3 rtPosition;
layout(location = 1) out vec3 rtNormal;

void main()
{
    rtPosition = viewPosition;
    rtNormal = normalize(viewNormal);
}
#endif
