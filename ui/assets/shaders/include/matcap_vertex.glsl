// Vertex stage of the matcap programs: view-space eye direction and normal.
layout(location = 0) in vec3 vertexPosition;
layout(location = 1) in vec3 vertexNormal;

uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;

out vec3 eyeDirection;
out vec3 viewNormal;

void main()
{
    mat4 modelView = view * model;
    vec4 viewPosition = modelView * vec4(vertexPosition, 1.0);
    eyeDirection = normalize(viewPosition.xyz);
    viewNormal = normalize(mat3(transpose(inverse(modelView))) * vertexNormal);
    gl_Position = projection * viewPosition;
}
