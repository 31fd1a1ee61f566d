#pragma once

// Vectors and the affine matrix of the object layer. Matrices act on column vectors: A * B applies B
// first, and MultT(p) transforms a point (translation included). Angles are in degrees.

#include <cstdint>

namespace fbxsdk {

using FbxUInt64 = std::uint64_t;
using FbxInt64 = std::int64_t;

class FbxVector2 {
public:
    FbxVector2() = default;
    FbxVector2(double x, double y) : mData{x, y} {}
    double& operator[](int i) { return mData[i]; }
    double operator[](int i) const { return mData[i]; }
    bool operator==(const FbxVector2& o) const { return mData[0] == o.mData[0] && mData[1] == o.mData[1]; }

    double mData[2] = {0.0, 0.0};
};

class FbxVector4 {
public:
    FbxVector4() = default;
    FbxVector4(double x, double y, double z, double w = 1.0) : mData{x, y, z, w} {}
    double& operator[](int i) { return mData[i]; }
    double operator[](int i) const { return mData[i]; }
    bool operator==(const FbxVector4& o) const
    {
        return mData[0] == o.mData[0] && mData[1] == o.mData[1] && mData[2] == o.mData[2] && mData[3] == o.mData[3];
    }

    double mData[4] = {0.0, 0.0, 0.0, 1.0};
};

// The order in which the three Euler rotations apply; eEulerXYZ turns about X first.
enum class EFbxRotationOrder { eEulerXYZ, eEulerXZY, eEulerYZX, eEulerYXZ, eEulerZXY, eEulerZYX, eSphericXYZ };

class FbxAMatrix {
public:
    FbxAMatrix() { SetIdentity(); }
    // T * R * S with R in XYZ order.
    FbxAMatrix(const FbxVector4& t, const FbxVector4& r, const FbxVector4& s) { SetTRS(t, r, s); }

    void SetIdentity();
    // Sets the translation; the w component is ignored.
    void SetT(const FbxVector4& t);
    // Replaces the rotation and scale part with an XYZ Euler rotation.
    void SetR(const FbxVector4& r);
    // Replaces the rotation and scale part with a scale.
    void SetS(const FbxVector4& s);
    void SetTRS(const FbxVector4& t, const FbxVector4& r, const FbxVector4& s);

    FbxVector4 GetT() const;
    // Row r, column c of the 4x4 matrix (column-vector convention: the translation is column 3).
    double Get(int r, int c) const { return m[c][r]; }
    void Set(int r, int c, double v) { m[c][r] = v; }

    FbxAMatrix operator*(const FbxAMatrix& o) const;
    // Transforms a point, translation included; the result has w 1.
    FbxVector4 MultT(const FbxVector4& p) const;
    // Transforms a direction: rotation and scale only.
    FbxVector4 MultR(const FbxVector4& v) const;
    FbxAMatrix Inverse() const;
    bool operator==(const FbxAMatrix& o) const;

    // Rotation matrix of Euler angles in degrees, applied in the given order.
    static FbxAMatrix euler(const FbxVector4& degrees, EFbxRotationOrder order = EFbxRotationOrder::eEulerXYZ);
    static FbxAMatrix translation(const FbxVector4& t);
    static FbxAMatrix scaling(const FbxVector4& s);

private:
    double m[4][4]; // m[column][row]
};

} // namespace fbxsdk
