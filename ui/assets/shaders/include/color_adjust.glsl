// Colour steps shared by the surface programs. A uniform the caller never sets is 0: forceColor then
// has no effect, and neither has a gamma of 0 (1 / 0 would wipe the picture out).
vec3 applyForceColor(vec3 rgb, vec4 forceColor)
{
    return mix(rgb, rgb * forceColor.rgb, forceColor.a);
}

vec3 applyGamma(vec3 rgb, float gamma)
{
    return gamma > 0.0 ? pow(max(rgb, vec3(0.0)), vec3(1.0 / gamma)) : rgb;
}

// One directional light: full colour facing it, 30 % turned away.
vec3 directionalShade(vec3 base, vec3 normal, vec3 lightDirection)
{
    float facing = max(0.0, dot(normalize(normal), lightDirection));
    return mix(base, 0.3 * base, 1.0 - facing);
}
