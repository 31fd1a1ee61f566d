/*
 * Builds, combines, applies and inverts affine matrices stored as m[column][row]. The setters each
 * overwrite one part of a matrix, while the static builders start from the identity and are
 * multiplied together, as in SetTRS. MultT, MultR and Inverse do not read the bottom row; they
 * take it to be 0 0 0 1.
 */
#include "FbxMath.h"

#include <cmath>
#include <numbers>

namespace fbxsdk {

void FbxAMatrix::SetIdentity()
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            m[c][r] = c == r ? 1.0 : 0.0;
}

void FbxAMatrix::SetT(const FbxVector4& t)
{
    m[3][0] = t[0];
    m[3][1] = t[1];
    m[3][2] = t[2];
}

void FbxAMatrix::SetR(const FbxVector4& r)
{
    // Built in a temporary and copied as 3x3 only, so the translation in column 3 survives.
    const FbxAMatrix rot = euler(r);
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row)
            m[c][row] = rot.m[c][row];
}

void FbxAMatrix::SetS(const FbxVector4& s)
{
    // Off-diagonal entries are zeroed too, so SetR followed by SetS leaves only the scale. SetTRS
    // is the way to have both.
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row)
            m[c][row] = c == row ? s[c] : 0.0;
}

void FbxAMatrix::SetTRS(const FbxVector4& t, const FbxVector4& r, const FbxVector4& s)
{
    *this = translation(t) * euler(r) * scaling(s);
}

FbxVector4 FbxAMatrix::GetT() const { return {m[3][0], m[3][1], m[3][2], 1.0}; }

FbxAMatrix FbxAMatrix::operator*(const FbxAMatrix& o) const
{
    // The result goes into a separate matrix because either operand may be the one being assigned
    // to, as in a = a * b.
    FbxAMatrix out;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += m[k][r] * o.m[c][k];
            out.m[c][r] = sum;
        }
    return out;
}

FbxVector4 FbxAMatrix::MultT(const FbxVector4& p) const
{
    FbxVector4 out;
    for (int r = 0; r < 3; ++r)
        out[r] = m[0][r] * p[0] + m[1][r] * p[1] + m[2][r] * p[2] + m[3][r];
    out[3] = 1.0;
    return out;
}

FbxVector4 FbxAMatrix::MultR(const FbxVector4& v) const
{
    FbxVector4 out;
    for (int r = 0; r < 3; ++r)
        out[r] = m[0][r] * v[0] + m[1][r] * v[1] + m[2][r] * v[2];
    // w is passed through unchanged, and the translation column is left out of the sums above.
    out[3] = v[3];
    return out;
}

FbxAMatrix FbxAMatrix::Inverse() const
{
    // Affine inverse: invert the 3x3 part, then the translation. A singular matrix gives the identity
    // part (degenerate scales in files must not produce NaN everywhere).
    const double a = m[0][0], b = m[1][0], c = m[2][0];
    // The letters a to i name the 3x3 part row by row, with a, b, c as its top row. A, B and C are
    // the signed cofactors of that row, so the determinant is a * A + b * B + c * C.
    const double d = m[0][1], e = m[1][1], f = m[2][1];
    const double g = m[0][2], h = m[1][2], i = m[2][2];
    const double A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const double det = a * A + b * B + c * C;
    FbxAMatrix out;
    // out is still the full identity here, with no translation either. Only an exact zero or a
    // non-finite determinant stops here; a very small one is still inverted.
    if (det == 0.0 || !std::isfinite(det))
        return out;
    const double inv = 1.0 / det;
    // The transposed cofactor matrix divided by the determinant, indexed [row][column], unlike m.
    const double r[3][3] = {{A * inv, -(b * i - c * h) * inv, (b * f - c * e) * inv},
        {B * inv, (a * i - c * g) * inv, -(a * f - c * d) * inv},
        {C * inv, -(a * h - b * g) * inv, (a * e - b * d) * inv}};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            out.m[col][row] = r[row][col];
    // The new translation is the old one sent through the inverted 3x3 part and negated. With
    // scale 2 and translation 6, x = 2 maps to 10; the inverse has scale 0.5 and translation -3,
    // and takes 10 back to 2.
    for (int row = 0; row < 3; ++row)
        out.m[3][row] = -(r[row][0] * m[3][0] + r[row][1] * m[3][1] + r[row][2] * m[3][2]);
    return out;
}

bool FbxAMatrix::operator==(const FbxAMatrix& o) const
{
    // Exact comparison without tolerance: a rotation by 360 degrees differs from the identity,
    // because its computed sine is not quite zero.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (m[c][r] != o.m[c][r])
                return false;
    return true;
}

FbxAMatrix FbxAMatrix::translation(const FbxVector4& t)
{
    FbxAMatrix out;
    out.SetT(t);
    return out;
}

FbxAMatrix FbxAMatrix::scaling(const FbxVector4& s)
{
    FbxAMatrix out;
    out.SetS(s);
    return out;
}

FbxAMatrix FbxAMatrix::euler(const FbxVector4& degrees, EFbxRotationOrder order)
{
    const double k = std::numbers::pi / 180.0;
    FbxAMatrix rx, ry, rz;
    const double cx = std::cos(degrees[0] * k), sx = std::sin(degrees[0] * k);
    const double cy = std::cos(degrees[1] * k), sy = std::sin(degrees[1] * k);
    const double cz = std::cos(degrees[2] * k), sz = std::sin(degrees[2] * k);
    // The matrices start as identities, so only the four entries of the turning plane are set. The
    // first index is the column: at 90 degrees about X, column 1 becomes (0, 0, 1), which turns +Y
    // into +Z.
    rx.m[1][1] = cx, rx.m[2][1] = -sx, rx.m[1][2] = sx, rx.m[2][2] = cx;
    ry.m[0][0] = cy, ry.m[2][0] = sy, ry.m[0][2] = -sy, ry.m[2][2] = cy;
    rz.m[0][0] = cz, rz.m[1][0] = -sz, rz.m[0][1] = sz, rz.m[1][1] = cz;
    // The rightmost factor acts first, so each product reads backwards against its name: eEulerXZY
    // is ry * rz * rx.
    switch (order) {
    case EFbxRotationOrder::eEulerXZY: return ry * rz * rx;
    case EFbxRotationOrder::eEulerYZX: return rx * rz * ry;
    case EFbxRotationOrder::eEulerYXZ: return rz * rx * ry;
    case EFbxRotationOrder::eEulerZXY: return ry * rx * rz;
    case EFbxRotationOrder::eEulerZYX: return rx * ry * rz;
    default: return rz * ry * rx; // XYZ, and spheric XYZ, which static poses evaluate alike
    }
}

} // namespace fbxsdk
