// World-space normal of the lit programs.
vec3 worldNormal(mat4 model, vec3 normal)
{
    return normalize((transpose(inverse(model)) * vec4(normal, 0.0)).xyz);
}
